// An error of a file's content names the file and its line before the message; a project that
// is not whole is refused, whatever its turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

using namespace std::string_literals;

// A small project, its line numbers shown: a fault is planted by replacing one of its lines.
const std::vector<std::string> Project = {
    "[options]",                        // 1
    "file_version: 1.414",              // 2
    "[footprints]",                     // 3
    "[board]",                          // 4
    "outline: 4 0",                     // 5
    "  corner: 1 0 0 0 0",              // 6
    "  corner: 2 0 2540000 0 0",        // 7
    "  corner: 3 2540000 2540000 0 0",  // 8
    "  corner: 4 2540000 0 0 1",        // 9
    "[solder_mask_cutouts]",            // 10
    "[parts]",                          // 11
    "part: U1",                         // 12
    "  pos: 100 200 0 0",               // 13
    "[nets]",                           // 14
    "net: \"GND\"",                     // 15
    "    vtx: 0 10 20",                 // 16
    "[texts]",                          // 17
    "text: \"X\" 1 2 3 4 0 5 6",        // 18
    "[end]",                            // 19
};

std::string Planted(std::size_t lineNumber, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < Project.size(); ++i)
        text += (i + 1 == lineNumber ? line : Project[i]) + "\r\n";
    return text;
}

std::string Without(std::size_t lineNumber) {
    std::string text;
    for (std::size_t i = 0; i < Project.size(); ++i)
        if (i + 1 != lineNumber)
            text += Project[i] + "\r\n";
    return text;
}

struct PlaceCase {
    const char* Name;
    std::string Bytes;  // of p.zbd
    std::string Job;    // of job.zbq, when the case runs through one
    std::vector<std::string> Args;
    std::string LastErrorLine;  // "{dir}" stands for the folder
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.Name;
}

const std::string Bad = "zbcombine: {dir}/p.zbd";
const std::vector<std::string> Combine = {"-o", "out.zbd", "p.zbd"};
const std::vector<std::string> Turned = {"-o", "out.zbd", "job.zbq"};

const PlaceCase PlaceCases[] = {
    {"PositionNotANumber", Planted(13, "  pos: oops 200 0 0"), "", Combine,
     Bad + ":13: 'oops' is not a valid integer value."},
    {"NetsOfTheSecondWalk", Planted(16, "    vtx: 0 10"), "", Combine,
     Bad + ":16: List index out of bounds (7)"},
    {"BoardCornerMeasured", Planted(8, "  corner: 3 x 2540000 0 0"), "", Combine,
     Bad + ":8: 'x' is not a valid integer value."},
    {"TurnedPosition", Planted(13, "  pos: oops 200 0 0"), "{dir}/p.zbd,90,2\r\n", Turned,
     Bad + ":13: 'oops' is not a valid integer value."},
    {"TurnedText", Planted(18, "text: \"X\" 1"), "{dir}/p.zbd,270,1\r\n", Turned,
     Bad + ":18: List index out of bounds (3)"},
    {"ThePlan",
     Planted(8, "  corner: 3 x 2540000 0 0"),
     "",
     {"--plan", "p.zbd"},
     Bad + ":8: 'x' is not a valid integer value."},
    {"Packed",
     Planted(16, "    vtx: 0 q 20"),
     "",
     {"--pack", "-o", "-", "p.zbd"},
     Bad + ":16: 'q' is not a valid integer value."},
    {"TwoThreads",
     Planted(16, "    vtx: 0 q 20"),
     "",
     {"--threads", "2", "-o", "out.zbd", "p.zbd", "p.zbd"},
     Bad + ":16: 'q' is not a valid integer value."},

    // Not a project at all: the file, and no line, since the fault is what is missing.
    {"TextFile", "just some notes\n", "", Combine, Bad + ": List index out of bounds (1)"},
    {"EmptyFile", "", "", Combine, Bad + ": List index out of bounds (1)"},

    // The job file's own cells: its name and the row's line.
    {"JobCountEmpty", Planted(0, ""), "{dir}/p.zbd,0,1\r\n\r\n{dir}/p.zbd,0\r\n", Turned,
     "zbcombine: job.zbq:3: '' is not a valid integer value."},
    {"JobRotationNotANumber", Planted(0, ""), "{dir}/p.zbd,x,1\r\n", Turned,
     "zbcombine: job.zbq:1: 'x' is not a valid integer value."},
};

