// Jobs that a project file's 32-bit coordinates cannot hold, through the real executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

// A square board of this many millimetres a side, with one part, as a project.
std::string SquareBoard(int millimetres) {
    const std::string side = std::to_string(millimetres) + "000000";
    return "[options]\r\nfile_version: 1.414\r\nunits: MIL\r\n[footprints]\r\n[board]\r\n"
           "outline: 4 0\r\n  corner: 1 0 0 0 0\r\n  corner: 2 0 " +
           side + " 0 0\r\n  corner: 3 " + side + " " + side + " 0 0\r\n  corner: 4 " + side +
           " 0 0 1\r\n[solder_mask_cutouts]\r\n[parts]\r\n[nets]\r\n[texts]\r\n[end]\r\n";
}

struct RangeCase {
    const char* Name;
    std::string Job;                // the job file's one row
    std::vector<std::string> Mode;  // the options before each output
    std::string Message;            // the last line of standard error
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.Name;
}

// The fixture's board is 20.32 x 12.7 mm; with the 100-mil gap a column of it passes 2147.483 mm
// at its 142nd copy.
const std::string ColumnMessage =
    "zbcombine: Copy AAAAAL_ (board.zbd) would stand at 2161.540 mm, beyond the 2147.483 mm a "
    "project file can hold; set a maximum height or a panel size.";

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

// The plan, the picture and the panel stop alike, with the same message, and write nothing.
TEST_P(RangeTest, EveryOutputStopsAtTheSameCopy) {
    const RangeCase& c = GetParam();
    const FixtureFolder dir;
    WriteFile(dir / "big.zbd", SquareBoard(1200));
    WriteFile(dir / "job.zbq", c.Job + "\n");
    const std::vector<std::vector<std::string>> outputs = {
        {"--plan"}, {"--svg", "out.svg"}, {"-o", "out.zbd"}, {"--plan", "-o", "-"}};
    for (const std::vector<std::string>& output : outputs) {
        std::vector<std::string> args = c.Mode;
        args.insert(args.end(), output.begin(), output.end());
        args.push_back("job.zbq");
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, 1) << c.Name << " " << output.front() << ": " << run.Err;
        EXPECT_EQ(LastLine(run.Err), c.Message) << c.Name << " " << output.front();
        EXPECT_EQ(run.Out, "") << c.Name << " " << output.front();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.svg")) << c.Name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.zbd")) << c.Name;
}

const std::string AreaMessage =
    "zbcombine: The job's first 1000000000 copies cover with their gaps more than the "
    "2147.483 x 2147.483 mm a project file can hold; make fewer copies.";

INSTANTIATE_TEST_SUITE_P(
    Jobs, RangeTest,
    ::testing::Values(
        RangeCase{"OneColumn", "board.zbd,0,3000", {}, ColumnMessage},
        // Columns of 200 mm hold 13 copies each; the 95th passes the range. A prefix of 48
        // letters is named by the copy's number.
        RangeCase{"ColumnAfterColumn",
                  "board.zbd,0,3000",
                  {"--max-height", "7874"},
                  "zbcombine: Copy number 1223 (board.zbd) would stand at 2169.160 mm, beyond the "
                  "2147.483 mm a project file can hold; set a higher maximum height or a panel "
                  "size."},
        // Three boards of 1200 mm cover less than the range's square, yet no two fit side by
        // side in either direction.
        RangeCase{"PackedBeyond",
                  "big.zbd,0,3",
                  {"--pack"},
                  "zbcombine: Copy B_ (big.zbd) would stand at 2402.540 mm, beyond the 2147.483 "
                  "mm a project file can hold; set a panel size or make fewer copies."},
        RangeCase{"BillionInColumns", "board.zbd,0,1000000000", {}, ColumnMessage},
        RangeCase{"BillionPacked", "board.zbd,0,1000000000", {"--pack"}, AreaMessage},
        RangeCase{
            "BillionTurned", "board.zbd,0,1000000000", {"--pack", "--allow-turns"}, AreaMessage},
        RangeCase{"BillionFab", "board.zbd,0,1000000000", {"--fab"}, AreaMessage}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb::test
