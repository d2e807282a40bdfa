// A panel of a newer project as the layout program reads it: every copy's texts (of eight and ten
// numbers after their string), text boxes, points, angles and merge-group numbers where that copy
// put them, in columns with turns, with kept outlines, packed with turns, filled, and written as
// it goes on one thread and on two. The expectations come from a reference of this test's own:
// the fields counted from each line's keyword (or from the token that closes a text's string),
// (x, y) turned to (y, -x), angles by 90, groups shifted by two for each copy before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/CopyMerge.h"
#include "combine/StreamedCombine.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

const std::string Fixture = std::string(ZB_TEST_FIXTURES) + "/newer-groups.zbd";
constexpr std::int64_t GroupsPerCopy = 2;  // of the fixture's "[merges]"

// Where a line's fields are, counted from its keyword's token (or from the token that closes the
// string of a text): the first x and how many pairs follow, the angle and the merge group.
struct FieldsOf {
    std::string_view Keyword;
    int X = -1;
    int Pairs = 0;
    int Angle = -1;
    int Group = -1;
    bool AfterString = false;
};

constexpr FieldsOf References[] = {
    {"text:", 1, 1, 4, 9, true},
    {"selection:", 1, 4},
    {"text_line:", 1, 2},
    {"corner:", 2, 1},
    {"vtx:", 2, 1},
    {"pos:", 1, 1, 4},
    {"sm_cutout:", -1, 0, -1, 5},
    {"polyline:", -1, 0, -1, 5},
    {"line:", -1, 0, -1, 5},
    {"connect:", -1, 0, -1, 6},
    {"area:", -1, 0, -1, 6},
    {"merge:", -1, 0, -1, 1},
    {"outline:", -1, 0, -1, 5},
};

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> tokens(1);
    for (const char c : line) {
        if (c == ' ')
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

// The reference of a line and the token its fields count from.
std::optional<std::pair<FieldsOf, std::size_t>> ReferenceOf(const std::vector<std::string>& t) {
    std::size_t keyword = 0;
    while (keyword < t.size() && t[keyword].empty())
        ++keyword;
    for (const FieldsOf& fields : References) {
        if (keyword >= t.size() || t[keyword] != fields.Keyword)
            continue;
        // A group's own line in "[merges]" holds its name where a reference holds a number.
        if (fields.Keyword == "merge:" && t[keyword + 1].starts_with('"'))
            return std::nullopt;
        std::size_t base = keyword;
        if (fields.AfterString) {
            // The string opens the first field and ends in the token with the next quote.
            base = keyword + 1;
            if (t[base].find('"', 1) == std::string::npos)
                for (++base; t[base].find('"') == std::string::npos;)
                    ++base;
        }
        return std::pair{fields, base};
    }
    return std::nullopt;
}

struct Placed {
    std::string Prefix;
    std::int64_t Turns = 0;
    std::int64_t XOff = 0;
    std::int64_t YOff = 0;
};

// The line of the fixture as copy `k` must have it, at the reference's fields.
std::vector<std::string> Expected(const std::string& line, const Placed& copy, std::size_t k) {
    std::vector<std::string> t = Split(line);
    const auto reference = ReferenceOf(t);
    if (!reference)
        return t;
    const auto& [fields, base] = *reference;
    for (int pair = 0; pair < fields.Pairs; ++pair) {
        std::string& xs = t[base + static_cast<std::size_t>(fields.X + 2 * pair)];
        std::string& ys = t[base + static_cast<std::size_t>(fields.X + 2 * pair + 1)];
        std::int64_t x = std::stoll(xs), y = std::stoll(ys);
        for (std::int64_t turn = 0; turn < copy.Turns; ++turn)
            std::tie(x, y) = std::pair(y, -x);
        xs = std::to_string(x + copy.XOff);
        ys = std::to_string(y + copy.YOff);
    }
    if (fields.Angle >= 0) {
        std::string& angle = t[base + static_cast<std::size_t>(fields.Angle)];
        angle = std::to_string((std::stoll(angle) + 90 * copy.Turns) % 360);
    }
    const std::size_t group = base + static_cast<std::size_t>(fields.Group);
    // One outline a copy, numbered in the order of the panel.
    if (fields.Keyword == "outline:")
        t[base + 2] = std::to_string(k);
    if (fields.Group >= 0 && group < t.size() && std::stoll(t[group]) >= 0)
        t[group] =
            std::to_string(std::stoll(t[group]) + GroupsPerCopy * static_cast<std::int64_t>(k));
    return t;
}

// The lines of a section of the fixture as the merge takes them.
std::vector<std::string> SectionLines(const std::vector<std::string>& file,
                                      std::string_view header) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < file.size() && file[i] != header)
        ++i;
    for (++i; i < file.size() && !file[i].starts_with('['); ++i)
        lines.push_back(file[i]);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