// A project read whole or refused: a NUL, a section missing or out of order, at every turn.
const PlaceCase WholeCases[] = {
    {"NulInParts", Planted(12, "part: U\0"s + "1"), "", Combine,
     Bad + ":12: A NUL byte, which no project holds; the file is damaged or not a project."},
    {"NulStartingALine", Planted(15, "\0"s), "", Combine,
     Bad + ":15: A NUL byte, which no project holds; the file is damaged or not a project."},
    {"CutBeforeEnd", Without(19), "", Combine,
     Bad + ": The section \"[end]\" is missing; the file is cut short or not a project."},
    {"NoTexts", Without(17), "", Combine,
     Bad + ": The section \"[texts]\" is missing; the file is cut short or not a project."},
    {"PartsReplacedByNets", Planted(11, "[nets]"), "", Combine,
     Bad + ": The section \"[parts]\" is missing; the file is cut short or not a project."},
    {"CutBeforeEndTurned", Without(19), "{dir}/p.zbd,90,1\r\n", Turned,
     Bad + ": List index out of bounds (18)"},
    {"CutBeforeEndPacked",
     Without(19),
     "",
     {"--pack", "--plan", "p.zbd"},
     Bad + ": The section \"[end]\" is missing; the file is cut short or not a project."},
};

class ErrorPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ErrorPlaceTest, NamesTheFileAndLine) {
    const PlaceCase& c = GetParam();
    const FixtureFolder dir;
    WriteFile(dir / "p.zbd", c.Bytes);
    if (!c.Job.empty())
        WriteFile(dir / "job.zbq", InFolder(c.Job, dir.Path()));
    const ToolResult run = RunTool(c.Args, dir.Path());
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(LastLine(run.Err), InFolder(c.LastErrorLine, dir.Path()));
    EXPECT_EQ(run.Out.find("[options]"), std::string::npos) << "no project after a failure";
}

INSTANTIATE_TEST_SUITE_P(Content, ErrorPlaceTest, ::testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Whole, ErrorPlaceTest, ::testing::ValuesIn(WholeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Sections out of order: the misplaced header's line.
TEST(ErrorPlaceTest, SectionOutOfOrderNamesItsLine) {
    const FixtureFolder dir;
    std::vector<std::string> lines = Project;
    std::swap(lines[10], lines[13]);  // "[nets]" on line 11, "[parts]" on line 14
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    WriteFile(dir / "p.zbd", text);
    const ToolResult run = RunTool(Combine, dir.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(LastLine(run.Err),
              InFolder(Bad + ":11: The section \"[nets]\" stands before \"[parts]\", out of "
                             "order; the file is not a project as saved.",
                       dir.Path()));
}

// A path's control characters never reach the terminal, and a path of any length is quoted
// in a few hundred characters.
TEST(ErrorPlaceTest, PrintedPathsAreEscapedAndShort) {
    const FixtureFolder dir;
    const std::string name = "p\x1b[31m\x07.zbd";
    WriteFile(dir / name, Planted(13, "  pos: oops 200 0 0"));
    const ToolResult run = RunTool({"-o", "out.zbd", name}, dir.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find('\x07'), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("p\\x1b[31m\\x07.zbd:13: 'oops'"), std::string::npos) << run.Err;

    // A job naming a path of 8 MB: the message stays short, and names both ends.
    const std::string longPath = "/" + std::string(8 << 20, 'd') + "/end.zbd";
    WriteFile(dir / "long.zbq", longPath + ",0,1\r\n");
    const ToolResult longRun = RunTool({"-o", "out.zbd", "long.zbq"}, dir.Path());
    EXPECT_EQ(longRun.Status, 1);
    EXPECT_LT(longRun.Err.size(), 1000u);
    EXPECT_TRUE(longRun.Err.starts_with("zbcombine: Cannot open file \"/ddd")) << longRun.Err;
    EXPECT_NE(longRun.Err.find("ddd...ddd"), std::string::npos) << longRun.Err;
    EXPECT_NE(longRun.Err.find("ddd/end.zbd\". "), std::string::npos) << longRun.Err;
}

}  // namespace
}  // namespace zb::test
