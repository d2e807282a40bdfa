// Every exit status, both forms of the error line, and that a failed run leaves OUT as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

// One row of the status table: the arguments run in a fresh fixture folder, the status the tool
// must exit with, and the last line it must leave on standard error.
struct ExitCase {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    std::string LastErrorLine;  // "{dir}" stands for the folder; empty: not compared
};

// GoogleTest prints a parameter this way in test names and failure messages, so a failing row
// shows its name alone and not the bytes of its vectors.
void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.Name;
}

// The last line of every status-3 row, compared byte for byte, spacing and spelling as the tool
// prints them.
const std::string TooTall =
    "zbcombine: Your maximum height is too small to accomodate one or more of your boards.  "
    "Process terminated";
// The last line of every status-2 row: a usage error ends with this pointer to the help.
const std::string TryHelp = "Try 'zbcombine --help' for more information.";

// Grouped by status: 0 for runs that succeed, 2 for usage errors, 1 for files that cannot be read
// or written, 3 for a board taller than the column limit, 4 for boards left off a fixed panel. The
// fixture board is 800 x 500 mils, so a --max-height of 500 still fits it and 499 already gives
// status 3.
const ExitCase ExitCases[] = {
    {"Done", {"-o", "out.zbd", "board.zbd"}, 0, ""},
    {"GapsAtTheirLimitsAndANegativeHeight",
     {"--vgap", "0", "--hgap=100000", "--max-height", "-5", "-o", "out.zbd", "board.zbd"},
     0,
     ""},
    {"HexadecimalMils",
     {"--vgap", "$10", "--max-height", "0x7FFFFFFF", "--plan", "board.zbd"},
     0,
     ""},
    {"ColumnExactlyAtTheLimit", {"--max-height", "500", "-o", "out.zbd", "board.zbd"}, 0, ""},
    {"OptionsAfterTheInputs", {"board.zbd", "-o", "out.zbd"}, 0, ""},
    {"Pack", {"--pack", "--margin", "20", "--allow-turns", "-o", "out.zbd", "board.zbd"}, 0, ""},
    {"PanelInMillimetres",
     {"--panel", "100x100mm", "--fill", "--hgap", "0", "-o", "out.zbd", "board.zbd"},
     0,
     ""},
    {"PanelInInchesAndMils", {"--panel=4x4in", "--plan", "board.zbd"}, 0, ""},
    {"PanelWithoutAUnitInMils", {"--panel", "800.5x500", "--plan", "board.zbd"}, 0, ""},
    {"GapsInUnitsThatAreWholeMils",
     {"--vgap", "2.54mm", "--hgap=0.1in", "-o", "out.zbd", "board.zbd"},
     0,
     ""},
    {"ExactGapBeforePack", {"--vgap", "2mm", "--pack", "-o", "out.zbd", "board.zbd"}, 0, ""},
    {"OneThread", {"--threads", "1", "-o", "out.zbd", "board.zbd"}, 0, ""},
    {"TwoThreads", {"--threads=2", "-o", "-", "board.zbd"}, 0, ""},

    {"NoArguments", {}, 2, TryHelp},
    {"NoInput", {"--plan"}, 2, TryHelp},
    {"NothingToDo", {"board.zbd"}, 2, TryHelp},
    {"UnknownOption", {"--png", "x.png", "--plan", "board.zbd"}, 2, TryHelp},
    {"MissingValue", {"board.zbd", "-o"}, 2, TryHelp},
    {"GapTooLarge", {"--vgap", "100001", "--plan", "board.zbd"}, 2, TryHelp},
    {"NegativeGap", {"--hgap", "-1", "--plan", "board.zbd"}, 2, TryHelp},
    {"GapNotANumber", {"--hgap", "1e3", "--plan", "board.zbd"}, 2, TryHelp},
    {"HeightBeyond32Bits", {"--max-height", "2147483648", "--plan", "board.zbd"}, 2, TryHelp},
    {"OutputTwice", {"-o", "out.zbd", "-o", "other.zbd", "board.zbd"}, 2, TryHelp},
    {"EmptyOutputName", {"-o", "", "board.zbd"}, 2, TryHelp},
    {"MaxHeightWithPack", {"--pack", "--max-height", "900", "--plan", "board.zbd"}, 2, TryHelp},
    {"MaxHeightWithPanel",
     {"--max-height", "0", "--panel", "100x100mm", "--plan", "board.zbd"},
     2,
     TryHelp},
    {"PanelUnknownUnit", {"--panel", "10x10cm", "--plan", "board.zbd"}, 2, TryHelp},
    {"PanelOneSide", {"--panel", "100mm", "--plan", "board.zbd"}, 2, TryHelp},
    {"PanelZeroSide", {"--panel", "0x100", "--plan", "board.zbd"}, 2, TryHelp},
    {"PanelNegativeSide", {"--panel", "100x-5mm", "--plan", "board.zbd"}, 2, TryHelp},
    {"PanelTwice", {"--panel", "4x4in", "--panel", "5x5in", "--plan", "board.zbd"}, 2, TryHelp},
    {"FillWithoutPanel", {"--pack", "--fill", "--plan", "board.zbd"}, 2, TryHelp},
    {"TurnsWithoutPacking", {"--allow-turns", "--plan", "board.zbd"}, 2, TryHelp},
    {"ColumnGapNotWholeMils", {"--vgap", "2mm", "--plan", "board.zbd"}, 2, TryHelp},
    {"FabOptionWithoutFab", {"--frame", "full", "-o", "out.zbd", "board.zbd"}, 2, TryHelp},
    {"FabWithOutlines", {"--fab", "--outlines", "-o", "out.zbd", "board.zbd"}, 2, TryHelp},
    {"NoThreads", {"--threads", "0", "-o", "out.zbd", "board.zbd"}, 2, TryHelp},
    {"ThreeThreads", {"--threads", "3", "-o", "out.zbd", "board.zbd"}, 2, TryHelp},

    // A period is added to a message that ends in a letter, not to one ending in ")".
    {"MissingProject",
     {"-o", "out.zbd", "missing.zbd"},
     1,
     "zbcombine: Cannot open file \"{dir}/missing.zbd\". No such file or directory."},
    {"MissingJobFile", {"-o", "out.zbd", "missing.zbq"}, 1, "zbcombine: File not found."},
    {"CountNotANumber",
     {"-o", "out.zbd", "bad-count.zbq"},
     1,
     "zbcombine: bad-count.zbq:1: 'x' is not a valid integer value."},
    {"EmptyJob",
     {"-o", "out.zbd", "no-outline.zbd"},
     1,
     "zbcombine: '' is not a valid integer value."},
    {"MergeError",
     {"-o", "out.zbd", "board.zbd", "short-text.zbd"},
     1,
     "zbcombine: {dir}/short-text.zbd:23: List index out of bounds (2)"},
    {"MergeErrorAfterThePlan",
     {"--plan", "-o", "-", "short-text.zbd"},
     1,
     "zbcombine: {dir}/short-text.zbd:23: List index out of bounds (2)"},
    {"OutputFolderMissing",
     {"-o", "no/such/out.zbd", "board.zbd"},
     1,
     "zbcombine: Invalid filename."},

    {"FirstBoardTooTall", {"--max-height", "499", "-o", "out.zbd", "board.zbd"}, 3, TooTall},
    {"FirstBoardTooTallForThePlan",
     {"--max-height", "499", "--plan", "-o", "out.zbd", "board.zbd"},
     3,
     TooTall},
    {"FirstBoardTooTallOnStandardOutput",
     {"--max-height", "1", "-o", "-", "board.zbd"},
     3,
     TooTall},

    // Nothing written when a board is left over: neither OUT, the picture nor the job file.
    {"BoardsLeftOver",
     {"--panel", "1000x600", "-o", "out.zbd", "--svg", "panel.svg", "--save-job", "job.zbq",
      "board.zbd", "board.zbd"},
     4,
     "zbcombine: 1 of 2 boards fit into the 25.400 x 15.240 mm panel; nothing written"},
    {"BoardsLeftOverForThePlan",
     {"--panel", "10x10mm", "--plan", "-o", "-", "board.zbd"},
     4,
     "zbcombine: 0 of 1 boards fit into the 10.000 x 10.000 mm panel; nothing written"},
};

