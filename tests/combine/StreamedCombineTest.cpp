// The streamed combine writes, into a file, a sink or a pipe, the very bytes that the combine in
// memory builds: on the examples at every quarter turn, on the kept sections with and without
// outlines, in pack mode, and on a generated job large enough that its lists spill to disk. A run
// that stops or fails leaves the target as it was and nothing beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/StreamedCombine.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

using test::RowTable;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
const std::string Examples = ZB_EXAMPLES;
const std::string Kept = std::string(ZB_TEST_FIXTURES) + "/kept";
const std::string FormerBytes = test::CrLf({"[options]", "former: 1", "[end]"});

std::string InMemory(const JobRows& rows, const CombineSettings& settings, bool keepOutlines,
                     TCombinedProject& project) {
    project.KeepOutlines = keepOutlines;
    EXPECT_TRUE(CombinePanel(rows, settings, project).AllFit());
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

std::string InMemory(const JobRows& rows, const CombineSettings& settings, bool keepOutlines) {
    TCombinedProject project;
    return InMemory(rows, settings, keepOutlines, project);
}

// Over a former file; nothing of the panel shows before the commit, and nothing but the panel
// is left in the folder after it.
std::string IntoFile(const JobRows& rows, const CombineSettings& settings, bool keepOutlines) {
    test::TempDir out;
    const std::string target = out.Path("panel.zbd");
    test::WriteBytes(target, FormerBytes);
    StreamedCombine streamed(target);
    EXPECT_TRUE(streamed.Run(rows, settings, keepOutlines).AllFit());
    EXPECT_EQ(test::ReadBytes(target), FormerBytes);
    streamed.Commit();
    EXPECT_EQ(out.Entries(), std::vector<std::string>{"panel.zbd"});
    return test::ReadBytes(target);
}

std::string IntoSink(const JobRows& rows, const CombineSettings& settings, bool keepOutlines) {
    test::TempDir spill;
    std::string bytes;
    StreamedCombine streamed([&](std::string_view piece) { bytes.append(piece); }, spill.Root());
    EXPECT_TRUE(streamed.Run(rows, settings, keepOutlines).AllFit());
    EXPECT_EQ(bytes, "") << "the sink gets the panel at the commit";
    streamed.Commit();
    EXPECT_TRUE(spill.Entries().empty());
    return bytes;
}

// Into a pipe, which cannot be written ahead of its end: every section, the nets too, spills to
// the temporary folder, and the pipe gets it all at the commit.
std::string IntoPipe(const JobRows& rows, const CombineSettings& settings, bool keepOutlines) {
    test::TempDir out;
    const std::string pipe = out.Path("panel.zbd");
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading first, so that the combine's open finds a reader; a writer of the
    // test's own holds the end of the pipe back until the combine has closed it.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader, 0);
    const int holder = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(holder, 0);
    fcntl(reader, F_SETFL, 0);
    std::string bytes;
    std::thread reading([&] {
        char buffer[1 << 16];
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) != 0;)
            if (got > 0)
                bytes.append(buffer, static_cast<std::size_t>(got));
            else if (errno != EINTR)
                break;
    });
    {
        StreamedCombine streamed(pipe);
        const bool fits = test::ErrorOf([&] {
                              EXPECT_TRUE(streamed.Run(rows, settings, keepOutlines).AllFit());
                              streamed.Commit();
                          }) == "(no error)";
        EXPECT_TRUE(fits);
    }
    close(holder);
    reading.join();
    close(reader);
    EXPECT_EQ(out.Entries(), std::vector<std::string>{"panel.zbd"});
    return bytes;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

using Streamed = std::string (*)(const JobRows&, const CombineSettings&, bool);

struct Mode {
    const char* Name;
    Streamed Run;
};

const Mode Modes[] = {{"File", IntoFile}, {"Sink", IntoSink}, {"Pipe", IntoPipe}};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.Name;
}

// The demo job, each row turned a quarter turn further than the one before.
RowTable Demo(int rotation) {
    RowTable rows;
    rows.rows = {{Examples + "/led-blinker.zbd", std::to_string(rotation), "2"},
                 {Examples + "/sensor-breakout.zbd", std::to_string(rotation + 90), "3"},
                 {Examples + "/usb-power.zbd", std::to_string(rotation + 180), "1"}};
    return rows;
}