struct Mode {
    const char* Name;
    std::vector<std::array<std::string, 3>> Rows;  // the fixture's rotation and count
    CombineSettings Settings;
    bool Outlines = false;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.Name;
}

CombineSettings Packed(bool fill) {
    // Two boards of 40 x 30 mm fit 73 x 40 mm only with one of them turned.
    CombineSettings settings;
    PanelPacking pack;
    pack.PanelWidth = 73 * LayoutUnitsPerMillimetre;
    pack.PanelHeight = 40 * LayoutUnitsPerMillimetre;
    pack.AllowTurns = true;
    pack.Fill = fill;
    settings.Pack = pack;
    return settings;
}

const Mode Modes[] = {
    {"ColumnsWithTurns", {{"", "0", "2"}, {"", "90", "1"}, {"", "180", "1"}, {"", "270", "1"}}, {}},
    {"KeptOutlines", {{"", "90", "2"}, {"", "0", "1"}}, {}, true},
    {"PackedWithTurns", {{"", "0", "2"}}, Packed(false)},
    {"Filled", {{"", "0", "1"}}, Packed(true)},
};

class PanelFidelityTest : public ::testing::TestWithParam<Mode> {};

TEST_P(PanelFidelityTest, EveryCopyKeepsWhatItsBoardMeant) {
    const Mode& mode = GetParam();
    test::RowTable rows;
    for (auto row : mode.Rows) {
        row[0] = Fixture;
        rows.rows.push_back(row);
    }
    TCombinedProject panel;
    panel.KeepOutlines = mode.Outlines;
    std::vector<Placed> copies;
    const WalkOutcome outcome = WalkMerging(rows, mode.Settings, [&](const PlacedInstance& copy) {
        detail::CopyMerge(*copy.Copy).Merge(panel, copy.Prefix, copy.Offset);
        copies.push_back({copy.Prefix, copy.Turns, copy.Offset.X, copy.Offset.Y});
    });
    ASSERT_TRUE(outcome.AllFit());
    if (mode.Settings.Pack) {
        // The packer's own quarter turn is in it.
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                                [](const Placed& c) { return c.Turns % 2 == 1; }));
    }

    const TProjectText file = ReadProjectFile(Fixture);
    std::vector<std::pair<SectionKind, std::string_view>> checked = {
        {SectionKind::Cutouts, "[solder_mask_cutouts]"},
        {SectionKind::Graphics, "[graphics]"},
        {SectionKind::Parts, "[parts]"},
        {SectionKind::Nets, "[nets]"},
        {SectionKind::Texts, "[texts]"}};
    if (mode.Outlines)
        checked.push_back({SectionKind::Board, "[board]"});
    for (const auto& [section, header] : checked) {
        const std::vector<std::string> own = SectionLines(file.Lines(), header);
        const std::vector<std::string> merged = panel.ListOf(section)->Lines();
        ASSERT_EQ(merged.size(), own.size() * copies.size()) << header;
        for (std::size_t k = 0; k < copies.size(); ++k) {
            for (std::size_t j = 0; j < own.size(); ++j) {
                const std::vector<std::string> got = Split(merged[k * own.size() + j]);
                const std::vector<std::string> want = Expected(own[j], copies[k], k);
                ASSERT_EQ(got.size(), want.size()) << merged[k * own.size() + j];
                // Names take the copy's prefix; every other token is as the reference says.
                for (std::size_t i = 0; i < got.size(); ++i) {
                    if (got[i] != want[i]) {
                        EXPECT_NE(got[i].find(copies[k].Prefix), std::string::npos)
                            << header << " copy " << k << ": " << merged[k * own.size() + j];
                    }
                }
            }
        }
    }
    // Each copy's groups carry its prefix, in the order of the merge.
    std::vector<std::string> groups = panel.Merges.Lines();
    std::erase(groups, "");
    ASSERT_EQ(groups.size(), GroupsPerCopy * copies.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        EXPECT_TRUE(groups[g].starts_with("  merge: \"" + copies[g / GroupsPerCopy].Prefix))
            << groups[g];

    // Written as it goes, on one thread and on two: the same bytes.
    std::string inMemory;
    WriteCombinedProject(panel, [&](std::string_view bytes) { inMemory.append(bytes); });
    for (const std::size_t threads : {1, 2}) {
        test::TempDir dir;
        StreamedCombine streamed(dir.Path("panel.zbd"));
        streamed.UseThreads(threads);
        ASSERT_TRUE(streamed.Run(rows, mode.Settings, mode.Outlines).AllFit());
        streamed.Commit();
        EXPECT_EQ(test::ReadBytes(dir.Path("panel.zbd")), inMemory) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelFidelityTest, ::testing::ValuesIn(Modes),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb
