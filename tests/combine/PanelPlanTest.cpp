#include <gtest/gtest.h>

#include <array>

#include "MiniXml.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/PanelPlan.h"
#include "picture/PanelSvg.h"

namespace zb {
namespace {

using Lines = std::vector<std::string>;

using test::RowTable;

constexpr std::int64_t Mil = 25400;

// An L-shaped board (two outlines: the L and a round hole drawn as a polygon) with a part at
// the box's lower-left corner, so the written part positions show where each box went.
std::string LBoard() {
    return test::CrLf({"[options]", "[board]", "outline: 6", "  corner: 1 1000 2000 0 0",
                       "  corner: 2 " + std::to_string(1000 + 600 * Mil) + " 2000 0 0",
                       "  corner: 3 " + std::to_string(1000 + 600 * Mil) + " " +
                           std::to_string(2000 + 300 * Mil) + " 0 0",
                       "  corner: 4 1000 " + std::to_string(2000 + 300 * Mil) + " 0 1",
                       "outline: 2", "  corner: 1 200000 300000 0 0",
                       "  corner: 2 400000 300000 0 1", "[solder_mask_cutouts]", "[parts]",
                       "part: U1", "  pos: 1000 2000 0 0 0", "[nets]", "[texts]", "[end]"});
}

class PanelPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.Path("l&<board>.zbd");
        test::WriteBytes(path, LBoard());
        rows.rows = {{path, "0", "2"}, {path, "90", "1"}};
    }
    test::TempDir dir;
    std::string path;
    RowTable rows;
    const CombineSettings settings{100, 200, 700};
};

TEST_F(PanelPlanTest, PlacesBoardsWhereTheCombineRunPutsThem) {
    const PanelPlan plan = MakePanelPlan(rows, settings);
    ASSERT_TRUE(plan.Completed);
    ASSERT_EQ(plan.Boards.size(), 3u);

    TCombinedProject project;
    ASSERT_TRUE(CombineJob(rows, settings.VerticalGap, settings.HorizontalGap,
                           settings.MaxBoardHeight, project));
    const Lines parts = project.Parts.Lines();
    for (std::size_t i = 0; i < plan.Boards.size(); ++i) {
        const PlannedBoard& board = plan.Boards[i];
        EXPECT_EQ(parts[2 * i], "part: " + board.Prefix() + "U1");
        // The part sat at the unturned box's corner; turned once it sits at the box's upper-left.
        const std::int64_t px = board.Bounds.MinX;
        const std::int64_t py = board.Turns == 0 ? board.Bounds.MinY : board.Bounds.MaxY;
        EXPECT_EQ(parts[2 * i + 1], "  pos: " + std::to_string(px) + " " + std::to_string(py) +
                                        " 0 " + (board.Turns == 0 ? "0" : "90") + " 0");
    }
    EXPECT_EQ(plan.Boards[0].Bounds.MinX, 0);
    EXPECT_EQ(plan.Boards[1].Bounds.MinY, 400 * Mil);
    EXPECT_EQ(plan.Boards[2].Bounds.MinX, 800 * Mil);  // 600 wide column + 200 gap
    EXPECT_EQ(plan.Boards[2].Bounds.Width(), 300 * Mil);
    EXPECT_EQ(plan.Boards[1].Column, 1u);
    EXPECT_EQ(plan.Boards[2].Column, 2u);
    EXPECT_EQ(plan.Panel.Width(), 1100 * Mil);
    EXPECT_EQ(plan.Panel.Height(), 700 * Mil);
}

TEST_F(PanelPlanTest, KeepsEveryOutlineAsAContour) {
    const PanelPlan plan = MakePanelPlan(rows, settings);
    const PlannedBoard& turned = plan.Boards[2];
    ASSERT_EQ(turned.Outlines.size(), 2u);
    EXPECT_EQ(turned.Outlines[0].Vertices.size(), 4u);
    // (200000, 300000) turned is (300000, -200000), then moved by the offsets.
    EXPECT_EQ(turned.Outlines[1].Vertices[0].At,
              (Point{300000 + turned.Offset.X, -200000 + turned.Offset.Y}));
    for (const Vertex& corner : turned.Outlines[0].Vertices) {
        EXPECT_GE(corner.At.X, turned.Bounds.MinX);
        EXPECT_LE(corner.At.Y, turned.Bounds.MaxY);
    }
}

