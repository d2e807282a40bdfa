#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JobTestSupport.h"
#include "base/Errors.h"
#include "job/GridFunctions.h"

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

    // The message of the error that loading raises, or "loaded" when it raises none.
    static std::string LoadError(TJobList& job, const std::string& path) {
        try {
            LoadGridFromFile(job, path);
        } catch (const Error& error) {
            return error.what();
        }
        return "loaded";
    }

    static std::string TooLarge(const std::string& path) {
        return "The job file \"" + path + "\" is larger than 64 MB";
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
        ReadCase{"a,0\r,1\r\r\n", {{"{dir}/a", "0", "1"}}},  // a lone CR is left out
        ReadCase{"a,0,1\n\rb,90,2\n", {A, B}}, ReadCase{"a,0,1\r", {A}},
        ReadCase{"\"x\r\n", {{"{dir}/x", "", ""}}},
        ReadCase{"a,0,1\r\nb,90,2\x1A\r\nc,0,1\r\n", {A, B}},  // Ctrl+Z ends the file
        ReadCase{"\x1A"
                 "a,0,1\r\n",
                 {Free}},
        // A NUL ends its line: the rest of that line is dropped, the lines after it are read.
        ReadCase{"a,0,1\r\n\0\r\nc"s, {A, {"{dir}/c", "", ""}}},  // a line of a NUL is empty
        ReadCase{"a,0,1\r\nb,9\0"
                 "0,2\r\nc,0,1\r\n"s,
                 {A, {"{dir}/b", "9", ""}, {"{dir}/c", "0", "1"}}},
        ReadCase{"\0,0,1\r\nb,90,2\r\n"s, {B}}, ReadCase{"a,0,1\r\n\0"s, {A, Free}},
        ReadCase{"\"a\0\",0,1\nb,90,2"s, {{"{dir}/a", "", ""}, B}},  // inside quotes too
        ReadCase{"a,0,1\0\r\"x\r\rb\nb,90,2\0\0\r\n"s, {A, B}},
        ReadCase{"a,0,1\0x\x1A\r\nb,90,2\r\n"s, {A}},  // a Ctrl+Z after it still ends the file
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

constexpr std::size_t Bound = std::size_t{64} * 1024 * 1024;

// The bound is on the text, the bytes before a Ctrl+Z: exactly 64 MB loads, one byte more is
// refused before any row is added, and what follows a Ctrl+Z does not count.
TEST_F(JobFile, AJobFileWhoseTextIsOver64MBIsRefusedWhole) {
    const Cells x{"x", "0", "1"};
    const Cells a{PathOf("a"), "0", "1"};
    const struct {
        std::size_t textSize;  // a row line, then blanks up to this size
        std::string after;
        std::string error;
        std::vector<Cells> rows;  // of a job that held x
    } cases[] = {
        {Bound, "", "loaded", {x, a, Free}},
        {Bound + 1, "", TooLarge(PathOf("job.zbq")), {x}},
        {Bound,
         "\x1A"
         "b,90,2\r\n",
         "loaded",
         {x, a, Free}},
    };
    for (const auto& c : cases) {
        std::string bytes = "a,0,1\r\n";
        bytes.resize(c.textSize, ' ');
        bytes += c.after;
        const std::string path = WriteFile("job.zbq", bytes);
        TJobList job;
        test::Fill(job, {x});
        EXPECT_EQ(LoadError(job, path), c.error) << c.textSize << " + " << c.after.size();
        EXPECT_EQ(RowsOf(job), c.rows) << c.textSize << " + " << c.after.size();
    }
}

// A FIFO that gives a row line and then blanks for as long as they are read, counting what it
// wrote: a source without NUL or Ctrl+Z that has no end for a reader that stops in time. Past
// twice the bound it gives up and closes, so that a reader that does not stop fails the test
// instead of hanging it.
class EndlessFifo {
  public:
    explicit EndlessFifo(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
        // Held open for reading as well, so that opening waits for nobody and the writes never
        // meet a pipe without readers; a full pipe makes a write fail and wait for room.
        fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            throw std::runtime_error("cannot open the FIFO");
        }
        writer_ = std::thread([this] {
            std::string bytes = "a,0,1\r\n";
            bytes.resize(1 << 16, ' ');
            while (!stop_ && written_ < 2 * Bound) {
                const ssize_t put = write(fd_, bytes.data(), bytes.size());
                if (put > 0) {
                    written_ += static_cast<std::size_t>(put);
                    bytes.assign(bytes.size(), ' ');
                } else {
                    pollfd room{fd_, POLLOUT, 0};
                    poll(&room, 1, 10);
                }
            }
            close(fd_);
        });
    }
    ~EndlessFifo() {
        stop_ = true;
        writer_.join();
    }
    EndlessFifo(const EndlessFifo&) = delete;
    EndlessFifo& operator=(const EndlessFifo&) = delete;

    std::size_t Written() const { return written_; }

  private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> written_{0};
    std::thread writer_;
};