RowTable KeptJob(int rotation) {
    RowTable rows;
    rows.rows = {{Kept + "/older.zbd", std::to_string(rotation), "2"},
                 {Kept + "/newer.zbd", std::to_string(rotation + 90), "2"}};
    return rows;
}

CombineSettings Packed(bool fill) {
    CombineSettings settings;
    PanelPacking packing;
    packing.Margin = 2 * LayoutUnitsPerMillimetre;
    packing.AllowTurns = true;
    if (fill) {
        packing.PanelWidth = 300 * LayoutUnitsPerMillimetre;
        packing.PanelHeight = 200 * LayoutUnitsPerMillimetre;
        packing.Fill = true;
    }
    settings.Pack = packing;
    return settings;
}

struct Job {
    const char* Name;
    RowTable Rows;
    CombineSettings Settings;
    bool KeepOutlines = false;
};

void PrintTo(const Job& job, std::ostream* out) {
    *out << job.Name;
}

const Job Jobs[] = {
    {"Demo0", Demo(0), {}, false},
    {"Demo90", Demo(90), {}, true},
    {"Demo180", Demo(180), {50, 200, 0}, false},
    {"Demo270", Demo(270), {}, true},
    {"KeptWithOutlines", KeptJob(0), {}, true},
    {"KeptWithoutOutlines", KeptJob(0), {}, false},
    {"KeptTurnedWithOutlines", KeptJob(270), {}, true},
    {"Packed", Demo(0), Packed(false), true},
    {"PackedAndFilled", KeptJob(90), Packed(true), false},
};

class StreamedCombineTest : public ::testing::TestWithParam<std::tuple<Job, Mode>> {};

TEST_P(StreamedCombineTest, WritesTheBytesOfTheCombineInMemory) {
    const auto& [job, mode] = GetParam();
    const std::string expected = InMemory(job.Rows, job.Settings, job.KeepOutlines);
    ASSERT_NE(expected, "");
    EXPECT_EQ(mode.Run(job.Rows, job.Settings, job.KeepOutlines), expected);
}

INSTANTIATE_TEST_SUITE_P(Jobs, StreamedCombineTest,
                         ::testing::Combine(::testing::ValuesIn(Jobs), ::testing::ValuesIn(Modes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param).Name;
                         });

// A job of some 48 MB: every list that spills outgrows its megabyte, the texts too, which spill
// only in the second walk.
class StreamedLargeJobTest : public ::testing::TestWithParam<Mode> {
  protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        const std::string path = dir_->Path("generated.zbd");
        ASSERT_EQ(test::GenerateProject("--size 3000000 --seed 11 --board 60x40", path), "");
        rows_ = new RowTable;
        rows_->rows = {{path, "0", "8"}, {path, "90", "8"}};
    }
    static void TearDownTestSuite() {
        delete rows_;
        delete dir_;
    }
    static test::TempDir* dir_;
    static RowTable* rows_;
};

test::TempDir* StreamedLargeJobTest::dir_ = nullptr;
RowTable* StreamedLargeJobTest::rows_ = nullptr;

