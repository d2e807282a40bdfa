// A project read copy after copy: a file that is still the one read before is neither read nor
// cut again, and any other file, or the same path with other bytes, gives its own lines. Every
// read tells its checksum and whether the file held still while it was read; small files may be
// kept for the next read; a sparse file's size reserves nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "base/Errors.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

std::vector<std::string> LinesOf(const ProjectBytes& bytes) {
    return {bytes.Lines().begin(), bytes.Lines().end()};
}

TEST(ProjectBytesTest, GivesEachReadTheFileAsItIsThen) {
    test::TempDir dir;
    const std::string project = dir.Path("project.zbd");
    const std::string twin = dir.Path("twin.zbd");
    test::WriteBytes(project, "[options]\r\nunits: 1\r\n");
    test::WriteBytes(twin, "[options]\r\nunits: 1\r\n");
    ProjectBytes bytes;

    bytes.Read(project);
    const std::uint64_t firstCut = bytes.Cuts();
    bytes.Read(project);
    EXPECT_EQ(bytes.Cuts(), firstCut) << "the same file again is not cut again";
    bytes.Read(twin);
    EXPECT_EQ(bytes.Cuts(), firstCut) << "the same bytes in another file are not cut again";
    EXPECT_NE(bytes.Stamp(), ProjectBytes().Stamp());

    const struct {
        const char* Name;
        std::string Bytes;
        bool ByRename;
    } changes[] = {
        {"rewritten longer", "[options]\r\nunits: 22\r\n", false},
        // Same size: only the new file's inode tells it apart in the same clock tick.
        {"replaced by a file of the same size", "[options]\r\nunits: 33\r\n", true},
        {"rewritten shorter", "[end]\r\n", false},
    };
    for (const auto& change : changes) {
        bytes.Read(project);
        const std::uint64_t before = bytes.Cuts();
        if (change.ByRename) {
            test::WriteBytes(project + ".new", change.Bytes);
            ASSERT_EQ(std::rename((project + ".new").c_str(), project.c_str()), 0);
        } else {
            test::WriteBytes(project, change.Bytes);
        }
        bytes.Read(project);
        EXPECT_NE(bytes.Cuts(), before) << change.Name;
        EXPECT_EQ(bytes.Text(), change.Bytes) << change.Name;
    }
    EXPECT_EQ(LinesOf(bytes), std::vector<std::string>{"[end]"});
}

// A file of more than 1 GiB is refused before anything of it is held: no board needs that
// much, and a sparse file of any size would otherwise be read whole. The bytes of the read
// before stay as they were.
TEST(ProjectBytesTest, RefusesAProjectOfMoreThanOneGibibyte) {
    test::TempDir dir;
    const std::string small = dir.Path("small.zbd");
    const std::string huge = dir.Path("huge.zbd");
    test::WriteBytes(small, "[options]\r\n");
    std::FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(ProjectBytes::LargestProject + 1)), 0);
    std::fclose(file);
    ProjectBytes bytes;
    bytes.Read(small);
    try {
        bytes.Read(huge);
        ADD_FAILURE() << "read a file of more than 1 GiB";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The project \"" + huge + "\" is larger than 1 GiB, more than any board needs");
    }
    EXPECT_EQ(LinesOf(bytes), std::vector<std::string>{"[options]"});
}

// A stream has no size to refuse it by: it is read until it has yielded more than the bound,
// and no further. The bound is lowered here so that no gibibyte is held; the writer's count
// shows where the read stopped.
TEST(ProjectBytesTest, AStreamThatYieldsMoreThanTheBoundStopsThere) {
    constexpr std::size_t Bound = std::size_t{1} << 20;
    struct Lowered {
        Lowered() { detail::SetLargestProjectForTests(Bound); }
        ~Lowered() { detail::SetLargestProjectForTests(0); }
    } lowered;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string line = "[options]\r\n";
    constexpr std::size_t Offered = 4 * Bound;
    std::thread writer([&] {
        std::string chunk;
        while (chunk.size() < 4096)
            chunk += line;
        for (std::size_t sent = 0; sent < Offered;) {
            const ssize_t put =
                write(ends[1], chunk.data(), std::min(chunk.size(), Offered - sent));
            if (put <= 0)
                break;
            sent += static_cast<std::size_t>(put);
        }
        close(ends[1]);
    });
    // Opened anew through its name, as a FIFO named as a project is.
    const std::string named = "/proc/self/fd/" + std::to_string(ends[0]);
    ProjectBytes bytes;
    std::string error;
    try {
        bytes.Read(named);
    } catch (const Error& e) {
        error = e.what();
    }
    // What the read left in the pipe.
    std::size_t left = 0;
    char buffer[65536];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        left += static_cast<std::size_t>(got);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(error,
              "The project \"" + named + "\" is larger than 1 GiB, more than any board needs");
    const std::size_t taken = Offered - left;
    EXPECT_GT(taken, Bound);
    // A pipe yields at most its buffer at a time.
    EXPECT_LE(taken, Bound + 2 * sizeof buffer);
}

