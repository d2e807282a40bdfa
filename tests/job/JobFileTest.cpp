#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "GridFunctions.h"
#include "JobTestSupport.h"

namespace zb {
namespace {

using test::Cells;
using test::RowsOf;
using namespace std::string_literals;

class JobFile : public test::TempDirTest {
  protected:
    std::vector<Cells> LoadIntoNewJob(const std::string& bytes) {
        TJobList job;
        LoadGridFromFile(job, WriteFile("job.zbq", bytes));
        return RowsOf(job);
    }

    static std::string MessageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const InOutError& error) {
            return error.what();
        }
        return "no InOutError";
    }
};

TEST_F(JobFile, SavesOneRowLinePerRowWithCrLf) {
    TJobList job;
    SaveGridToFile(job, PathOf("free.zbq"));
    EXPECT_EQ(ReadFile(PathOf("free.zbq")), ",,\r\n");

    test::Fill(job, {{"C:\\My Boards\\a.zbd", "90", "2"}, {"b.zbd", "0", " "}});
    SaveGridToFile(job, PathOf("two.zbq"));
    EXPECT_EQ(ReadFile(PathOf("two.zbq")), "\"C:\\My Boards\\a.zbd\",90,2\r\nb.zbd,0,\" \"\r\n");
}

TEST_F(JobFile, SaveAndLoadKeepTheCellsOfALargeJob) {
    TJobList job;
    std::vector<Cells> rows;
    for (int i = 0; i < 5000; ++i) {
        rows.push_back({"/boards/p " + std::to_string(i) + ",\"x\".zbd", std::to_string(i % 4 * 90),
                        std::to_string(i)});
    }
    test::Fill(job, rows);
    SaveGridToFile(job, PathOf("big.zbq"));
    TJobList loaded;
    LoadGridFromFile(loaded, PathOf("big.zbq"));
    EXPECT_EQ(RowsOf(loaded), rows);
}

TEST_F(JobFile, SaveReplacesAnExistingFileWholeAndLeavesNoTemporaryFile) {
    WriteFile("job.zbq", std::string(100000, 'x') + "\r\n");
    TJobList job;
    test::Fill(job, {{"a", "0", "1"}});
    SaveGridToFile(job, PathOf("job.zbq"));
    EXPECT_EQ(ReadFile(PathOf("job.zbq")), "a,0,1\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.zbq"});
}

TEST_F(JobFile, FailedSaveKeepsTheFormerFileWhole) {
    const std::string former = "old.zbd,0,1\r\n";
    const std::string path = WriteFile("job.zbq", former);
    TJobList job;
    for (int i = 0; i < 20000; ++i) {
        test::Fill(job,
                   {{"/a/long/path/to/a/board/number/" + std::to_string(i) + ".zbd", "0", "1"}});
    }

    // A file-size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string message = MessageOf([&] { SaveGridToFile(job, path); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(ReadFile(path), former);
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.zbq"});
}

TEST_F(JobFile, ErrorsCarryTheTextFileMessages) {
    TJobList job;
    test::Fill(job, {{"a", "0", "1"}});
    EXPECT_EQ(MessageOf([&] { LoadGridFromFile(job, PathOf("missing.zbq")); }), "File not found");
    EXPECT_EQ(MessageOf([&] { SaveGridToFile(job, PathOf("no/such/folder/job.zbq")); }),
              "Invalid filename");
    std::filesystem::create_directory(PathOf("folder.zbq"));
    EXPECT_EQ(MessageOf([&] { LoadGridFromFile(job, PathOf("folder.zbq")); }),
              "File access denied");
    EXPECT_EQ(MessageOf([&] { SaveGridToFile(job, PathOf("folder.zbq")); }), "File access denied");
    EXPECT_EQ(RowsOf(job), (std::vector<Cells>{{"a", "0", "1"}}));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder.zbq"});
}

struct ReadCase {
    std::string bytes;
    std::vector<Cells> rows;  // of a new job after loading; "{dir}/" is the job file's folder
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << test::Shown(c.bytes);
}

class JobFileLines : public JobFile, public testing::WithParamInterface<ReadCase> {};

TEST_P(JobFileLines, LoadIntoANewJob) {
    std::vector<Cells> rows = GetParam().rows;
    for (Cells& cells : rows) {
        if (cells[0].starts_with("{dir}/")) {
            cells[0].replace(0, 5, dir_.Root());
        }
    }
    EXPECT_EQ(LoadIntoNewJob(GetParam().bytes), rows);
}

const Cells A{"{dir}/a", "0", "1"};
const Cells B{"{dir}/b", "90", "2"};
const Cells Free{"", "", ""};

