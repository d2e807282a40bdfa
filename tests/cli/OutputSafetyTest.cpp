// What a run may write over: never its own inputs, streams as streams, and all of its outputs
// or none of them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

// Runs the built zbcombine through RunTool in a FixtureFolder that holds board.zbd, then checks
// what each run left on disk. Outputs that name one of the run's inputs, or each other, even
// through a symlink or a ./ path, are refused with status 1 before any file is written. A replaced
// file gets a new file renamed over its name, - and device paths are written as streams, and a
// block device is refused. Former holds the bytes planted in files that a run must leave as they
// were.
const std::string Former = "former bytes\r\n";

struct OverInputCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // the output the message names
};

void PrintTo(const OverInputCase& c, std::ostream* out) {
    *out << c.Name;
}

class OverInputTest : public testing::TestWithParam<OverInputCase> {};

// Each run would replace a file it reads; it stops before anything is written, the untouched
// side outputs included.
TEST_P(OverInputTest, StopsBeforeAnythingIsWritten) {
    const FixtureFolder dir;
    const std::string board = ReadFile(dir / "board.zbd");
    // job.zbq lists board.zbd, so board.zbd is an input of any run that reads the job.
    WriteFile(dir / "job.zbq", "board.zbd,0,2\r\n");
    // The relative target makes link.zbd resolve to board.zbd in the same folder.
    fs::create_symlink("board.zbd", dir / "link.zbd");
    const ToolResult run = RunTool(GetParam().Args, dir.Path());
    EXPECT_EQ(run.Status, 1) << run.Err;
    // The message quotes the output as it was given, not the resolved file.
    EXPECT_EQ(LastLine(run.Err), "zbcombine: The panel would replace its own input \"" +
                                     GetParam().Named + "\"; choose another file.");
    EXPECT_EQ(ReadFile(dir / "board.zbd"), board);
    EXPECT_EQ(ReadFile(dir / "job.zbq"), "board.zbd,0,2\r\n");
    // The link must still be a link, not a file written in its place.
    EXPECT_TRUE(fs::is_symlink(dir / "link.zbd"));
    // Some cases name these as other outputs; their absence shows the refusal came before any
    // write.
    for (const char* side : {"side.zbd", "side.zbq", "side.svg"})
        EXPECT_FALSE(fs::exists(dir / side)) << side;
}

// OutIsAProjectOfAJob reaches board.zbd only through job.zbq, and SavedJobIsAProject reaches it as
// the target of link.zbd given as input.
const OverInputCase OverInputCases[] = {
    {"OutIsAProject", {"board.zbd", "board.zbd", "-o", "board.zbd"}, "board.zbd"},
    {"OutThroughALink", {"board.zbd", "-o", "link.zbd", "--svg", "side.svg"}, "link.zbd"},
    {"OutIsAProjectOfAJob",
     {"job.zbq", "-o", "./board.zbd", "--save-job", "side.zbq"},
     "./board.zbd"},
    {"OutIsTheJobFile", {"job.zbq", "-o", "job.zbq"}, "job.zbq"},
    {"SavedJobIsAProject", {"link.zbd", "--save-job", "board.zbd", "-o", "side.zbd"}, "board.zbd"},
    {"PictureIsAProject",
     {"--pack", "board.zbd", "--svg", "link.zbd", "-o", "side.zbd"},
     "link.zbd"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, OverInputTest, testing::ValuesIn(OverInputCases),
                         [](const auto& info) { return info.param.Name; });

// Two outputs of one run onto one file: refused before anything is written, whichever two.
TEST(OutputsOverEachOtherTest, StopBeforeAnythingIsWritten) {
    const FixtureFolder dir;
    WriteFile(dir / "out.zbd", Former);
    fs::create_symlink("out.zbd", dir / "link.zbd");
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string First, Second;
    };
    // new.x doesn't exist beforehand, so the clash is found from the names alone: new.x and
    // ./new.x are one path.
    const Case cases[] = {
        {"OutAndPicture", {"-o", "out.zbd", "--svg", "out.zbd"}, "out.zbd", "out.zbd"},
        {"OutAndJobThroughALink",
         {"-o", "out.zbd", "--save-job", "link.zbd"},
         "out.zbd",
         "link.zbd"},
        {"NewJobAndPicture", {"--save-job", "new.x", "--svg", "./new.x"}, "new.x", "./new.x"},
        {"Packed", {"--pack", "-o", "new.x", "--svg", "new.x"}, "new.x", "new.x"},
    };
    // All cases share the folder, so each must leave out.zbd, link.zbd and new.x as they began for
    // the next to be meaningful.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"board.zbd"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, 1) << c.Name << ": " << run.Err;
        EXPECT_EQ(LastLine(run.Err), "zbcombine: The outputs \"" + c.First + "\" and \"" +
                                         c.Second +
                                         "\" are one file; choose another file for one of them.")
            << c.Name;
        EXPECT_EQ(ReadFile(dir / "out.zbd"), Former) << c.Name;
        EXPECT_TRUE(fs::is_symlink(dir / "link.zbd")) << c.Name;
        EXPECT_FALSE(fs::exists(dir / "new.x")) << c.Name;
    }
}

