// The walk in pack mode: the packed placement reaches the plan, the merge and the picture alike.

#include <gtest/gtest.h>

#include <algorithm>

#include "MiniXml.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/PanelPlan.h"
#include "pack/PackLengths.h"
#include "picture/PanelSvg.h"

namespace zb {
namespace {

using test::RowTable;

constexpr std::int64_t Mil = 25400;

// A board whose outline box starts at (1000, 2000) layout units, with one part at that corner,
// so that the written part shows where the box went.
std::string Board(std::int64_t widthMils, std::int64_t heightMils) {
    const std::string x1 = std::to_string(1000 + widthMils * Mil);
    const std::string y1 = std::to_string(2000 + heightMils * Mil);
    return test::CrLf({"[options]", "units: MIL", "[board]", "  corner: 1 1000 2000 0 0",
                       "  corner: 2 " + x1 + " " + y1 + " 0 1", "[solder_mask_cutouts]", "[parts]",
                       "part: U1", "  pos: 1000 2000 0 0 0", "[nets]", "[texts]", "[end]"});
}

CombineSettings Packed(PanelPacking packing) {
    CombineSettings settings;
    settings.Pack = packing;
    return settings;
}

PanelPacking Panel(std::int64_t widthMils, std::int64_t heightMils) {
    PanelPacking packing;
    packing.PanelWidth = widthMils * Mil;
    packing.PanelHeight = heightMils * Mil;
    return packing;
}

class PackWalkTest : public ::testing::Test {
  protected:
    std::string Project(const std::string& name, std::int64_t w, std::int64_t h) {
        const std::string path = dir.Path(name);
        test::WriteBytes(path, Board(w, h));
        return path;
    }

    // Every merged part must sit at its plan box's lower-left corner (unturned) or at the
    // corner the turn takes it to, with the plan's prefix and rotation.
    void ExpectMergedAsPlanned(const RowTable& rows, const CombineSettings& settings,
                               const PanelPlan& plan) {
        TCombinedProject project;
        ASSERT_TRUE(CombinePanel(rows, settings, project).AllFit());
        const std::vector<std::string> parts = project.Parts.Lines();
        ASSERT_EQ(parts.size(), 2 * plan.Boards.size());
        for (std::size_t i = 0; i < plan.Boards.size(); ++i) {
            const PlannedBoard& b = plan.Boards[i];
            const std::int64_t turns = b.Turns % 4;
            const std::int64_t x = turns == 0 || turns == 1 ? b.Bounds.MinX : b.Bounds.MaxX;
            const std::int64_t y = turns == 0 || turns == 3 ? b.Bounds.MinY : b.Bounds.MaxY;
            EXPECT_EQ(parts[2 * i], "part: " + b.Prefix() + "U1");
            EXPECT_EQ(parts[2 * i + 1], "  pos: " + std::to_string(x) + " " + std::to_string(y) +
                                            " 0 " + std::to_string(turns * 90) + " 0");
        }
    }

