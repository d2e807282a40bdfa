/*
 * Tests the conversion between one text line and the three cells of a job row: SetRowLine splits a
 * line into path, rotation and count, and GetRowLine writes a row back as a line. The first suite
 * pairs lines with the cells they must give, covering separation by blanks and commas, quoting
 * with doubled quotes, unterminated quotes, extra fields and NUL. The round trip writes cells to a
 * line, compares the line with the expected text, then reads it back into the same row.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "JobTestSupport.h"
#include "job/GridFunctions.h"

namespace zb {
namespace {

using test::Cells;
using namespace std::string_literals;

struct LineCase {
    std::string line;
    Cells cells;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << test::Shown(c.line);
}

class SetRowLineCase : public testing::TestWithParam<LineCase> {};

TEST_P(SetRowLineCase, GivesTheCells) {
    TJobList job;
    job.SetRow(0, TJobRow{{"old", "90", "5"}});  // every cell is set afresh
    SetRowLine(job, 0, GetParam().line);
    EXPECT_EQ(test::RowsOf(job)[0], GetParam().cells);
}

// Tab, 0x01 and 0x1F count as blanks just as a space does. An unquoted path with a space therefore
// splits in two: the C:\My Boards line moves the rotation into the third cell and drops the count.
INSTANTIATE_TEST_SUITE_P(
    JobRowLine, SetRowLineCase,
    testing::Values(
        LineCase{"a,90,2", {"a", "90", "2"}},
        // empty fields become single blanks; missing fields stay empty
        LineCase{"", {"", "", ""}}, LineCase{" \t\x01 ", {"", "", ""}},
        LineCase{",,", {" ", " ", " "}}, LineCase{"a", {"a", "", ""}},
        LineCase{",a", {" ", "a", ""}}, LineCase{"a,,c", {"a", " ", "c"}},
        LineCase{"a, ,c", {"a", " ", "c"}}, LineCase{"\"\",0,1", {" ", "0", "1"}},
        // a comma as the last character adds an empty field, one followed by blanks does not
        LineCase{"a,", {"a", " ", ""}}, LineCase{"a, ", {"a", "", ""}},
        LineCase{"\"a\",", {"a", " ", ""}}, LineCase{"a,b,", {"a", "b", " "}},
        // blanks outside quotes separate as commas do
        LineCase{"a b\tc", {"a", "b", "c"}}, LineCase{"  a ,  b\t, c  ", {"a", "b", "c"}},
        LineCase{"a\x1F"
                 "b",
                 {"a", "b", ""}},
        LineCase{"C:\\My Boards\\x.zbd,90,2", {"C:\\My", "Boards\\x.zbd", "90"}},
        LineCase{"a,b,c,d", {"a", "b", "c"}},
        // quoting
        LineCase{"\"C:\\My Boards\\x,y.zbd\",90,2", {"C:\\My Boards\\x,y.zbd", "90", "2"}},
        LineCase{"\"say \"\"hi\"\"\",0,1", {"say \"hi\"", "0", "1"}},
        LineCase{"\" \",0,\" \"", {" ", "0", " "}}, LineCase{"a\"b,0,1", {"a\"b", "0", "1"}},
        LineCase{"\"ab\"cd,0", {"ab", "cd", "0"}},
        // an unterminated quote takes the rest of the line
        LineCase{"\"abc", {"abc", "", ""}}, LineCase{"a,\"b, c", {"a", "b, c", ""}},
        LineCase{"\"ab\"\"", {"ab\"", "", ""}}, LineCase{"a,\"", {"a", " ", ""}},
        // a NUL ends the line; bytes above 0x7F are ordinary characters
        LineCase{"a,0,1\0x,y"s, {"a", "0", "1"}}, LineCase{"\0a,b"s, {"", "", ""}},
        LineCase{"\xE9t\xE9,\x7F,\xA0", {"\xE9t\xE9", "\x7F", "\xA0"}}));

struct CellsCase {
    Cells cells;
    std::string line;
};

void PrintTo(const CellsCase& c, std::ostream* out) {
    *out << test::Shown(c.line);
}

class RowLineRoundTrip : public testing::TestWithParam<CellsCase> {};

TEST_P(RowLineRoundTrip, WritesTheLineAndReadsBackEveryNonEmptyCell) {
    TJobList job;
    job.SetRow(0, TJobRow{GetParam().cells});
    const std::string line = GetRowLine(job, 0);
    EXPECT_EQ(line, GetParam().line);

    // GetRowLine writes an empty cell as an empty field, and reading turns an empty field into a
    // single blank, so each empty cell is expected back as " ". A cell that already was a blank is
    // written quoted and stays a blank.
    Cells expected = GetParam().cells;
    for (std::string& cell : expected) {
        if (cell.empty()) {
            cell = " ";
        }
    }
    SetRowLine(job, 0, line);
    EXPECT_EQ(test::RowsOf(job)[0], expected);
}

// A cell is written in quotes when it holds a blank, a control byte, a comma or a quote, and any
// quotes inside are doubled. Bytes 0x7F and above are written bare, and empty cells are written as
// nothing, so an all-empty row is ",,".
INSTANTIATE_TEST_SUITE_P(
    JobRowLine, RowLineRoundTrip,
    testing::Values(CellsCase{{"", "", ""}, ",,"}, CellsCase{{"a.zbd", "0", "1"}, "a.zbd,0,1"},
                    CellsCase{{"C:\\My Boards\\x.zbd", "90", "2"}, "\"C:\\My Boards\\x.zbd\",90,2"},
                    CellsCase{{"a,b", "", "1"}, "\"a,b\",,1"},
                    CellsCase{{"say \"hi\"", "0", "1"}, "\"say \"\"hi\"\"\",0,1"},
                    CellsCase{{"a\"b", " ", "1"}, "\"a\"\"b\",\" \",1"},
                    CellsCase{{"a\tb", "\x01", "\x20"}, "\"a\tb\",\"\x01\",\" \""},
                    CellsCase{{"\"", "\xE9", "\x7F"}, "\"\"\"\",\xE9,\x7F"},
                    CellsCase{{" lead", "trail ", "\"q\""}, "\" lead\",\"trail \",\"\"\"q\"\"\""}));

}  // namespace
}  // namespace zb