// Replacing a file renames a new one over its name: a second name of the old file (a hard
// link that is no input) keeps the old bytes.
TEST(OverInputTest, AHardLinkOfTheOutputKeepsItsBytes) {
    const FixtureFolder dir;
    WriteFile(dir / "out.zbd", Former);
    // kept.zbd and out.zbd then share one inode; writing into the file in place would change both.
    fs::create_hard_link(dir / "out.zbd", dir / "kept.zbd");
    const ToolResult run = RunTool({"board.zbd", "-o", "out.zbd"}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(ReadFile(dir / "out.zbd"), Former);
    EXPECT_EQ(ReadFile(dir / "kept.zbd"), Former);
}

// Runs a command line through the shell in the folder; gives the exit status.
int Shell(const std::string& command, const fs::path& folder) {
    const std::string line = "cd '" + folder.string() + "' && " + command;
    const int status = std::system(line.c_str());
    // A run ended by a signal gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool's path, single-quoted in the shell lines below.
const std::string Tool = ZBCOMBINE_EXE;

// Each output of "-" or a standard stream is written into it, never a file named so.
TEST(StreamOutputTest, DashAndStandardStreamsAreWrittenAsStreams) {
    const FixtureFolder dir;
    const ToolResult panel = RunTool({"board.zbd", "-o", "-"}, dir.Path());
    ASSERT_EQ(panel.Status, 0) << panel.Err;
    const ToolResult picture = RunTool({"board.zbd", "--svg", "-"}, dir.Path());
    ASSERT_EQ(picture.Status, 0) << picture.Err;
    EXPECT_TRUE(picture.Out.starts_with("<?xml") || picture.Out.starts_with("<svg"))
        << picture.Out.substr(0, 80);
    const ToolResult job = RunTool({"board.zbd", "--save-job", "-"}, dir.Path());
    ASSERT_EQ(job.Status, 0) << job.Err;
    // The saved job names its input by absolute path, with 1 in the copies field, in CRLF lines
    // like job.zbq's.
    EXPECT_EQ(job.Out, (dir.Path() / "board.zbd").string() + ",0,1\r\n");
    const ToolResult standard = RunTool({"board.zbd", "-o", "/dev/stdout"}, dir.Path());
    ASSERT_EQ(standard.Status, 0) << standard.Err;
    // /dev/stdout yields the same bytes as -, so naming standard output either way makes one
    // panel.
    EXPECT_EQ(standard.Out, panel.Out);
    EXPECT_FALSE(fs::exists(dir / "-"));

    // Appended to the log that standard output is, which stays the same file.
    WriteFile(dir / "build.log", "log so far\n");
    struct stat before {};
    struct stat after {};
    ASSERT_EQ(stat((dir / "build.log").c_str(), &before), 0);
    // >> opens build.log for appending; the tool must write into that stream after the old text,
    // since renaming a new file over build.log would change its inode.
    ASSERT_EQ(Shell("'" + Tool + "' board.zbd -o /dev/stdout >> build.log", dir.Path()), 0);
    EXPECT_EQ(ReadFile(dir / "build.log"), "log so far\n" + panel.Out);
    ASSERT_EQ(stat((dir / "build.log").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    ASSERT_EQ(Shell("'" + Tool + "' board.zbd -o /dev/null", dir.Path()), 0);
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    // /dev/null must still be a character device after a run named it as -o.
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

TEST(StreamOutputTest, ABlockDeviceIsRefused) {
    // mknod of a block device needs root, so the test is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "making a block device needs root";
    const FixtureFolder dir;
    const std::string device = dir / "disk";
    // The loop device's numbers; nothing is ever opened.
    if (mknod(device.c_str(), S_IFBLK | 0600, makedev(7, 200)) != 0)
        GTEST_SKIP() << "no block devices may be made here";
    const ToolResult run = RunTool({"board.zbd", "-o", "disk"}, dir.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(LastLine(run.Err),
              "zbcombine: Cannot write over the device \"disk\"; choose a file.");
    struct stat info {};
    // lstat checks the node itself, which must still be a block device.
    ASSERT_EQ(lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISBLK(info.st_mode));
}

// --save-job and --svg wait for OUT: a run that fails at OUT, or stops before it, leaves them as
// they were.
TEST(AllOrNothingTest, AFailedRunLeavesEveryOutputAsItWas) {
    const FixtureFolder dir;
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
    };
    // TooTall sets a 1 mil height limit the board can't meet, and exits 3 rather than the 1 of
    // file errors.
    const Case cases[] = {
        {"OutCannotBeMade", {"-o", "no/such/folder/out.zbd"}, 1},
        {"TooTall", {"--max-height", "1", "-o", "out.zbd"}, 3},
        {"PackedOutCannotBeMade", {"--pack", "-o", "no/such/folder/out.zbd"}, 1},
    };
    for (const Case& c : cases) {
        // Each case plants Former in all three outputs again, so it sees only its own effects.
        WriteFile(dir / "out.zbd", Former);
        WriteFile(dir / "saved.zbq", Former);
        WriteFile(dir / "picture.svg", Former);
        // --save-job and --svg come before -o on the line, so waiting for OUT does not follow
        // argument order.
        std::vector<std::string> args = {"board.zbd", "--save-job", "saved.zbq", "--svg",
                                         "picture.svg"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
        for (const char* output : {"out.zbd", "saved.zbq", "picture.svg"})
            EXPECT_EQ(ReadFile(dir / output), Former) << c.Name << ": " << output;
    }
    // And a run that succeeds replaces all three.
    const ToolResult run =
        RunTool({"board.zbd", "--save-job", "saved.zbq", "--svg", "picture.svg", "-o", "out.zbd"},
                dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* output : {"out.zbd", "saved.zbq", "picture.svg"})
        EXPECT_NE(ReadFile(dir / output), Former) << output;
}

TEST(AllOrNothingTest, AJobWithoutCopiesWritesNothing) {
    const FixtureFolder dir;
    // Both lines give 0 in the copies field, so the job places nothing, packed or not.
    WriteFile(dir / "none.zbq", "board.zbd,0,0\r\nboard.zbd,90,0\r\n");
    WriteFile(dir / "out.zbd", Former);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"none.zbq", "-o", "out.zbd", "--svg", "picture.svg"},
          std::vector<std::string>{"none.zbq", "--pack", "-o", "out.zbd", "--save-job", "s.zbq"}}) {
        const ToolResult run = RunTool(args, dir.Path());
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_EQ(LastLine(run.Err), "zbcombine: The job has no copies.");
        EXPECT_EQ(ReadFile(dir / "out.zbd"), Former);
        EXPECT_FALSE(fs::exists(dir / "picture.svg"));
        EXPECT_FALSE(fs::exists(dir / "s.zbq"));
    }
}

TEST(StandardOutputTest, HelpAndVersionFailWhenItsWritingFails) {
    const FixtureFolder dir;
    for (const char* option : {"--help", "--version"}) {
        // /dev/full fails every write as if the disk were full, so --help and --version must exit
        // 1; the /dev/null run then shows the same options succeed.
        EXPECT_EQ(Shell("'" + Tool + "' " + option + " > /dev/full 2>/dev/null", dir.Path()), 1)
            << option;
        EXPECT_EQ(Shell("'" + Tool + "' " + option + " > /dev/null", dir.Path()), 0) << option;
    }
}

}  // namespace
}  // namespace zb::test