// A corner's style shapes its side to the next corner: 1 a quarter arc clockwise, 2
// counter-clockwise; a turn keeps it. From version 2.0 on a corner's fifth number is its
// contour's, and a new number starts a contour; before, it ends a contour. The panel numbers
// contours as the version of the last copy, whose options it takes.
TEST(PanelPlanOutlineTest, KeepsArcsAndContours) {
    test::TempDir dir;
    const auto board = [&](const std::string& version, const std::string& name) {
        const std::string path = dir.Path(name);
        test::WriteBytes(
            path, test::CrLf({"[options]", "file_version: " + version, "[board]", "outline: 6 0",
                              "  corner: 1 0 0 0 0", "  corner: 2 1000 0 1 0",
                              "  corner: 3 2000 1000 2 0", "  corner: 4 0 1000 0 1",
                              "  corner: 5 10 10 0 1", "  corner: 6 20 10 0 1",
                              "[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]", "[end]"}));
        return path;
    };
    RowTable rows;
    rows.rows = {{board("1.414", "older.zbd"), "90", "1"}};
    PanelPlan plan = MakePanelPlan(rows, {});
    ASSERT_EQ(plan.Boards.size(), 1u);
    const PlannedBoard& older = plan.Boards[0];
    ASSERT_EQ(older.Outlines.size(), 1u);
    ASSERT_EQ(older.Outlines[0].Vertices.size(), 6u);
    // (1000, 0) turned is (0, -1000), moved so that the box starts at (0, 0).
    EXPECT_EQ(older.Outlines[0].Vertices[1],
              (Vertex{{0 + older.Offset.X, -1000 + older.Offset.Y}, -90}));
    EXPECT_EQ(older.Outlines[0].Vertices[2].Arc, 90);
    EXPECT_EQ(older.Outlines[0].Vertices[3].Arc, 0);

    // Contour numbers begin with 2.0, before the layers are renumbered.
    for (const char* version : {"2.0", "2.012", "2.032"}) {
        SCOPED_TRACE(version);
        rows.rows = {{board(version, "numbered.zbd"), "0", "1"}};
        plan = MakePanelPlan(rows, {});
        const PlannedBoard& newer = plan.Boards[0];
        ASSERT_EQ(newer.Outlines.size(), 2u);
        EXPECT_EQ(newer.Outlines[0].Vertices.size(), 3u);
        EXPECT_EQ(newer.Outlines[1].Vertices.size(), 3u);
        EXPECT_EQ(newer.Outlines[1].Vertices[0].At, (Point{newer.Offset.X, 1000 + newer.Offset.Y}));
    }

    const std::string before = board("1.414", "before.zbd"), from = board("2.012", "from.zbd");
    rows.rows = {{from, "0", "1"}, {before, "0", "1"}};
    EXPECT_FALSE(MakePanelPlan(rows, {}).ContourNumbers);
    rows.rows = {{before, "0", "1"}, {from, "0", "1"}};
    EXPECT_TRUE(MakePanelPlan(rows, {}).ContourNumbers);
}

TEST_F(PanelPlanTest, StopsLikeTheRun) {
    const PanelPlan plan = MakePanelPlan(rows, {100, 100, 100});
    EXPECT_FALSE(plan.Completed);
    EXPECT_TRUE(plan.Boards.empty());
    rows.rows.push_back({dir.Path("missing.zbd"), "0", "1"});
    EXPECT_THROW(MakePanelPlan(rows, settings), FileOpenError);
}

