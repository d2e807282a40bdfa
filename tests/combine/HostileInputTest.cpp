// Inputs that no well-behaved program writes: huge lines and files, long jobs, bytes outside
// ASCII, absurd rotations. Each must give the system's behaviour, in time linear in its size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Fixtures.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "format/ZBDFunctions.h"
#include "job/GridFunctions.h"
#include "job/JobList.h"

namespace zb {
namespace {

using namespace std::string_literals;

using test::ErrorOf;

TJobList JobOf(const std::string& path, const std::string& rotation, const std::string& count) {
    TJobList job;
    job.SetRow(0, TJobRow{{path, rotation, count}});
    return job;
}

TCombinedProject Combine(const TJobList& job) {
    TCombinedProject project;
    EXPECT_TRUE(CombineJob(job, 100, 100, 0, project));
    return project;
}

// The sample project with its one text line replaced.
std::vector<std::string> WithTextLine(const std::string& line) {
    std::vector<std::string> lines = test::SampleProjectLines();
    for (std::string& l : lines)
        if (l.starts_with("text: "))
            l = line;
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out.write(line.data(), static_cast<std::streamsize>(line.size())) << "\r\n";
    ASSERT_TRUE(out.good());
}

TEST(HostileProjectTest, EmptyOrCutShortFilesGiveTheListIndexError) {
    test::TempDir dir;
    const char* const Nul =
        "A NUL byte, which no project holds; the file is damaged or not a project";
    const struct {
        std::string Bytes;
        const char* Rotation;
        const char* Message;
    } cases[] = {
        {"", "0", "List index out of bounds (1)"},
        {"", "90", "List index out of bounds (0)"},
        // No project holds a NUL: one is refused before anything of the file is used.
        {"\0[board]\r\n  corner: 1 0 0 0 0\r\n[solder_mask_cutouts]\r\n"s, "0", Nul},
        {"\xff\xfe[\0[board]\r\n"s, "0", Nul},
        {"\xff\xfe[\0[board]\r\n"s, "90", Nul},
        // An outline corner without its y token.
        {"[options]\r\n[board]\r\n  corner: 1 0\r\n[solder_mask_cutouts]\r\n", "0",
         "List index out of bounds (5)"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Path("hostile.zbd");
        test::WriteBytes(path, c.Bytes);
        TCombinedProject project;
        EXPECT_EQ(ErrorOf([&] { CombineJob(JobOf(path, c.Rotation, "1"), 100, 100, 0, project); }),
                  c.Message)
            << ::testing::PrintToString(c.Bytes);
    }
}

// The lines written as a project file, the line equal to `marker` written by `insert` instead:
// huge inputs go straight to the file.
void WriteWithInsert(const std::string& path, const std::vector<std::string>& lines,
                     const std::string& marker, const std::function<void(std::ostream&)>& insert) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
        if (line == marker)
            insert(out);
        else
            out << line << "\r\n";
    }
    ASSERT_TRUE(out.good());
}

std::string BytesOf(const LineList& list) {
    std::string bytes;
    list.ForEachChunk([&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

// Megabytes of the huge line: 32 keeps the suite quick and already shows any step that is not
// linear in the line; ZB_HUGE_LINE_MB=200 runs the full-size case.
std::size_t HugeLineBytes() {
    const char* megabytes = std::getenv("ZB_HUGE_LINE_MB");
    return (megabytes ? std::strtoull(megabytes, nullptr, 10) : 32) << 20;
}

// One line of tens of megabytes, with a blank every 64 bytes: its tokens are counted and its
// coordinates, at the far end, turned and moved, its other bytes all kept.
TEST(HostileProjectTest, HugeLineIsTurnedAndMovedWhole) {
    test::TempDir dir;
    const std::string small = dir.Path("small.zbd");
    const std::string huge = dir.Path("huge.zbd");
    const std::string tail = "\" 2000000 3000000 7 0 0 1000000 100000";
    WriteLines(small, WithTextLine("text: \"REV A" + tail));
    std::string filler(HugeLineBytes(), '\xb7');
    for (std::size_t i = 63; i < filler.size(); i += 64)
        filler[i] = ' ';
    WriteWithInsert(huge, WithTextLine("@"), "@",
                    [&](std::ostream& out) { out << "text: \"" << filler << tail << "\r\n"; });

    // The texts section is an empty line and the text line.
    const std::vector<std::string> expected = Combine(JobOf(small, "90", "1")).Texts.Lines();
    ASSERT_EQ(expected.size(), 2u);
    const std::string_view expectedTail = std::string_view(expected[1]).substr(12);

    const std::vector<std::string> texts = Combine(JobOf(huge, "90", "1")).Texts.Lines();
    ASSERT_EQ(texts.size(), 2u);
    const std::string_view line = texts[1];
    ASSERT_EQ(line.size(), 7 + filler.size() + expectedTail.size());
    EXPECT_EQ(line.substr(0, 7), "text: \"");
    EXPECT_TRUE(line.substr(7, filler.size()) == filler);
    EXPECT_EQ(line.substr(7 + filler.size()), expectedTail);
}

// A million vertex lines, turned and moved: one pass over them, not one per line.
TEST(HostileProjectTest, MillionLineProjectIsCombinedWhole) {
    test::TempDir dir;
    const std::vector<std::string> lines = test::SampleProjectLines();
    const std::string vertex = "    vtx: 0 10000000 8000000 1 0 0";
    ASSERT_NE(std::find(lines.begin(), lines.end(), vertex), lines.end());
    const std::string path = dir.Path("million.zbd");
    WriteLines(path, lines);
    const std::vector<std::string> once = Combine(JobOf(path, "90", "1")).nets.Lines();

    constexpr std::size_t Copies = 1'000'000;
    WriteWithInsert(path, lines, vertex, [&](std::ostream& out) {
        for (std::size_t i = 0; i < Copies; ++i)
            out << vertex << "\r\n";
    });
    std::string expected;
    for (const std::string& line : once) {
        const std::size_t copies = line.starts_with("    vtx: 0 ") ? Copies : 1;
        for (std::size_t i = 0; i < copies; ++i)
            expected.append(line).append("\r\n");
    }
    const TCombinedProject project = Combine(JobOf(path, "90", "1"));
    EXPECT_EQ(project.nets.Count(), once.size() + Copies - 1);
    EXPECT_TRUE(BytesOf(project.nets) == expected);
}

// Bytes 0x80 to 0xFF are characters like any other: never a blank, never a separator, never
// part of a number, and written back unchanged. A path of such bytes survives the job file.
TEST(HighBytesTest, PathsOfAnyBytesSurviveTheJobFileAndTheRun) {
    test::TempDir dir;
    const std::string path = dir.Path("\xff\xfe \x80,\xc3\x28\xa0.zbd");
    test::WriteBytes(path, test::CrLf(test::SampleProjectLines()));
    TJobList job;
    AddProjectFiles(job, {path}, {});
    SaveGridToFile(job, dir.Path("job.zbq"));
    TJobList loaded;
    LoadGridFromFile(loaded, dir.Path("job.zbq"));
    ASSERT_EQ(loaded.RowCount(), 1u);
    EXPECT_EQ(loaded.Cell(0, 0), path);
    EXPECT_EQ(Combine(loaded).Footprints.Lines()[1], "name: \"A_DIP8\"");

    unlink(path.c_str());
    TCombinedProject project;
    EXPECT_EQ(ErrorOf([&] { CombineJob(loaded, 100, 100, 0, project); }),
              "Cannot open file \"" + path + "\". No such file or directory");
}

TEST(HighBytesTest, NamesAndTextsKeepTheirBytesAndTakeThePrefix) {
    test::TempDir dir;
    std::vector<std::string> lines = test::SampleProjectLines();
    auto replace = [&](const std::string& from, const std::string& to) {
        *std::find(lines.begin(), lines.end(), from) = to;
    };
    replace("name: \"DIP8\"", "name: \"\xff\xa0\x85\"");
    replace("part: U1", "part: \xc3\x28");
    replace("  shape: \"DIP8\"", "  shape: \"\xff\xa0\x85\"");
    replace("net: \"GND\" 0 0 0 0", "net: \"\x80\" 0 0 0 0");
    replace("  pin: 1 U1.1 0 0 0", "  pin: 1 \xc3\x28.1 0 0 0");
    replace("text: \"REV A\" 2000000 3000000 7 0 0 1000000 100000",
            "text: \"\xa0\xb7\xa0\" 2000000 3000000 7 0 0 1000000 100000");
    const std::string path = dir.Path("bytes.zbd");
    WriteLines(path, lines);
    const TCombinedProject project = Combine(JobOf(path, "0", "1"));

    auto contains = [](const LineList& list, const std::string& line) {
        const std::vector<std::string> all = list.Lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    EXPECT_TRUE(contains(project.Footprints, "name: \"A_\xff\xa0\x85\""));
    EXPECT_TRUE(contains(project.Parts, "part: A_\xc3\x28"));
    EXPECT_TRUE(contains(project.Parts, "  shape: \"A_\xff\xa0\x85\""));
    EXPECT_TRUE(contains(project.nets, "net: \"A_\x80\" 0 0 0 0"));
    EXPECT_TRUE(contains(project.nets, "  pin: 1 A_\xc3\x28.1 0 0 0"));
    // The board's corner (1000000, 2000000) goes to the origin.
    EXPECT_TRUE(
        contains(project.Texts, "text: \"\xa0\xb7\xa0\" 1000000 1000000 7 0 0 1000000 100000"));

    // A line of no-break spaces is not blank: the texts section takes it for a text line.
    lines.insert(std::find(lines.begin(), lines.end(), "[end]"), "\xa0\xa0");
    WriteLines(path, lines);
    TCombinedProject failed;
    EXPECT_EQ(ErrorOf([&] { CombineJob(JobOf(path, "0", "1"), 100, 100, 0, failed); }),
              "List index out of bounds (-6)");
}

TEST(HighBytesTest, CellsAndNumbersTakeNoHighByteForABlankOrADigit) {
    TJobList job;
    SetRowLine(job, 0, "\xa0path\x85,\xff\xfe \x80");
    EXPECT_EQ(job.Cell(0, 0), "\xa0path\x85");
    EXPECT_EQ(job.Cell(1, 0), "\xff\xfe");
    EXPECT_EQ(job.Cell(2, 0), "\x80");
    EXPECT_EQ(GetRowLine(job, 0), "\xa0path\x85,\xff\xfe,\x80");

    // Digits of other scripts in UTF-8 (Arabic-Indic one, fullwidth nine) and Latin-1 (superscript
    // two), a no-break space before or after a digit, and invalid UTF-8.
    for (const std::string text : {"\xd9\xa1", "\xef\xbc\x99", "\xb2",
                                   "\xa0"
                                   "1",
                                   "1\xa0", "\xc3", "-\xff", "$\xe0"}) {
        EXPECT_EQ(TryStrToInt(text), std::nullopt) << ::testing::PrintToString(text);
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), "'" + text + "' is not a valid integer value");
    }
    TCombinedProject project;
    EXPECT_EQ(
        ErrorOf([&] { CombineJob(JobOf("none.zbd", "0", "\xef\xbc\x91"), 100, 100, 0, project); }),
        "'\xef\xbc\x91' is not a valid integer value");
}

// 100 000 rows load, save byte for byte as they were, and a run over them (all with count 0, so
// no file is read) completes.
TEST(LongJobTest, HundredThousandRowsLoadSaveAndRun) {
    test::TempDir dir;
    std::string bytes;
    constexpr std::size_t Rows = 100'000;
    for (std::size_t i = 0; i < Rows; ++i)
        bytes += (i % 2 ? "\"" + dir.Path("board ") : dir.Path("board")) + std::to_string(i) +
                 (i % 2 ? ".zbd\"" : ".zbd") + ",90,0\r\n";
    test::WriteBytes(dir.Path("long.zbq"), bytes);
    TJobList job;
    LoadGridFromFile(job, dir.Path("long.zbq"));
    ASSERT_EQ(job.RowCount(), Rows);
    EXPECT_EQ(job.Cell(0, 0), dir.Path("board0.zbd"));
    EXPECT_EQ(job.Cell(0, Rows - 1), dir.Path("board 99999.zbd"));
    SaveGridToFile(job, dir.Path("again.zbq"));
    EXPECT_TRUE(test::ReadBytes(dir.Path("again.zbq")) == bytes);
    TCombinedProject project;
    EXPECT_TRUE(CombineJob(job, 100, 100, 0, project));
    EXPECT_TRUE(project.Footprints.Empty());
}

}  // namespace
}  // namespace zb
