// What the copies' options make of the panel: file versions on both sides of the layout program's
// renumbering of layers stop the run before anything is written, the panel has the most copper
// layers of its boards, and a step and repeat in the options it takes is reported.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/PanelOptions.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

// The versions are compared as decimal values, not as text: "10.0" and "02.0199" count as newer,
// "2." as older, and text that is not a plain non-negative decimal ("", "2.x", "-2.1") gives no
// answer at all.
TEST(PanelOptionsTest, TellsTheNewerVersionsByTheirDecimalValue) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"1.414", false},       {"2.012", false},  {"2.019", false},   {"2.", false},
        {"2.0199", true},       {"2.01990", true}, {"2.02", true},     {"2.032", true},
        {"10.0", true},         {"02.0199", true}, {"", std::nullopt}, {"2.x", std::nullopt},
        {"-2.1", std::nullopt},
    };
    for (const auto& [version, newer] : cases)
        EXPECT_EQ(IsNewerVersion(version), newer) << version;
}

class PanelOptionsRunTest : public ::testing::Test {
  protected:
    // The newer fixture with its options replaced.
    std::string Project(const std::string& name, std::string_view version, int layers,
                        int repeatX = 1) {
        // Every Project call reads the fixture afresh, so each written file differs from it only
        // in the three options below.
        std::string bytes = test::ReadBytes(std::string(ZB_TEST_FIXTURES) + "/newer-groups.zbd");
        const auto replace = [&](std::string_view from, const std::string& to) {
            // Only the first occurrence is replaced, and the fixture must hold each searched line
            // exactly: otherwise find gives npos and std::string::replace throws
            // std::out_of_range.
            bytes.replace(bytes.find(from), from.size(), to);
        };
        replace("file_version: 2.032", "file_version: " + std::string(version));
        replace("n_copper_layers: 4", "n_copper_layers: " + std::to_string(layers));
        // With the default repeatX of 1 this rewrites the line to what it already was.
        replace("cam_n_x: 1", "cam_n_x: " + std::to_string(repeatX));
        const std::string path = dir_.Path(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    std::string Path(const std::string& name) const { return dir_.Path(name); }

  private:
    test::TempDir dir_;
};

TEST_F(PanelOptionsRunTest, VersionsOnBothSidesOfTheRenumberingStopTheRun) {
    const std::string older = Project("older.zbd", "2.012", 2);
    const std::string newer = Project("newer.zbd", "2.032", 2);
    const std::string alsoNewer = Project("also-newer.zbd", "2.0199", 2);
    // The expected message names both files with their versions, and it must be the same whether
    // the panel is built in memory or streamed.
    const std::string message = "Projects of different file versions cannot be combined: " + older +
                                " is version 2.012, " + newer +
                                " is version 2.032. Open the older one in the layout program, "
                                "save it, and combine again";
    CombineSettings packed;
    packed.Pack = PanelPacking{};
    // Both the column layout and the packer must refuse the mix, so the version check cannot
    // depend on how copies are placed.
    for (const CombineSettings& settings : {CombineSettings(), packed}) {
        test::RowTable rows;
        rows.rows = {{older, "0", "1"}, {newer, "90", "1"}};
        TCombinedProject panel;
        EXPECT_EQ(test::ErrorOf([&] { CombinePanel(rows, settings, panel); }), message);

        // The target is not touched.
        test::WriteBytes(Path("kept.zbd"), "former bytes");
        StreamedCombine streamed(Path("kept.zbd"));
        EXPECT_EQ(test::ErrorOf([&] { streamed.Run(rows, settings, false); }), message);
        EXPECT_EQ(test::ReadBytes(Path("kept.zbd")), "former bytes");

        // One side combines as ever.
        rows.rows = {{newer, "0", "1"}, {alsoNewer, "90", "1"}};
        EXPECT_TRUE(CombinePanel(rows, settings, panel).AllFit());
    }
}

TEST_F(PanelOptionsRunTest, ThePanelHasTheMostCopperLayersOfItsBoards) {
    const std::string four = Project("four.zbd", "2.032", 4);
    const std::string two = Project("two.zbd", "2.032", 2);
    // Both orders are tried, so the panel's layer count is the largest of its boards whichever
    // copy comes last.
    for (const bool fourFirst : {true, false}) {
        test::RowTable rows;
        rows.rows = {{fourFirst ? four : two, "0", "1"}, {fourFirst ? two : four, "0", "1"}};
        TCombinedProject panel;
        const WalkOutcome outcome = CombinePanel(rows, {}, panel);
        const std::vector<std::string> options = panel.Options.Lines();
        EXPECT_NE(std::find(options.begin(), options.end(), "n_copper_layers: 4"), options.end());
        // The report keeps both extremes, and CopperLayersDiffer is expected to be true when they
        // are unequal.
        EXPECT_EQ(outcome.Options.FewestCopperLayers, 2);
        EXPECT_EQ(outcome.Options.MostCopperLayers, 4);
        EXPECT_TRUE(outcome.Options.CopperLayersDiffer());
    }
    // Boards that agree keep their options' bytes.
    test::RowTable same;
    // One file in two copies has a single layer count, so nothing differs and the options keep
    // their own "n_copper_layers: 2".
    same.rows = {{two, "0", "2"}};
    TCombinedProject panel;
    EXPECT_FALSE(CombinePanel(same, {}, panel).Options.CopperLayersDiffer());
    const std::vector<std::string> options = panel.Options.Lines();
    EXPECT_NE(std::find(options.begin(), options.end(), "n_copper_layers: 2"), options.end());
}

TEST_F(PanelOptionsRunTest, ReportsTheStepAndRepeatOfTheOptionsThePanelTakes) {
    const std::string plain = Project("plain.zbd", "2.032", 2);
    // Only this file asks for a step and repeat: cam_n_x is 3, and cam_n_y keeps the fixture's
    // value, which the report gives as 1.
    const std::string repeated = Project("repeated.zbd", "2.032", 2, 3);
    test::RowTable rows;
    rows.rows = {{plain, "0", "1"}, {repeated, "0", "1"}};
    TCombinedProject panel;
    PanelOptionsReport report = CombinePanel(rows, {}, panel).Options;
    EXPECT_TRUE(report.Repeats());
    EXPECT_EQ(report.RepeatX, 3);
    EXPECT_EQ(report.RepeatY, 1);
    // The report names the file whose options carried the repeat.
    EXPECT_EQ(report.RepeatFrom, repeated);
    // The last copy's options are the panel's: the repeat of an earlier one is gone.
    rows.rows = {{repeated, "0", "1"}, {plain, "0", "1"}};
    report = CombinePanel(rows, {}, panel).Options;
    EXPECT_FALSE(report.Repeats());
}

}  // namespace
}  // namespace zb