    test::TempDir dir;
};

bool Overlap(const Box& a, const Box& b) {
    return a.MinX < b.MaxX && b.MinX < a.MaxX && a.MinY < b.MaxY && b.MinY < a.MaxY;
}

TEST_F(PackWalkTest, PacksWithoutALimitAndMergesWhereThePlanShows) {
    RowTable rows;
    rows.rows = {{Project("wide.zbd", 600, 300), "0", "2"},
                 {Project("tall.zbd", 200, 700), "0", "1"}};
    PanelPacking packing;
    packing.Margin = 50 * Mil;
    const CombineSettings settings = Packed(packing);
    const PanelPlan plan = MakePanelPlan(rows, settings);
    ASSERT_TRUE(plan.AllFit());
    ASSERT_EQ(plan.Boards.size(), 3u);
    EXPECT_TRUE(plan.Packed);
    EXPECT_EQ(plan.JobCopies, 3u);
    Box boards;
    for (std::size_t i = 0; i < plan.Boards.size(); ++i) {
        EXPECT_EQ(plan.Boards[i].Column, 0u);
        EXPECT_FALSE(plan.Boards[i].Extra);
        EXPECT_EQ(plan.Boards[i].Turns, 0);
        boards.Include(plan.Boards[i].Bounds);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(plan.Boards[i].Bounds, plan.Boards[j].Bounds)) << i << " " << j;
    }
    // The panel is the boards' box with the margin all round, from (0, 0).
    EXPECT_EQ(boards.MinX, 50 * Mil);
    EXPECT_EQ(boards.MinY, 50 * Mil);
    EXPECT_EQ(plan.Panel.MinX, 0);
    EXPECT_EQ(plan.Panel.MaxX, boards.MaxX + 50 * Mil);
    EXPECT_EQ(plan.Panel.MaxY, boards.MaxY + 50 * Mil);
    ExpectMergedAsPlanned(rows, settings, plan);
    // The column rule would need 700 + 100 + 300 + 100 + 300: packing does better.
    EXPECT_LT(boards.Width() * boards.Height(), 600 * 1500 * Mil * Mil);
}

// Two 600 x 300 boards on a 350 x 1300 panel fit only when turned.
TEST_F(PackWalkTest, TurnsACopyOnlyWhenAllowed) {
    RowTable rows;
    rows.rows = {{Project("b.zbd", 600, 300), "0", "2"}};
    PanelPacking packing = Panel(350, 1300);
    const PanelPlan unturned = MakePanelPlan(rows, Packed(packing));
    EXPECT_FALSE(unturned.AllFit());
    EXPECT_TRUE(unturned.Boards.empty());
    ASSERT_EQ(unturned.Left.size(), 2u);
    EXPECT_EQ(unturned.Left[1].Prefix(), "B_");
    EXPECT_EQ(unturned.Left[1].Board.Width, 600 * Mil);
    EXPECT_EQ(unturned.Left[1].Path, rows.rows[0][0]);

    // The merging run writes nothing at all when a copy is left over.
    TCombinedProject project;
    const WalkOutcome outcome = CombinePanel(rows, Packed(packing), project);
    EXPECT_FALSE(outcome.AllFit());
    EXPECT_TRUE(outcome.Completed);
    EXPECT_EQ(outcome.JobCopies, 2u);
    EXPECT_EQ(outcome.Left.size(), 2u);
    EXPECT_EQ(outcome.Panel.Width, 350 * Mil);
    EXPECT_TRUE(project.Parts.Lines().empty());

    packing.AllowTurns = true;
    const PanelPlan turned = MakePanelPlan(rows, Packed(packing));
    ASSERT_TRUE(turned.AllFit());
    ASSERT_EQ(turned.Boards.size(), 2u);
    for (const PlannedBoard& b : turned.Boards) {
        EXPECT_EQ(b.Turns, 1);
        EXPECT_EQ(b.Bounds.Width(), 300 * Mil);
    }
    ExpectMergedAsPlanned(rows, Packed(packing), turned);

    // A row's own turn and the packer's add up: 180 and one quarter turn stand as 270.
    rows.rows[0][1] = "180";
    const PanelPlan both = MakePanelPlan(rows, Packed(packing));
    ASSERT_TRUE(both.AllFit());
    EXPECT_EQ(both.Boards[0].Turns, 3);
    EXPECT_EQ(both.Boards[0].Bounds.Width(), 300 * Mil);
    ExpectMergedAsPlanned(rows, Packed(packing), both);
}

// Two rows on a 1300 x 700 panel with 100-mil gaps: four 600 x 300 places in all.
TEST_F(PackWalkTest, FillsThePanelWithExtraCopiesWhosePrefixesRunOn) {
    RowTable rows;
    rows.rows = {{Project("a.zbd", 600, 300), "0", "1"},
                 {Project("big.zbd", 1300, 700), "0", "0"},
                 {Project("c.zbd", 600, 300), "0", "1"}};
    PanelPacking packing = Panel(1300, 700);
    packing.Fill = true;
    const PanelPlan plan = MakePanelPlan(rows, Packed(packing));
    ASSERT_TRUE(plan.AllFit());
    ASSERT_EQ(plan.Boards.size(), 4u);
    EXPECT_EQ(plan.JobCopies, 2u);
    const std::string paths[] = {rows.rows[0][0], rows.rows[2][0], rows.rows[0][0],
                                 rows.rows[2][0]};
    const std::string prefixes[] = {"A_", "B_", "C_", "D_"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.Boards[i].Prefix(), prefixes[i]);
        EXPECT_EQ(plan.Boards[i].Path, paths[i]) << i;
        EXPECT_EQ(plan.Boards[i].Extra, i >= 2);
    }
    EXPECT_EQ(CoveredText(plan), "79.1");  // 4 x 600 x 300 of 1300 x 700
    ExpectMergedAsPlanned(rows, Packed(packing), plan);
}

