// The panel's picture draws each outline as it is: straight sides as a polygon, and a contour
// with quarter arcs as a path whose arcs bend the way the board's do (the picture's y runs down,
// so that its positive angles turn clockwise as seen: an arc clockwise on the board has sweep 1).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "combine/PanelPlan.h"
#include "geometry/Length.h"
#include "picture/PanelSvg.h"

namespace zb {
namespace {

PanelPlan PlanOf(const Contour& outline) {
    PlannedBoard board;
    board.PrefixIndex = 0;  // A_
    board.Path = "/boards/round.zbd";
    board.Outlines = {outline};
    board.Bounds = outline.Bounds();
    PanelPlan plan;
    plan.Panel = board.Bounds;
    plan.Boards = {board};
    return plan;
}

TEST(PanelSvgTest, DrawsStraightSidesAsAPolygonAndArcsAsQuarterEllipses) {
    const Length m = Mils(100);
    const std::string square =
        PanelSvg(PlanOf({{{{0, 0}, 0}, {{m, 0}, 0}, {{m, m}, 0}, {{0, m}, 0}}}));
    // 50 mils of margin round the panel; y from the top.
    EXPECT_NE(square.find("<polygon class=\"outline\" points=\"50,150 150,150 150,50 50,50\""),
              std::string::npos)
        << square;

    // From (100, 0) a quarter arc counter-clockwise to (0, 100), then straight back.
    const std::string round = PanelSvg(PlanOf({{{{m, 0}, 90}, {{0, m}, 0}, {{0, 0}, 0}}}));
    EXPECT_NE(round.find("<path class=\"outline\" d=\"M 150 150 A 100 100 0 0 0 50 50 L 50 150 "
                         "L 150 150 Z\""),
              std::string::npos)
        << round;
    const std::string clockwise = PanelSvg(PlanOf({{{{m, 0}, -90}, {{0, m}, 0}, {{0, 0}, 0}}}));
    EXPECT_NE(clockwise.find("A 100 100 0 0 1 50 50"), std::string::npos) << clockwise;
}

// A picture of many copies is far larger than their plan (each prefix has a letter for every 26
// copies before it): it is handed on a board at a time, never whole.
TEST(PanelSvgTest, HandsThePictureOnABoardAtATime) {
    PanelPlan plan;
    for (std::size_t i = 0; i < 60; ++i) {
        PlannedBoard board;
        board.PrefixIndex = i;
        board.Path = "/boards/b.zbd";
        board.Bounds = Box::Of({static_cast<Length>(i) * Mils(200), 0}, {Mils(100), Mils(100)});
        plan.Panel.Include(board.Bounds);
        plan.Boards.push_back(board);
    }
    std::vector<std::string> pieces;
    WritePanelSvg(plan, nullptr, nullptr,
                  [&](std::string_view piece) { pieces.emplace_back(piece); });
    std::string whole;
    std::size_t groups = 0;
    for (const std::string& piece : pieces) {
        std::size_t inPiece = 0;
        for (std::size_t at = piece.find("<g class=\"board"); at != std::string::npos;
             at = piece.find("<g class=\"board", at + 1))
            ++inPiece;
        EXPECT_LE(inPiece, 1u) << piece;
        groups += inPiece;
        whole += piece;
    }
    EXPECT_EQ(groups, 60u);
    EXPECT_EQ(whole, PanelSvg(plan));
    EXPECT_NE(whole.find("data-prefix=\"AAH_\""), std::string::npos);
    EXPECT_NE(whole.find(">AZ_</text>"), std::string::npos);
}

}  // namespace
}  // namespace zb
