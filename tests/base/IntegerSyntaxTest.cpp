/*
 * Tests integer reading with TryStrToInt and StrToInt against a table of texts, and also tests
 * IntToStr, FailureReportText and the texts and codes of the error types. Each table case runs as
 * its own parameterized test, named after its text by NameOf. A case with a value must read as
 * that value through both functions. A case without one must give nullopt and make StrToInt throw
 * a ConversionError whose message quotes the text.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"

namespace zb {
namespace {

// A nullopt value marks text that must not read as an integer.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// Makes gtest show a failing case as its quoted text.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

// The text spelt out in letters and digits, which is all a test name may hold: "-$10" gives
// "Minus_Dollar_10".
std::string NameOf(const IntegerCase& c) {
    // Worked through for "-$10": '-' on an empty name adds "Minus_", '$' after '_' adds "Dollar_",
    // and the digits follow, giving "Minus_Dollar_10". gtest rejects duplicate test names, so
    // distinct cases must spell out differently; "x1f" and "X1F" differ by case.
    std::string name;
    for (const char* p = c.text; *p; ++p) {
        const char ch = *p;
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += ch;
            continue;
        }
        const char* word = ch == ' '    ? "Blank"
                           : ch == '-'  ? "Minus"
                           : ch == '+'  ? "Plus"
                           : ch == '$'  ? "Dollar"
                           : ch == '.'  ? "Dot"
                           : ch == ','  ? "Comma"
                           : ch == '\t' ? "Tab"
                                        : "Other";
        name += std::string(name.empty() || name.back() == '_' ? "" : "_") + word + "_";
    }
    // The empty text would give an empty name, which a test name cannot be.
    if (name.empty())
        return "Empty";
    // Drops the underscore a trailing symbol leaves, so "12 " gives "12_Blank".
    if (name.back() == '_')
        name.pop_back();
    return name;
}

class IntegerSyntaxTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerSyntaxTest, ReadsTheOneSyntax) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.value) << "'" << c.text << "'";
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        try {
            StrToInt(c.text);
            FAIL() << "no error for '" << c.text << "'";
        } catch (const ConversionError& e) {
            // The message has no closing period; FailureReportText adds it when the error is
            // reported.
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + c.text + "' is not a valid integer value");
        }
    }
}

// Leading blanks are accepted, but trailing blanks and tabs are not. Hex is accepted after '$',
// 'x' or "0x" and reads as a 32-bit pattern, so "$FFFFFFFF" is -1 and "$80000000" is the minimum.
// Nine hex digits, or decimals past the 32-bit range, are rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerSyntaxTest,
    ::testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"-0", 0}, IntegerCase{"42", 42}, IntegerCase{"+42", 42},
        IntegerCase{"-42", -42}, IntegerCase{"007", 7}, IntegerCase{"   12", 12},
        IntegerCase{"  -12", -12}, IntegerCase{"2147483647", 2147483647},
        IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"000000000000000000000012", 12},
        IntegerCase{"$10", 16}, IntegerCase{"x1f", 31}, IntegerCase{"X1F", 31},
        IntegerCase{"0x10", 16}, IntegerCase{"0XaB", 171}, IntegerCase{"-$10", -16},
        IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$80000000", -2147483647 - 1},
        IntegerCase{"  $7fffffff", 2147483647},
        // Not integers:
        IntegerCase{"", std::nullopt}, IntegerCase{" ", std::nullopt},
        IntegerCase{"-", std::nullopt}, IntegerCase{"+", std::nullopt},
        IntegerCase{"12 ", std::nullopt}, IntegerCase{"1.5", std::nullopt},
        IntegerCase{"1,5", std::nullopt}, IntegerCase{"\t5", std::nullopt},
        IntegerCase{"--5", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"0x", std::nullopt}, IntegerCase{"$G", std::nullopt},
        IntegerCase{"$100000000", std::nullopt}, IntegerCase{"2147483648", std::nullopt},
        IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"99999999999999999999", std::nullopt},
        IntegerCase{"5-", std::nullopt}, IntegerCase{"1e3", std::nullopt}),
    [](const auto& info) { return NameOf(info.param); });

// IntToStr takes 64-bit values, down to INT64_MIN, whose magnitude has no positive counterpart.
TEST(IntToStrTest, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(2540000000LL), "2540000000");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

// A period is added only when the last character's code is above '.': digits, '/', letters and a
// high byte such as 0xE9. Space, quote, apostrophe, ')', '-' and '.' itself are all at or below
// it, so they get none, and empty text stays empty.
TEST(FailureReportTextTest, AddsAPeriodOnlyAfterCharactersAbovePeriod) {
    const std::pair<std::string, std::string> cases[] = {
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"ends in a digit 5", "ends in a digit 5."},
        {"ends in a slash/", "ends in a slash/."},
        {"already.", "already."},
        {"a space ", "a space "},
        {"quoted \"x\"", "quoted \"x\""},
        {"apostrophe'", "apostrophe'"},
        {"parenthesis (3)", "parenthesis (3)"},
        {"minus-", "minus-"},
        {"", ""},
        {"high byte \xE9", "high byte \xE9."},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(FailureReportText(message), shown);
}

TEST(ErrorMessagesTest, CarryTheSystemTexts) {
    EXPECT_STREQ(ListIndexError(-2).what(), "List index out of bounds (-2)");
    EXPECT_STREQ(InOutError(InOutError::FileNotFound).what(), "File not found");
    EXPECT_STREQ(InOutError(InOutError::InvalidFilename).what(), "Invalid filename");
    EXPECT_STREQ(InOutError(InOutError::TooManyOpenFiles).what(), "Too many open files");
    EXPECT_STREQ(InOutError(InOutError::AccessDenied).what(), "File access denied");
    EXPECT_STREQ(InOutError(InOutError::ReadBeyondEnd).what(), "Read beyond end of file");
    EXPECT_STREQ(InOutError(InOutError::DiskFull).what(), "Disk full");
    EXPECT_STREQ(InOutError(InOutError::InvalidNumericInput).what(), "Invalid numeric input");
    // An errno with no text of its own is reported as "I/O error" followed by its number.
    EXPECT_EQ(std::string(InOutError::FromErrno(EIO, InOutError::Operation::Writing).what()),
              "I/O error " + std::to_string(EIO));
    EXPECT_STREQ(CoordinateRangeError(2147483648LL).what(),
                 "Coordinate 2147483648 is outside the 32-bit range of project files");
}

// The same errno can mean different things by operation: ENOENT is FileNotFound when reading but
// InvalidFilename when creating. Codes that are not mapped, such as EIO, pass through unchanged as
// the code.
TEST(ErrorMessagesTest, MapOperatingSystemCodesByOperation) {
    using Op = InOutError::Operation;
    EXPECT_EQ(InOutError::FromErrno(ENOENT, Op::Reading).Code(), InOutError::FileNotFound);
    EXPECT_EQ(InOutError::FromErrno(ENOENT, Op::Creating).Code(), InOutError::InvalidFilename);
    EXPECT_EQ(InOutError::FromErrno(ENAMETOOLONG, Op::Creating).Code(),
              InOutError::InvalidFilename);
    EXPECT_EQ(InOutError::FromErrno(EMFILE, Op::Reading).Code(), InOutError::TooManyOpenFiles);
    EXPECT_EQ(InOutError::FromErrno(EACCES, Op::Creating).Code(), InOutError::AccessDenied);
    EXPECT_EQ(InOutError::FromErrno(EISDIR, Op::Creating).Code(), InOutError::AccessDenied);
    EXPECT_EQ(InOutError::FromErrno(ENOSPC, Op::Writing).Code(), InOutError::DiskFull);
    EXPECT_EQ(InOutError::FromErrno(EIO, Op::Writing).Code(), EIO);
    EXPECT_STREQ(InOutError::FromErrno(EXDEV, Op::Writing).what(),
                 ("I/O error " + std::to_string(EXDEV)).c_str());
}

}  // namespace
}  // namespace zb
