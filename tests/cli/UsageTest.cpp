// The usage text is the manual page: every option in it, its defaults the parser's own.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/Usage.h"

namespace zb::cli {
namespace {

// The synopsis is the text up to the first blank line. Each option must appear there in brackets,
// either alone as "[--plan]" or followed by an argument as "[--vgap ". In the option list, its
// entry is a line that starts with two spaces, the option and a space.
TEST(UsageTest, NamesEveryOptionInTheSynopsisAndTheList) {
    const std::string usage = UsageText();
    for (const char* name : {"--vgap",      "--hgap",        "--max-height",    "-o",
                             "--save-job",  "--plan",        "--svg",           "--outlines",
                             "--pack",      "--panel",       "--margin",        "--allow-turns",
                             "--fill",      "--fab",         "--frame",         "--frame-width",
                             "--tab-width", "--mouse-bites", "--tooling-holes", "--fiducials",
                             "--label",     "--threads"}) {
        const std::string synopsis = usage.substr(0, usage.find("\n\n"));
        EXPECT_TRUE(synopsis.find("[" + std::string(name) + "]") != std::string::npos ||
                    synopsis.find("[" + std::string(name) + " ") != std::string::npos)
            << name;
        EXPECT_NE(usage.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    }
    // --help and --version are looked for in the list only, not in the synopsis.
    for (const char* name : {"--help", "--version"})
        EXPECT_NE(usage.find("\n  " + std::string(name) + " "), std::string::npos) << name;
}

// Every line of the usage text, split at newlines, must be at most 80 characters long.
TEST(UsageTest, FitsATerminal) {
    std::istringstream in(UsageText());
    for (std::string line; std::getline(in, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

// A default the usage names, given on the command line, makes the settings of no option.
struct DefaultCase {
    const char* Option;
    const char* Text;
};

class UsageDefaultTest : public ::testing::TestWithParam<DefaultCase> {};

// The option's entry runs from its list line up to the next line that starts with two spaces and a
// dash; for the last entry, find gives npos and substr takes the rest. The entry must name the
// default, and parsing with that value written out must equal parsing without it. Both must also
// equal a default-constructed FabSettings, so the usage, the parser and the settings type agree.
TEST_P(UsageDefaultTest, IsTheParsersDefault) {
    const DefaultCase& c = GetParam();
    const std::string usage = UsageText();
    const std::size_t start = usage.find("\n  " + std::string(c.Option) + " ");
    ASSERT_NE(start, std::string::npos);
    const std::string lines = usage.substr(start, usage.find("\n  -", start + 1) - start);
    EXPECT_NE(lines.find(std::string("(default ") + c.Text + ")"), std::string::npos) << lines;
    // --fab is given in both parses because the assertion below needs the Fab settings present in
    // each.
    const Options given = ParseOptions({"--fab", c.Option, c.Text, "--plan", "b.zbd"});
    const Options byDefault = ParseOptions({"--fab", "--plan", "b.zbd"});
    ASSERT_TRUE(given.Fab && byDefault.Fab);
    EXPECT_TRUE(*given.Fab == *byDefault.Fab);
    EXPECT_TRUE(*byDefault.Fab == FabSettings{});
}

const DefaultCase DefaultCases[] = {
    {"--frame", "full"},           {"--frame-width", "5mm"},
    {"--tab-width", "5mm"},        {"--mouse-bites", "24mil@1mm"},
    {"--tooling-holes", "79mil"},  {"--fiducials", "1mm@2mm"},
    {"--tooling-offset", "1.5mm"}, {"--fiducial-offset", "3mm"},
};

// The test names are the option without its dashes, e.g. "--frame-width" becomes "framewidth",
// since gtest accepts only letters, digits and underscores in a name.
INSTANTIATE_TEST_SUITE_P(Options, UsageDefaultTest, ::testing::ValuesIn(DefaultCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Option))
                                 if (c != '-')
                                     name += c;
                             return name;
                         });

}  // namespace
}  // namespace zb::cli