// Every path under the folder, at any depth; a sorted set, so two snapshots compare equal whatever
// order the directory walk takes.
std::set<fs::path> Entries(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path());
    return names;
}

class ExitStatusTest : public ::testing::TestWithParam<ExitCase> {};

// Each row runs in a fresh fixture folder, so nothing one run writes can reach the next.
TEST_P(ExitStatusTest, ExitsWithItsStatusAndLastLine) {
    const ExitCase& c = GetParam();
    const FixtureFolder dir;
    WriteFile(dir / "bad-count.zbq", InFolder("{dir}/board.zbd,0,x\r\n", dir.Path()));
    const std::string before = "an earlier panel\r\n";
    // OUT starts with known bytes so that every run that must not write it can be checked to leave
    // it exactly as it was.
    WriteFile(dir / "out.zbd", before);
    // Taken after both files above are written, so they count as already there and only files the
    // run itself creates or leaves change the set.
    const std::set<fs::path> entriesBefore = Entries(dir.Path());

    const ToolResult run = RunTool(c.Args, dir.Path());
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    if (!c.LastErrorLine.empty()) {
        EXPECT_EQ(LastLine(run.Err), InFolder(c.LastErrorLine, dir.Path()));
    }
    // A usage error stops before any work: its message carries the program's prefix and nothing at
    // all reaches standard output.
    if (c.Status == 2) {
        EXPECT_TRUE(run.Err.starts_with("zbcombine: ")) << run.Err;
        EXPECT_EQ(run.Out, "");
    }

    // Only a successful row that names out.zbd among its arguments writes OUT; a success that
    // writes to "-" or only prints the plan, such as TwoThreads or PanelInInchesAndMils, must
    // leave the earlier panel in place.
    const bool wroteOut =
        c.Status == 0 && std::find(c.Args.begin(), c.Args.end(), "out.zbd") != c.Args.end();
    if (wroteOut) {
        EXPECT_TRUE(ReadFile(dir / "out.zbd").starts_with("[options]\r\n"));
    } else {
        EXPECT_EQ(ReadFile(dir / "out.zbd"), before) << "OUT must stay as it was";
        // A failure writing to "-" may still have printed the plan, as in MergeErrorAfterThePlan,
        // but no project may follow it on standard output.
        if (c.Status != 0 && std::find(c.Args.begin(), c.Args.end(), "-") != c.Args.end()) {
            EXPECT_EQ(run.Out.find("[options]"), std::string::npos) << "no project after a failure";
        }
    }
    // No temporary file left behind, nothing else created.
    EXPECT_EQ(Entries(dir.Path()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitStatusTest, ::testing::ValuesIn(ExitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Here the whole of standard error is compared: the option, its text and its value in mils. 2 mm
// is 2 / 0.0254 = 78.74 mil, not whole, so the column rule refuses it, while 2.54 mm is exactly
// 100 mil and passes in GapsInUnitsThatAreWholeMils, and 2 mm passes with --pack in
// ExactGapBeforePack.
TEST(ExitStatusTest, UsageErrorNamesTheOptionAndItsText) {
    const FixtureFolder dir;
    const ToolResult run = RunTool({"--vgap", "2mm", "--plan", "board.zbd"}, dir.Path());
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err,
              "zbcombine: --vgap takes whole mils with the column rule, not '2mm' (78.74 mil)\n" +
                  TryHelp + "\n");
}

// --help wins over everything on the line, the --plan before it and the unknown --bogus after it:
// it exits 0 with the usage on standard output. --version prints the name and ZB_VERSION, which
// the compiler joins to the literal around it.
TEST(ExitStatusTest, HelpAndVersionExitZero) {
    const FixtureFolder dir;
    const ToolResult help = RunTool({"--plan", "--help", "--bogus"}, dir.Path());
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: zbcombine [--vgap MILS]")) << help.Out;
    EXPECT_EQ(help.Err, "");

    const ToolResult version = RunTool({"--version"}, dir.Path());
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "zbcombine " ZB_VERSION "\n");
    EXPECT_EQ(version.Err, "");
}

}  // namespace
}  // namespace zb::test