TEST_P(StreamedLargeJobTest, WritesTheBytesOfTheCombineInMemory) {
    TCombinedProject project;
    const std::string expected = InMemory(*rows_, {}, true, project);
    for (const LineList* list :
         {&project.Footprints, &project.Parts, &project.nets, &project.Texts})
        ASSERT_GT(list->Bytes(), MiB + MiB / 8) << "the job must make the lists spill";
    EXPECT_TRUE(GetParam().Run(*rows_, {}, true) == expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, StreamedLargeJobTest, ::testing::ValuesIn(Modes),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run that stops before anything is merged: a first board taller than the maximum height,
// or copies that the packer cannot place on the panel. Nothing is written, nor can a commit
// write a panel that was not made.
CombineSettings OnATinyPanel() {
    CombineSettings settings;
    PanelPacking packing;
    packing.PanelWidth = packing.PanelHeight = 30 * LayoutUnitsPerMillimetre;
    settings.Pack = packing;
    return settings;
}

TEST(StreamedCombineStopTest, AStoppedRunLeavesTheTargetAndNothingElse) {
    for (const CombineSettings& settings : {CombineSettings(100, 100, 1), OnATinyPanel()}) {
        test::TempDir out;
        const std::string target = out.Path("panel.zbd");
        test::WriteBytes(target, FormerBytes);
        StreamedCombine streamed(target);
        const WalkOutcome outcome = streamed.Run(Demo(0), settings, true);
        EXPECT_FALSE(outcome.AllFit());
        EXPECT_EQ(outcome.Completed, settings.Pack.has_value());
        EXPECT_EQ(test::ReadBytes(target), FormerBytes);
        EXPECT_EQ(out.Entries(), std::vector<std::string>{"panel.zbd"});
        EXPECT_THROW(streamed.Commit(), InOutError);
        EXPECT_EQ(test::ReadBytes(target), FormerBytes);
    }
}

// A project rewritten after the first walk read it: the second walk would merge its nets and
// texts to parts of the former file.
struct Change {
    const char* Name;
    std::size_t Row;  // whose file changes, before the first copy is written
    std::function<void(const std::string& path)> Make;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.Name;
}

void AppendAText(const std::string& path) {
    std::string bytes = test::ReadBytes(path);
    bytes.insert(bytes.rfind("[end]"), "text: \"NEW\" 0 0 7 0 0 1000000 100000\r\n");
    test::WriteBytes(path, bytes);
}

// The same bytes in a new file put in its place.
void ReplaceByACopy(const std::string& path) {
    test::WriteBytes(path + ".new", test::ReadBytes(path));
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

const Change Changes[] = {
    {"FirstRowLonger", 0, AppendAText},
    {"LaterRowLonger", 2, AppendAText},
    {"FirstRowReplacedByACopy", 0, ReplaceByACopy},
};

class StreamedChangeTest : public ::testing::TestWithParam<Change> {};

TEST_P(StreamedChangeTest, AProjectChangedBetweenTheWalksStopsTheRun) {
    const Change& change = GetParam();
    test::TempDir dir;
    RowTable rows = Demo(90);
    for (auto& row : rows.rows) {
        const std::string copy = dir.Path(row[0].substr(row[0].rfind('/') + 1));
        test::WriteBytes(copy, test::ReadBytes(row[0]));
        row[0] = copy;
    }
    const std::string target = dir.Path("panel.zbd");
    test::WriteBytes(target, FormerBytes);
    const auto before = Sorted(dir.Entries());

    StreamedCombine streamed(target);
    std::size_t calls = 0;
    const std::string error = test::ErrorOf([&] {
        streamed.Run(rows, {}, false, {}, [&](std::size_t index) {
            if (index == 0)
                change.Make(rows.rows[change.Row][0]);
            ++calls;
        });
    });
    EXPECT_GT(calls, 0u);
    EXPECT_EQ(error, "The project \"" + rows.rows[change.Row][0] +
                         "\" changed while the panel was written");
    EXPECT_EQ(test::ReadBytes(target), FormerBytes);
    EXPECT_EQ(Sorted(dir.Entries()), before);
}

INSTANTIATE_TEST_SUITE_P(Changes, StreamedChangeTest, ::testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.Name); });

// The same bytes, one changed: the size and, once the times are put back, the stamp of a
// filesystem with whole seconds stay as they were.
void EditInPlace(const std::string& path) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::string bytes = test::ReadBytes(path);
    const std::size_t digit = bytes.find_first_of("0123456789", bytes.find("[nets]"));
    ASSERT_NE(digit, std::string::npos);
    bytes[digit] = bytes[digit] == '9' ? '8' : '9';
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

// Stamps as a filesystem of whole seconds keeps them, for as long as it lives.
// Stamps that show no edit, as on a file system whose times are coarse, the edit within one tick.
// The tick is longer than any run (2^62 ns, past 2100): of whole seconds, a test that crossed a
// second between its read and its edit had its ctime tell, now and then, under load.
class BlindStamps {
  public:
    BlindStamps() { SetStampResolutionForTests(std::int64_t{1} << 62); }
    ~BlindStamps() { SetStampResolutionForTests(1); }
    BlindStamps(const BlindStamps&) = delete;
    BlindStamps& operator=(const BlindStamps&) = delete;
};

// A same-size edit that no stamp shows, between the walks or between the second walk's stat and
// its read: only the bytes tell, and the run stops. Two projects in turn, so that the second
// walk reads each again.
struct HiddenEdit {
    const char* Name;
    bool DuringTheRead;  // else before the second walk's first copy
};

void PrintTo(const HiddenEdit& edit, std::ostream* out) {
    *out << edit.Name;
}

class StreamedHiddenEditTest : public ::testing::TestWithParam<HiddenEdit> {};

TEST_P(StreamedHiddenEditTest, StopsTheRun) {
    const BlindStamps blind;
    test::TempDir dir;
    RowTable rows;
    for (const char* name : {"led-blinker.zbd", "usb-power.zbd", "led-blinker.zbd"}) {
        const std::string copy = dir.Path(name);
        test::WriteBytes(copy, test::ReadBytes(Examples + "/" + name));
        rows.rows.push_back({copy, "90", "1"});
    }
    const std::string edited = rows.rows[0][0];
    const std::string target = dir.Path("panel.zbd");
    test::WriteBytes(target, FormerBytes);

    StreamedCombine streamed(target);
    streamed.KeepSmallFiles(0);
    bool secondWalk = false;
    bool done = false;
    SetReadHookForTests([&](const std::string& path) {
        if (GetParam().DuringTheRead && secondWalk && !done && path == edited) {
            EditInPlace(path);
            done = true;
        }
    });
    const std::string error = test::ErrorOf([&] {
        streamed.Run(rows, {}, false, {}, [&](std::size_t index) {
            secondWalk = true;
            if (!GetParam().DuringTheRead && index == 0 && !done) {
                EditInPlace(edited);
                done = true;
            }
        });
    });
    SetReadHookForTests({});
    EXPECT_TRUE(done);
    EXPECT_EQ(error, "The project \"" + edited + "\" changed while the panel was written");
    EXPECT_EQ(test::ReadBytes(target), FormerBytes);
}

const HiddenEdit HiddenEdits[] = {{"BetweenTheWalks", false}, {"BetweenStatAndRead", true}};
INSTANTIATE_TEST_SUITE_P(Edits, StreamedHiddenEditTest, ::testing::ValuesIn(HiddenEdits),
                         [](const auto& info) { return std::string(info.param.Name); });

// Kept from the first walk, a small project edited unseen between the walks is not read again:
// the panel is the one of the bytes first read, never part old, part new.
TEST(StreamedKeptFilesTest, AHiddenEditOfAKeptProjectLeavesThePanelWhole) {
    const BlindStamps blind;
    test::TempDir dir;
    RowTable rows;
    for (const char* name : {"led-blinker.zbd", "usb-power.zbd", "led-blinker.zbd"}) {
        const std::string copy = dir.Path(name);
        test::WriteBytes(copy, test::ReadBytes(Examples + "/" + name));
        rows.rows.push_back({copy, "90", "1"});
    }
    const std::string expected = InMemory(rows, {}, false);
    const std::string target = dir.Path("panel.zbd");
    StreamedCombine streamed(target);
    streamed.KeepSmallFiles(std::size_t{64} << 20);
    ASSERT_TRUE(streamed
                    .Run(rows, {}, false, {},
                         [&](std::size_t index) {
                             if (index == 0)
                                 EditInPlace(rows.rows[0][0]);
                         })
                    .AllFit());
    streamed.Commit();
    EXPECT_EQ(test::ReadBytes(target), expected);
}

// Sections cut by a header between every two lines, copies that replay the first one's
// recordings: each span meets its own recording.
TEST(StreamedCombineSpansTest, ManyRepeatedHeadersMergeAsInMemory) {
    test::TempDir dir;
    std::string bytes = test::ReadBytes(Examples + "/sensor-breakout.zbd");
    std::string repeated;
    std::string header;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end - start + 1);
        start = end + 1;
        if (line.starts_with("["))
            header = line;
        repeated += line;
        if ((header.starts_with("[nets]") || header.starts_with("[texts]") ||
             header.starts_with("[parts]") || header.starts_with("[footprints]")) &&
            !line.starts_with("["))
            repeated += header;
    }
    const std::string project = dir.Path("repeated.zbd");
    test::WriteBytes(project, repeated);
    RowTable rows;
    rows.rows = {
        {project, "90", "3"}, {Examples + "/led-blinker.zbd", "0", "1"}, {project, "0", "2"}};
    for (const bool outlines : {false, true})
        EXPECT_EQ(IntoFile(rows, {}, outlines), InMemory(rows, {}, outlines)) << outlines;
}

}  // namespace
}  // namespace zb