// An endless device or pipe is read only a little past the bound, not until memory runs out,
// and adds no row.
TEST_F(JobFile, AnEndlessSourceIsRefusedOnceItPassesTheBound) {
    const std::string fifo = PathOf("endless.zbq");
    const EndlessFifo source(fifo);
    const Cells x{"x", "0", "1"};
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        TJobList job;
        test::Fill(job, {x});
        EXPECT_EQ(LoadError(job, path), TooLarge(path));
        EXPECT_EQ(RowsOf(job), std::vector<Cells>{x}) << path;
    }
    // What the writer got further than the reader is at most what the pipe holds.
    EXPECT_LT(source.Written(), Bound + (std::size_t{1} << 20));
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

// A path that a job file cannot keep: saved, it would read back as another file's path or not
// at all, so saving refuses it with nothing written, naming the row.
TEST_F(JobFile, SaveRefusesAPathWithALineBreakOrNul) {
    const std::string former = "old.zbd,0,1\r\n";
    const std::string path = WriteFile("job.zbq", former);
    for (const std::string& bad : {"a\rb.zbd"s, "a\nb.zbd"s, "a\0b.zbd"s, "\r\n"s}) {
        TJobList job;
        test::Fill(job, {{"fine.zbd", "0", "1"}, {bad, "0", "1"}});
        try {
            SaveGridToFile(job, path);
            ADD_FAILURE() << "saved " << test::Shown(bad);
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(),
                         "The path of row 2 holds a line break or NUL, which a job file cannot "
                         "keep; rename the project file")
                << test::Shown(bad);
        }
        EXPECT_EQ(ReadFile(path), former);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.zbq"});
}

// Loading refuses a line whose path a CR or NUL would join or cut short (the reading rules
// would drop the CR, or end the line at the NUL), naming the file and the line; the job stays
// as it was. A CR or NUL after the path, or ending it, changes no path and still reads.
TEST_F(JobFile, LoadRefusesAPathThatALineBreakOrNulWouldChange) {
    const struct {
        std::string Bytes;
        std::size_t Line;  // 0: loads
    } cases[] = {
        {"a\rb,0,1\r\n", 1},
        {"ok,0,1\r\n\"my\rboard.zbd\",0,1\r\n", 2},
        {"\0a,0,1\r\n"s, 1},
        {"ok,0,1\n\n\"a\0\"\"b\",0,1\n"s, 3},
        {" a\0b\r\n"s, 1},
        {"a,0\r,1\r\r\n", 0},
        {"a\r,0,1\r\n", 0},
        {"\r\rb,0,1\r\n", 0},
        {"a,9\0"s + "0,1\r\n", 0},
        {"\"a\0\",0,1\n"s, 0},
        {"\0\r\n"s, 0},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile("job.zbq", c.Bytes);
        TJobList job;
        test::Fill(job, {{"x", "0", "1"}});
        try {
            LoadGridFromFile(job, path);
            EXPECT_EQ(c.Line, 0u) << test::Shown(c.Bytes);
        } catch (const Error& error) {
            EXPECT_EQ(PlacedReportText(error),
                      path + ":" + std::to_string(c.Line) + ": The path of row " +
                          std::to_string(c.Line) +
                          " holds a line break or NUL, which a job file cannot keep; rename the "
                          "project file.")
                << test::Shown(c.Bytes);
            EXPECT_EQ(RowsOf(job), (std::vector<Cells>{{"x", "0", "1"}}));
        }
    }
}

// Each loaded row knows the job file's line it came from, for the errors of its cells; a row
// changed since, or added otherwise, has none.
TEST_F(JobFile, RowsKnowTheirLine) {
    const std::string path = WriteFile("job.zbq", "a,0,1\r\n\r\n\r\nb,x,1\nc\r\n");
    TJobList job;
    test::Fill(job, {{"x", "0", "1"}});
    LoadGridFromFile(job, path);
    ASSERT_EQ(job.RowCount(), 4u);
    EXPECT_EQ(job.SourceOf(0), nullptr);
    const std::size_t lines[] = {1, 4, 5};
    for (std::size_t row = 1; row < 4; ++row) {
        const RowSource* source = job.SourceOf(row);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(*source->File, path);
        EXPECT_EQ(source->Line, lines[row - 1]) << row;
    }
    job.SetCell(TJobList::RotationColumn, 2, "90");
    EXPECT_EQ(job.SourceOf(2), nullptr);
}

}  // namespace
}  // namespace zb
