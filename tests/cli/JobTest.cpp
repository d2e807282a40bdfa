// How the inputs build the job: project paths, job files, the notice, and --save-job.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunTool.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

TEST(JobTest, ProjectPathsAreMadeAbsoluteByTheCurrentFolderAlone) {
    const FixtureFolder dir;
    fs::create_directory(dir.Path() / "sub");
    fs::copy_file(dir.Path() / "board.zbd", dir.Path() / "sub" / "my board.zbd");
    const ToolResult run = RunTool({"--save-job", "job.zbq", "board.zbd", "./sub/../board.zbd",
                                    "sub/my board.zbd", dir / "board.zbd"},
                                   dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    // A blank in the path is quoted by the job file.
    EXPECT_EQ(ReadFile(dir / "job.zbq"), InFolder("{dir}/board.zbd,0,1\r\n"
                                                  "{dir}/./sub/../board.zbd,0,1\r\n"
                                                  "\"{dir}/sub/my board.zbd\",0,1\r\n"
                                                  "{dir}/board.zbd,0,1\r\n",
                                                  dir.Path()));
}

TEST(JobTest, NoticeForAProjectWithoutOutlineAndTheNextInputFollows) {
    const FixtureFolder dir;
    const ToolResult run = RunTool(
        {"--save-job", "job.zbq", "--plan", "no-outline.zbd", "board.zbd", "no-outline.zbd"},
        dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string notice = InFolder(
        "zbcombine: File: {dir}/no-outline.zbd does not have a board outline.  It will not be "
        "added\n",
        dir.Path());
    EXPECT_EQ(run.Err, notice + notice);
    // The free row of the new job was filled by the one project that has an outline.
    EXPECT_EQ(ReadFile(dir / "job.zbq"), InFolder("{dir}/board.zbd,0,1\r\n", dir.Path()));
    EXPECT_NE(run.Out.find("1 instance in 1 column"), std::string::npos) << run.Out;
}

TEST(JobTest, SavedJobsLoadBackAndAppendInOrder) {
    const FixtureFolder dir;
    // Rows as a hand-written job may hold them: a count to repeat, an empty field.
    WriteFile(dir / "hand.zbq",
              InFolder("{dir}/board.zbd,90,3\n\n{dir}/board.zbd,,0\n", dir.Path()));
    ASSERT_EQ(RunTool({"--save-job", "first.zbq", "hand.zbq", "board.zbd"}, dir.Path()).Status, 0);
    const std::string first = ReadFile(dir / "first.zbq");
    EXPECT_EQ(first, InFolder("{dir}/board.zbd,90,3\r\n"
                              "{dir}/board.zbd,\" \",0\r\n"
                              "{dir}/board.zbd,0,1\r\n",
                              dir.Path()));

    // Any case of the extension names a job file; a saved job loads back to the same bytes.
    fs::copy_file(dir.Path() / "first.zbq", dir.Path() / "COPY.ZBQ");
    ASSERT_EQ(RunTool({"--save-job", "second.zbq", "COPY.ZBQ"}, dir.Path()).Status, 0);
    EXPECT_EQ(ReadFile(dir / "second.zbq"), first);

    // The job is saved with the panel or not at all: a run that stops leaves neither.
    const ToolResult stopped = RunTool({"--save-job", "third.zbq", "--max-height", "10", "-o",
                                        "out.zbd", "first.zbq", "second.zbq"},
                                       dir.Path());
    EXPECT_EQ(stopped.Status, 3);
    EXPECT_FALSE(fs::exists(dir.Path() / "third.zbq"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out.zbd"));
    ASSERT_EQ(
        RunTool({"--save-job", "third.zbq", "-o", "out.zbd", "first.zbq", "second.zbq"}, dir.Path())
            .Status,
        0);
    EXPECT_EQ(ReadFile(dir / "third.zbq"), first + first);
}

}  // namespace
}  // namespace zb::test