INSTANTIATE_TEST_SUITE_P(
    JobFileReading, JobFileLines,
    testing::Values(
        ReadCase{"", {Free}}, ReadCase{"a,0,1\r\nb,90,2\r\n", {A, B}},
        ReadCase{"a,0,1\nb,90,2", {A, B}},            // LF only, no break after the last line
        ReadCase{"a,0,1\r\n\r\nb,90,2\r\n", {A, B}},  // an empty line leaves no trace
        ReadCase{"a,0,1\r\n \r\n", {A, Free}},        // ... except at the end
        ReadCase{"\r\n", {Free}}, ReadCase{",,\r\n", {{" ", " ", " "}}},
        ReadCase{"a\rb,0\r,1\r\r\n", {{"{dir}/ab", "0", "1"}}},  // a lone CR is left out
        ReadCase{"a,0,1\n\rb,90,2\n", {A, B}}, ReadCase{"a,0,1\r", {A}},
        ReadCase{"\"x\r\n", {{"{dir}/x", "", ""}}},
        ReadCase{"a,0,1\r\nb,90,2\x1A\r\nc,0,1\r\n", {A, B}},  // Ctrl+Z ends the file
        ReadCase{"\x1A"
                 "a,0,1\r\n",
                 {Free}},
        // A NUL ends the text too.
        ReadCase{std::string("a,0,1\r\nb,9\0"
                             "0,2\r\nc,0,1\r\n",
                             24),
                 {A, {"{dir}/b", "9", ""}}},
        ReadCase{"\"/" + std::string(200000, 'p') + "\",0,1\r\n",
                 {{"/" + std::string(200000, 'p'), "0", "1"}}},
        // Relative paths join the job file's folder and nothing else is touched;
        // absolute paths and cells of blanks stay as they are.
        ReadCase{"sub/../b.zbd,0,1\r\n", {{"{dir}/sub/../b.zbd", "0", "1"}}},
        ReadCase{"\"./my b.zbd\",0,1\r\n", {{"{dir}/./my b.zbd", "0", "1"}}},
        ReadCase{"\" a.zbd\",0,1\r\n", {{"{dir}/ a.zbd", "0", "1"}}},
        ReadCase{"\"\t \",0,1\r\n", {{"\t ", "0", "1"}}},
        ReadCase{"/x/a.zbd,0,1\r\n//y,0,1\r\n", {{"/x/a.zbd", "0", "1"}, {"//y", "0", "1"}}},
        ReadCase{",90,2\r\n", {{" ", "90", "2"}}}));

// A job file's relative paths do not depend on the current folder: the job's own folder is
// made absolute from it when the job file is named relatively.
TEST_F(JobFile, RelativePathsAreTakenFromTheJobFilesFolderWhereverTheProgramRuns) {
    std::filesystem::create_directories(PathOf("boards/sub"));
    WriteFile("boards/sub/job.zbq", "a.zbd,0,1\r\n../b.zbd,90,2\r\n/abs.zbd,0,1\r\n");
    const std::vector<Cells> expected{{PathOf("boards/sub/a.zbd"), "0", "1"},
                                      {PathOf("boards/sub/../b.zbd"), "90", "2"},
                                      {"/abs.zbd", "0", "1"}};
    const std::filesystem::path before = std::filesystem::current_path();
    for (const auto& [folder, jobPath] :
         std::vector<std::pair<std::string, std::string>>{{"/", PathOf("boards/sub/job.zbq")},
                                                          {PathOf("boards"), "sub/job.zbq"},
                                                          {PathOf("boards/sub"), "job.zbq"}}) {
        std::filesystem::current_path(folder);
        TJobList job;
        LoadGridFromFile(job, jobPath);
        EXPECT_EQ(RowsOf(job), expected) << "from " << folder << ": " << jobPath;
    }
    std::filesystem::current_path(before);

    // Saving writes the cells as they stand, so the loaded job saves with absolute paths.
    TJobList job;
    LoadGridFromFile(job, PathOf("boards/sub/job.zbq"));
    SaveGridToFile(job, PathOf("saved.zbq"));
    EXPECT_EQ(ReadFile(PathOf("saved.zbq")), PathOf("boards/sub/a.zbd") + ",0,1\r\n" +
                                                 PathOf("boards/sub/../b.zbd") + ",90,2\r\n" +
                                                 "/abs.zbd,0,1\r\n");
}

// An endless device would otherwise be read until memory runs out.
TEST_F(JobFile, LoadsAnEndlessDeviceUpToItsFirstNul) {
    TJobList job;
    LoadGridFromFile(job, "/dev/zero");
    EXPECT_EQ(RowsOf(job), std::vector<Cells>{Free});
}

TEST_F(JobFile, LoadAppendsAfterTheRowsAlreadyListed) {
    const std::string path = WriteFile("job.zbq", "a,0,1\r\nb,90,2\r\n");
    TJobList job;
    test::Fill(job, {{"x", "0", "1"}, {"y", "0", "1"}});
    job.SetCurrentRow(1);
    test::MirrorObserver mirror(job);
    mirror.CurrentRowChanged(1);
    job.SetObserver(&mirror);
    LoadGridFromFile(job, path);
    LoadGridFromFile(job, path);
    const Cells a{PathOf("a"), "0", "1"};
    const Cells b{PathOf("b"), "90", "2"};
    EXPECT_EQ(RowsOf(job), (std::vector<Cells>{{"x", "0", "1"}, {"y", "0", "1"}, a, b, a, b}));
    EXPECT_EQ(job.CurrentRow(), 1u);
    mirror.ExpectInStep();
}

TEST_F(JobFile, AnEmptyLineEmptiesAFreeRowsRotation) {
    TJobList job;
    SetRotation(job, 0, "90");
    LoadGridFromFile(job, WriteFile("job.zbq", "\r\n"));
    EXPECT_EQ(RowsOf(job), (std::vector<Cells>{Free}));
}

TEST_F(JobFile, ASavedFreeRowLoadsAsARowOfBlanks) {
    TJobList job;
    SaveGridToFile(job, PathOf("job.zbq"));
    TJobList loaded;
    LoadGridFromFile(loaded, PathOf("job.zbq"));
    EXPECT_EQ(RowsOf(loaded), (std::vector<Cells>{{" ", " ", " "}}));
    EXPECT_EQ(loaded.AppendRow(), 1u);
}

}  // namespace
}  // namespace zb