// Called between the stat and the read of every real read, for as long as it lives.
class ReadHook {
  public:
    explicit ReadHook(std::function<void(const std::string&)> hook) {
        SetReadHookForTests(std::move(hook));
    }
    ~ReadHook() { SetReadHookForTests({}); }
    ReadHook(const ReadHook&) = delete;
    ReadHook& operator=(const ReadHook&) = delete;
};

TEST(ProjectBytesTest, ChecksumShowsEveryEditOfTheBytes) {
    const std::string bytes = "[options]\r\nunits: 1\r\nfile_version: 2.0\r\n[end]\r\n";
    const std::uint64_t sum = detail::ChecksumOf(bytes);
    EXPECT_EQ(detail::ChecksumOf(std::string(bytes)), sum);
    // Edits of the length, of one byte anywhere (the tail past the last whole word included), of
    // two words swapped, and NULs added, which a sum of words would miss.
    const std::vector<std::string> edits = {
        bytes.substr(0, bytes.size() - 1),
        bytes + '\0',
        std::string(bytes).replace(0, 1, "]"),
        std::string(bytes).replace(bytes.size() - 3, 1, "E"),
        std::string(bytes).replace(17, 1, "2"),
        bytes.substr(8, 8) + bytes.substr(0, 8) + bytes.substr(16),
        std::string(bytes.size(), '\0'),
    };
    for (const std::string& edit : edits)
        EXPECT_NE(detail::ChecksumOf(edit), sum) << edit;
    EXPECT_NE(detail::ChecksumOf(""), detail::ChecksumOf(std::string(1, '\0')));
}

TEST(ProjectBytesTest, TellsAReadThatTheFileChangedUnder) {
    test::TempDir dir;
    const std::string project = dir.Path("project.zbd");
    const std::string bytes = "[options]\r\nunits: 1\r\n[end]\r\n";
    test::WriteBytes(project, bytes);
    ProjectBytes read;
    read.Read(project);
    EXPECT_TRUE(read.Steady());
    EXPECT_EQ(read.Checksum(), detail::ChecksumOf(bytes));

    // Another file of the same size, so that only the stamp after the read and the checksum can
    // tell; the read takes the new bytes.
    test::WriteBytes(dir.Path("other.zbd"), "[options]\r\nunits: 9\r\n[end]\r\n");
    read.Read(dir.Path("other.zbd"));
    {
        ReadHook hook([&](const std::string& path) {
            if (path == project)
                test::WriteBytes(project, bytes + "[end]\r\n");
        });
        read.Read(project);
    }
    EXPECT_FALSE(read.Steady()) << "written between the stat and the read";
    EXPECT_EQ(read.Checksum(), detail::ChecksumOf(bytes + "[end]\r\n"));
    read.Read(project);
    EXPECT_TRUE(read.Steady()) << "a read of the file at rest";
}

TEST(ProjectBytesTest, KeepsSmallFilesWithinTheBoundWhileTheirStampHolds) {
    test::TempDir dir;
    const std::string small = test::CrLf({"[options]", "units: 1", "[end]"});
    const std::string large((std::size_t{1} << 20) + 1, 'x');
    test::WriteBytes(dir.Path("a.zbd"), small);
    test::WriteBytes(dir.Path("b.zbd"), small + "[end]\r\n");
    test::WriteBytes(dir.Path("large.zbd"), large);
    const struct {
        const char* Name;
        std::size_t Bound;
        std::vector<std::string> Files;
        std::vector<std::string> Reads;  // those that reach the file
    } cases[] = {
        {"nothing kept", 0, {"a", "b", "a", "b"}, {"a", "b", "a", "b"}},
        {"both kept", 1 << 20, {"a", "b", "a", "b"}, {"a", "b"}},
        {"the bound holds one", small.size() + 1, {"a", "b", "a", "b"}, {"a", "b", "b"}},
        {"a large file is never kept", 64 << 20, {"large", "a", "large"}, {"large", "a", "large"}},
    };
    for (const auto& c : cases) {
        ProjectBytes bytes;
        bytes.KeepSmallFiles(c.Bound);
        std::vector<std::string> reads;
        ReadHook hook([&](const std::string& path) {
            reads.push_back(
                path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1));
        });
        for (const std::string& file : c.Files) {
            bytes.Read(dir.Path(file + ".zbd"));
            EXPECT_EQ(bytes.Text(), test::ReadBytes(dir.Path(file + ".zbd")))
                << c.Name << " " << file;
            EXPECT_EQ(bytes.Checksum(), detail::ChecksumOf(bytes.Text())) << c.Name;
        }
        EXPECT_EQ(reads, c.Reads) << c.Name;
    }

    // A kept file rewritten: its new stamp sends the next read to the file.
    ProjectBytes bytes;
    bytes.KeepSmallFiles(1 << 20);
    bytes.Read(dir.Path("a.zbd"));
    bytes.Read(dir.Path("b.zbd"));
    test::WriteBytes(dir.Path("a.zbd"), small + "[end]\r\n[end]\r\n");
    bytes.Read(dir.Path("a.zbd"));
    EXPECT_EQ(bytes.Text(), small + "[end]\r\n[end]\r\n");
}