TEST_F(PackWalkTest, RaisesTheErrorsOfEveryCopyBeforePacking) {
    RowTable rows;
    rows.rows = {{Project("b.zbd", 600, 300), "0", "1"}, {dir.Path("gone.zbd"), "0", "1"}};
    TCombinedProject project;
    EXPECT_THROW(CombinePanel(rows, Packed(Panel(10, 10)), project), FileOpenError);
    rows.rows[1] = {rows.rows[0][0], "0", "x"};
    EXPECT_THROW(MakePanelPlan(rows, Packed({})), ConversionError);
    // A length the packer refuses comes out as the project's own error.
    rows.rows.pop_back();
    EXPECT_THROW(MakePanelPlan(rows, Packed(Panel(-1, 10))), ProjectError);
    PanelPacking huge;
    huge.Margin = INT64_MAX / 2;
    EXPECT_THROW(CombinePanel(rows, Packed(huge), project), ProjectError);
    // The ceiling is the packer's own: at it the packer takes the margin and the project file's
    // range stops the run, one unit past it the packer refuses.
    huge.Margin = MaxPanelLength;
    EXPECT_NE(
        test::ErrorOf([&] { MakePanelPlan(rows, Packed(huge)); }).find("set a smaller margin"),
        std::string::npos);
    huge.Margin = MaxPanelLength + 1;
    EXPECT_EQ(test::ErrorOf([&] { MakePanelPlan(rows, Packed(huge)); }),
              "The panel's size, margin or gaps are out of range");
    CombineSettings negativeGap = Packed({});
    negativeGap.VerticalGap = -1;
    EXPECT_THROW(MakePanelPlan(rows, negativeGap), ProjectError);
    negativeGap.VerticalGap = 0;
    negativeGap.HorizontalGap = -1;
    EXPECT_THROW(MakePanelPlan(rows, negativeGap), ProjectError);
}

// Filling with a board of no area would never end: the run refuses it, naming the file, in
// every consumer; a board with an area beside it changes nothing, nor does not filling.
TEST_F(PackWalkTest, RefusesToFillWithABoardOfNoArea) {
    for (const auto& [w, h] : {std::pair{600, 0}, std::pair{0, 300}, std::pair{0, 0}}) {
        const std::string flat = Project("flat.zbd", w, h);
        RowTable rows;
        rows.rows = {{Project("b.zbd", 600, 300), "0", "1"}, {flat, "0", "1"}};
        PanelPacking packing = Panel(1300, 700);
        packing.Fill = true;
        const std::string expected = "File: " + flat +
                                     " has a board of no area, which cannot fill a panel; leave "
                                     "out the filling or give the board an outline with an area";
        EXPECT_EQ(test::ErrorOf([&] { MakePanelPlan(rows, Packed(packing)); }), expected) << w;
        TCombinedProject project;
        EXPECT_EQ(test::ErrorOf([&] { CombinePanel(rows, Packed(packing), project); }), expected)
            << w;
        packing.Fill = false;
        EXPECT_TRUE(MakePanelPlan(rows, Packed(packing)).AllFit()) << w;
    }
}

TEST_F(PackWalkTest, DrawsTheFabPanelExtraCopiesAndWhatIsLeftOver) {
    RowTable rows;
    rows.rows = {{Project("b&.zbd", 600, 300), "0", "1"}};
    PanelPacking packing = Panel(1300, 700);
    packing.Fill = true;
    const test::XmlElement filled =
        test::MiniXmlParser(PanelSvg(MakePanelPlan(rows, Packed(packing)))).Parse();
    const auto* panel = filled.FindAll("rect").front();
    EXPECT_EQ(panel->Attributes.at("width"), "1300");
    EXPECT_EQ(panel->Attributes.at("height"), "700");
    const auto groups = filled.FindAll("g");
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->Attributes.at("class"), "board");
    EXPECT_EQ(groups[1]->Attributes.at("class"), "board extra");
    EXPECT_NE(groups[0]->FindAll("rect").front()->Attributes.at("fill"),
              groups[1]->FindAll("rect").front()->Attributes.at("fill"));

    rows.rows[0][2] = "5";
    const test::XmlElement left =
        test::MiniXmlParser(PanelSvg(MakePanelPlan(rows, Packed(Panel(1300, 700))))).Parse();
    std::vector<std::string> names;
    for (const auto* text : left.FindAll("text")) {
        if (text->Attributes.at("class") == "left")
            names.push_back(text->Text);
    }
    EXPECT_EQ(names, std::vector<std::string>{"Does not fit: E_ b&.zbd"});
    EXPECT_EQ(left.Attributes.at("height"), "830");  // the panel, the margins and one line
}

}  // namespace
}  // namespace zb
