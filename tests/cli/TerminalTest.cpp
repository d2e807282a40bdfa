// Progress is for a person at a terminal only (the other tests check that a pipe gets none).

#include <gtest/gtest.h>

#include <string>

#include "RunTool.h"

namespace zb::test {
namespace {

TEST(TerminalTest, ProgressCountsInstancesAndIsErasedBeforeTheEnd) {
    const FixtureFolder dir;
    const ToolResult run = RunToolOnTerminal(
        {"--plan", "-o", "out.zbd", "board.zbd", "board.zbd", "board.zbd"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("zbcombine: planning instance 1 of 3"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("zbcombine: combining instance 3 of 3"), std::string::npos) << run.Err;
    // The last thing written to the terminal blanks the progress line out.
    ASSERT_TRUE(run.Err.ends_with('\r')) << run.Err;
    const auto lineStart = run.Err.rfind('\r', run.Err.size() - 2);
    ASSERT_NE(lineStart, std::string::npos);
    const std::string erased = run.Err.substr(lineStart + 1, run.Err.size() - lineStart - 2);
    EXPECT_FALSE(erased.empty());
    EXPECT_EQ(erased.find_first_not_of(' '), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("3 instances in 1 column"), std::string::npos);
}

TEST(TerminalTest, ErrorLineStandsAloneAfterProgress) {
    const FixtureFolder dir;
    const ToolResult run =
        RunToolOnTerminal({"-o", "out.zbd", "board.zbd", "short-text.zbd"}, dir.Path());
    EXPECT_EQ(run.Status, 1);
    // The terminal turns "\n" into "\r\n"; the error line follows the erased progress.
    EXPECT_TRUE(run.Err.ends_with("\rzbcombine: " + (dir.Path() / "short-text.zbd").string() +
                                  ":23: List index out of bounds (2)\r\n"))
        << run.Err;
}

}  // namespace
}  // namespace zb::test