// A file read again, whole from memory or from the file with the index of its lines kept, has
// the lines and the cut of its first read, found through that index; the same path with other
// bytes of the same size is cut anew, even where its stamp cannot tell.
TEST(ProjectBytesTest, AFileReadAgainHasTheLinesAndCutOfItsFirstRead) {
    test::TempDir dir;
    const std::string a = dir.Path("a.zbd");
    const std::string b = dir.Path("b.zbd");
    const std::string first =
        test::CrLf({"[options]", "units: 1", "", "[board]", "corner: 1 2", "[end]"});
    std::string second = first;
    second.replace(second.find("[board]"), 7, "[parts]");
    test::WriteBytes(b, test::CrLf({"[options]", "[end]"}));
    const struct {
        const char* Name;
        bool Whole;
        std::size_t ReadsOfA;  // that reach the file, of the first two
    } cases[] = {{"kept whole", true, 1}, {"its index kept", false, 2}};
    for (const auto& c : cases) {
        test::WriteBytes(a, first);
        ProjectBytes bytes;
        if (c.Whole)
            bytes.KeepSmallFiles(1 << 20);
        else
            bytes.KeepLineIndexes(1 << 20);
        std::size_t readsOfA = 0;
        ReadHook hook([&](const std::string& path) { readsOfA += path == a ? 1 : 0; });
        bytes.Read(a);
        const std::uint64_t cut = bytes.Cuts();
        const std::vector<std::size_t> headers(bytes.Headers().begin(), bytes.Headers().end());
        bytes.Read(b);
        bytes.Read(a);
        EXPECT_EQ(readsOfA, c.ReadsOfA) << c.Name;
        EXPECT_EQ(bytes.Cuts(), cut) << c.Name;
        EXPECT_EQ(bytes.Lines()[4], "corner: 1 2") << c.Name;
        EXPECT_EQ(bytes.Lines()[1], "units: 1") << c.Name;
        EXPECT_EQ(LinesOf(bytes), (std::vector<std::string>{"[options]", "units: 1", "", "[board]",
                                                            "corner: 1 2", "[end]"}))
            << c.Name;
        EXPECT_EQ(std::vector<std::size_t>(bytes.Headers().begin(), bytes.Headers().end()), headers)
            << c.Name;
    }

    // Times as coarse as a filesystem may keep them: a file rewritten in place keeps its stamp,
    // and only its checksum tells that the kept index is not its own.
    SetStampResolutionForTests(std::int64_t{1} << 62);
    test::WriteBytes(a, first);
    ProjectBytes bytes;
    bytes.KeepLineIndexes(1 << 20);
    bytes.Read(a);
    const std::uint64_t cut = bytes.Cuts();
    bytes.Read(b);
    test::WriteBytes(a, second);
    bytes.Read(a);
    SetStampResolutionForTests(1);
    EXPECT_NE(bytes.Cuts(), cut);
    EXPECT_EQ(bytes.Text(), second);
    EXPECT_EQ(bytes.Lines()[3], "[parts]");
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ProjectBytesTest, ASparseFileReservesNothingByItsSize) {
    test::TempDir dir;
    const std::string sparse = dir.Path("sparse.zbd");
    const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // A hole of 900 MiB behind one line: it reads as NULs, and the first ends the text.
    constexpr off_t Hole = off_t{900} << 20;
    ASSERT_EQ(write(fd, "[end]\r\n", 7), 7);
    ASSERT_EQ(ftruncate(fd, Hole), 0);
    close(fd);
    const long before = PeakKilobytes();
    ProjectBytes bytes;
    bytes.Read(sparse);
    EXPECT_EQ(bytes.Text(), "[end]\r\n");
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes held past the first NUL";
}

}  // namespace
}  // namespace zb
