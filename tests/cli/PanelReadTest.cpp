// Panels of the examples, in every mode of the command line, read as the layout program reads
// them: keywords, quoted strings, the counts that lines declare, footprints and parts named,
// merge groups and outline numbers in range. A panel combined again reads so too.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectReadCheck.h"
#include "RunTool.h"

namespace zb::test {
namespace {

struct PanelMode {
    const char* Name;
    const char* Job;  // of examples/
    std::vector<std::string> Options;
};

void PrintTo(const PanelMode& mode, std::ostream* out) {
    *out << mode.Name;
}

const PanelMode PanelModes[] = {
    {"OlderColumns", "demo.zbq", {"--max-height", "2300"}},
    {"OlderOutlines", "demo.zbq", {"--outlines"}},
    {"OlderPacked", "demo.zbq", {"--pack", "--allow-turns", "--outlines"}},
    {"OlderFilled", "demo.zbq", {"--panel", "150x120mm", "--allow-turns", "--fill"}},
    {"NewerColumns", "newer.zbq", {"--max-height", "3000"}},
    {"NewerOutlines", "newer.zbq", {"--outlines"}},
    {"NewerPacked", "newer.zbq", {"--pack", "--allow-turns", "--outlines", "--threads", "2"}},
    {"NewerFilled", "newer.zbq", {"--panel", "200x160mm", "--allow-turns", "--fill"}},
};

// The faults of a panel, less the one of a panel whose boards' outlines are not kept: its board
// section is the two lines "" and "outline: 0" that panels have always had, which name no
// outline index.
std::vector<ReadFault> PanelFaults(const std::string& panel) {
    std::vector<ReadFault> faults = CheckProjectRead(panel);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < panel.size();) {
        const std::size_t end = panel.find("\r\n", at);
        lines.push_back(panel.substr(at, end - at));
        at = end + 2;
    }
    std::erase_if(faults, [&](const ReadFault& fault) {
        return fault.Line >= 1 && fault.Line <= lines.size() &&
               lines[fault.Line - 1] == "outline: 0";
    });
    return faults;
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// What the reading check cannot see: each copy's merge numbers name groups of that copy (whose
// names carry its prefix), and each text has its angle and mirror where a text has them.
std::string CopyFaults(const std::string& panel) {
    std::vector<std::string> groups;  // their names, quotes included
    std::istringstream in(panel);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (line.starts_with("  merge: \""))
            groups.push_back(Tokens(line)[1]);
    }
    std::string faults;
    std::string owner;  // the prefix of the part or net that the lines belong to
    const auto group = [&](const std::string& line, const std::string& number) {
        const long index = std::stol(number);
        if (index >= 0 && (index >= static_cast<long>(groups.size()) ||
                           !groups[static_cast<std::size_t>(index)].starts_with("\"" + owner)))
            faults += "group of another copy: " + line + "\n";
    };
    for (const std::string& line : lines) {
        const std::vector<std::string> t = Tokens(line);
        if (t.empty())
            continue;
        if ((t[0] == "part:" || t[0] == "net:") && t.size() > 1) {
            const std::string name = t[1].substr(t[1].starts_with('"') ? 1 : 0);
            owner = name.substr(0, name.find('_') + 1);
        }
        if (t[0] == "merge:" && t.size() == 2 && !t[1].starts_with('"'))
            group(line, t[1]);
        if ((t[0] == "connect:" || t[0] == "area:") && t.size() > 6)
            group(line, t[6]);
        if (t[0] == "text:") {
            std::size_t at = 1;
            while (at < t.size() && t[at].find('"', at == 1 ? 1 : 0) == std::string::npos)
                ++at;
            const bool fields = at + 5 < t.size();
            const long angle = fields ? std::stol(t[at + 4]) : -1;
            const long mirror = fields ? std::stol(t[at + 5]) : -1;
            if (angle < 0 || angle >= 360 || (mirror != 0 && mirror != 1))
                faults += "text fields out of place: " + line + "\n";
        }
    }
    return faults;
}

class PanelReadTest : public ::testing::TestWithParam<PanelMode> {};

TEST_P(PanelReadTest, ThePanelReadsWithoutAFault) {
    const PanelMode& mode = GetParam();
    const FixtureFolder dir;
    std::vector<std::string> args = mode.Options;
    args.insert(args.end(),
                {"-o", "panel.zbd", std::string(ZB_SOURCE_DIR) + "/examples/" + mode.Job});
    const ToolResult run = RunTool(args, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string panel = ReadFile(dir / "panel.zbd");
    EXPECT_EQ(FaultText(PanelFaults(panel)), "");
    EXPECT_EQ(CopyFaults(panel), "");

    // Kept outlines make a panel that can be combined again, and that one reads so too.
    if (std::find(args.begin(), args.end(), "--outlines") == args.end())
        return;
    const ToolResult again =
        RunTool({"--outlines", "-o", "again.zbd", "panel.zbd", "panel.zbd"}, dir.Path());
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(FaultText(CheckProjectRead(ReadFile(dir / "again.zbd"))), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelReadTest, ::testing::ValuesIn(PanelModes),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb::test
