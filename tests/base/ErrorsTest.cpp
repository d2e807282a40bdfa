// Where an error was found, as the failure report shows it, and paths as messages quote them.

#include <gtest/gtest.h>

#include <string>

#include "base/Errors.h"

namespace zb {
namespace {

using namespace std::string_literals;

TEST(ErrorPlaceTest, ReportShowsTheFileAndLineBeforeTheMessage) {
    ConversionError inLine("oops");
    inLine.PlaceAtIndex(12);  // the innermost reader knows the line...
    inLine.PlaceAtIndex(3);   // ...and no outer one changes it
    inLine.PlaceIn("b.zbd");
    inLine.PlaceIn("other.zbd", 9);
    EXPECT_EQ(PlacedReportText(inLine), "b.zbd:13: 'oops' is not a valid integer value.");
    EXPECT_STREQ(inLine.what(), "'oops' is not a valid integer value");

    ListIndexError whole(1);
    whole.PlaceIn("notes.txt");
    EXPECT_EQ(PlacedReportText(whole), "notes.txt: List index out of bounds (1)");

    ConversionError cell("");
    cell.PlaceIn("job.zbq", 3);
    EXPECT_EQ(PlacedReportText(cell), "job.zbq:3: '' is not a valid integer value.");

    EXPECT_EQ(PlacedReportText(ConversionError("x")), "'x' is not a valid integer value.");
    EXPECT_EQ(PlacedReportText(std::runtime_error("plain")), "plain.");
}

// Errors that are not of a file's content (the disk, a file that cannot be opened, a change
// mid-run) take no place: the file is not at fault, or the message names it already.
TEST(ErrorPlaceTest, OnlyErrorsOfContentTakeAPlace) {
    InOutError disk(InOutError::DiskFull);
    disk.PlaceIn("b.zbd", 4);
    EXPECT_EQ(PlacedReportText(disk), "Disk full.");
    ProjectError changed("The project \"b.zbd\" changed while the panel was written");
    changed.PlaceIn("b.zbd");
    EXPECT_EQ(PlacedReportText(changed),
              "The project \"b.zbd\" changed while the panel was written.");
    ProjectError range = CoordinateRangeError(2147483648LL);
    range.PlaceAtIndex(0);
    range.PlaceIn("b.zbd");
    EXPECT_EQ(PlacedReportText(range),
              "b.zbd:1: Coordinate 2147483648 is outside the 32-bit range of project files.");
}

TEST(ErrorPlaceTest, InFilePlacesWhatItsCallRaises) {
    try {
        InFile("p.zbd", [] {
            ListIndexError error(7);
            error.PlaceAtIndex(4);
            throw error;
        });
        ADD_FAILURE() << "nothing raised";
    } catch (const Error& error) {
        EXPECT_EQ(PlacedReportText(error), "p.zbd:5: List index out of bounds (7)");
    }
    EXPECT_EQ(InFile("p.zbd", [] { return 42; }), 42);
}

TEST(PrintedPathTest, ControlCharactersAreEscaped) {
    const struct {
        std::string Path;
        std::string Printed;
    } cases[] = {
        {"/boards/a.zbd", "/boards/a.zbd"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"cr\rlf\nnul\0."s, "cr\\x0dlf\\x0anul\\x00."},
        {"\x7f\x01", "\\x7f\\x01"},
        {"tab\there", "tab\\x09here"},
        {"caf\xc3\xa9 \"q\"", "caf\xc3\xa9 \"q\""},  // other bytes as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintedPath(c.Path), c.Printed);
}

TEST(PrintedPathTest, LongPathsAreCutInTheMiddle) {
    EXPECT_EQ(PrintedPath(std::string(323, 'x')), std::string(323, 'x'));  // not cut yet

    const std::string longPath = "/" + std::string(8 << 20, 'd') + "/board.zbd";
    const std::string printed = PrintedPath(longPath);
    EXPECT_LE(printed.size(), 400u);
    EXPECT_TRUE(printed.starts_with("/ddd")) << printed;
    EXPECT_TRUE(printed.ends_with("ddd/board.zbd")) << printed;
    EXPECT_NE(printed.find("d...d"), std::string::npos) << printed;

    // Never inside a character of several bytes, and escapes stay whole.
    const std::string accents = [] {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "\xc3\xa9";
        return text;
    }();
    const std::string cut = PrintedPath(accents);
    const std::size_t dots = cut.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(dots % 2, 0u);
    EXPECT_EQ((cut.size() - dots - 3) % 2, 0u);
    EXPECT_EQ(static_cast<unsigned char>(cut[dots + 3]), 0xc3u);
    EXPECT_LE(PrintedPath(std::string(1000, '\n')).size(), 4 * 400u);
}

}  // namespace
}  // namespace zb