// The plan with or without drawings (the picture, the window's preview) and the combine (the
// window's Process) stop at the same copy with the same message, the first whose box leaves
// the project file's range.
TEST_F(PanelPlanTest, StopsAtTheFirstCopyBeyondTheRangeLikeTheRun) {
    // Three boards of 1200 mm cover less than the range's square, yet no two fit side by side.
    const std::string big = dir.Path("big.zbd");
    test::WriteBytes(big,
                     test::CrLf({"[options]", "[board]", "outline: 2", "  corner: 1 0 0 0 0",
                                 "  corner: 2 1200000000 1200000000 0 1", "[solder_mask_cutouts]",
                                 "[parts]", "[nets]", "[texts]", "[end]"}));
    CombineSettings packed;
    packed.Pack = PanelPacking{};
    struct RangeCase {
        const char* Name;
        std::array<std::string, 3> Row;
        CombineSettings Settings;
        std::string Start;  // of the message
    };
    // 300 mils high with a 100-mil gap: the 212th copy's top passes 84546.7 mils.
    const std::vector<RangeCase> cases = {
        {"Column", {path, "0", "300000"}, {100, 100, 0}, "Copy AAAAAAAAD_ (l&<board>.zbd) would"},
        // Turned, 600 mils high: the 121st, its top at 84600 mils.
        {"TurnedColumn", {path, "90", "300000"}, {100, 100, 0}, "Copy AAAAQ_ (l&<board>.zbd) "},
        // Columns of 2 copies, 700 mils apart: the 121st column's first copy, the 241st.
        {"ColumnAfterColumn", {path, "0", "300000"}, {100, 100, 700}, "Copy AAAAAAAAAG_ (l&"},
        {"Packed", {big, "0", "3"}, packed, "Copy B_ (big.zbd) would stand at 2402.540 mm"},
    };
    for (const RangeCase& c : cases) {
        RowTable job;
        job.rows = {c.Row};
        const std::string planned = test::ErrorOf([&] { MakePanelPlan(job, c.Settings); });
        EXPECT_TRUE(planned.starts_with(c.Start)) << c.Name << ": " << planned;
        EXPECT_NE(planned.find(", beyond the 2147.483 mm a project file can hold; "),
                  std::string::npos)
            << c.Name;
        EXPECT_EQ(test::ErrorOf([&] { MakePanelPlan(job, c.Settings, {}, DrawShared); }), planned)
            << c.Name;
        TCombinedProject project;
        EXPECT_EQ(test::ErrorOf([&] { CombinePanel(job, c.Settings, project); }), planned)
            << c.Name;
    }
}

TEST_F(PanelPlanTest, DrawsThePlanAsWellFormedSvg) {
    const PanelPlan plan = MakePanelPlan(rows, settings);
    const std::string svg = PanelSvg(plan);
    const test::XmlElement root = test::MiniXmlParser(svg).Parse();
    EXPECT_EQ(root.Name, "svg");
    EXPECT_EQ(root.Attributes.at("width"), "1200");  // the panel and a 50-mil margin on each side
    EXPECT_EQ(root.Attributes.at("height"), "800");

    const auto groups = root.FindAll("g");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2]->Attributes.at("data-prefix"), "C_");
    EXPECT_EQ(groups[2]->Attributes.at("data-file"), path);
    EXPECT_EQ(groups[2]->FindAll("polygon").size(), 2u);
    const auto* box = groups[2]->FindAll("rect").front();
    // y points up in the layout: the first board, at the panel's bottom, is drawn lowest.
    EXPECT_EQ(box->Attributes.at("x"), "850");
    EXPECT_EQ(box->Attributes.at("y"), "150");  // 600 high, its top 100 below the panel's
    EXPECT_EQ(groups[0]->FindAll("rect").front()->Attributes.at("y"), "450");
    EXPECT_EQ(groups[0]->FindAll("text")[1]->Text, "l&<board>.zbd");

    const auto texts = root.FindAll("text");
    EXPECT_EQ(texts.back()->Text, "1100.00 x 700.00 mils (27.940 x 17.780 mm)");
}

TEST(PanelSvgTest, StaysWellFormedForAnyBytesInAName) {
    PanelPlan plan;
    PlannedBoard board;
    board.PrefixIndex = 0;  // A_
    board.Path = "/tmp/\x01\xE9\xFF\"'.zbd";
    board.Bounds = {0, 0, 100 * Mil, 100 * Mil};
    plan.Boards.push_back(board);
    plan.Panel = board.Bounds;
    const test::XmlElement root = test::MiniXmlParser(PanelSvg(plan)).Parse();
    EXPECT_EQ(root.FindAll("g").front()->Attributes.at("data-file"), "/tmp/?\xE9\xFF\"'.zbd");
    EXPECT_EQ(test::MiniXmlParser(PanelSvg(PanelPlan{})).Parse().FindAll("g").size(), 0u);
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

TEST(LengthTextTest, RoundsHalfAwayFromZero) {
    const std::tuple<std::int64_t, const char*, const char*> cases[] = {
        {0, "0.00", "0.000"},      {25400, "1.00", "0.025"},
        {127, "0.01", "0.000"},    {-127, "-0.01", "0.000"},
        {126, "0.00", "0.000"},    {500, "0.02", "0.001"},
        {-500, "-0.02", "-0.001"}, {2540000000LL, "100000.00", "2540.000"},
    };
    for (const auto& [units, mils, mm] : cases) {
        EXPECT_EQ(MilsText(units), mils) << units;
        EXPECT_EQ(MillimetresText(units), mm) << units;
    }
}

}  // namespace
}  // namespace zb
