// Every line kind of the table, turned 0 to 3 quarter turns and moved, against lines written out
// by hand: one quarter turn at a time and all turns at once must give the same bytes, and so must
// the merge of the turned line and turning and moving in one step.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/CopyMerge.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"

namespace zb {
namespace {

struct KindCase {
    const char* Kind;  // the table row the line must be taken for
    SectionKind Section;
    std::size_t Range;  // the turn range the section lies in
    std::string Line;
    std::array<std::string, 4> Turned;  // after 0, 1, 2, 3 quarter turns
    // The turned line merged as copy "A_" moved by (1000, -10), its groups shifted by 5.
    std::array<std::string, 4> Merged;
    const char* Case = "";  // tells apart the cases of one kind
};

std::string NameOf(const KindCase& c) {
    std::string name = std::string(c.Kind) + (*c.Case ? "_" : "") + c.Case;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << NameOf(c);
}

const Offsets Move{1000, -10};
constexpr std::int64_t GroupShift = 5;

// The same rows for every turn: lines that a turn does not touch.
std::array<std::string, 4> Four(const std::string& line) {
    return {line, line, line, line};
}

const KindCase KindCases[] = {
    {"outline corner",
     SectionKind::Cutouts,
     1,
     "  corner: 1 100 -25 0 0",
     {"  corner: 1 100 -25 0 0", "  corner: 1 -25 -100 0 0", "  corner: 1 -100 25 0 0",
      "  corner: 1 25 100 0 0"},
     {"  corner: 1 1100 -35 0 0", "  corner: 1 975 -110 0 0", "  corner: 1 900 15 0 0",
      "  corner: 1 1025 90 0 0"}},
    {"part position",
     SectionKind::Parts,
     2,
     "  pos: 100 -25 0 270 0 0",
     {"  pos: 100 -25 0 270 0 0", "  pos: -25 -100 0 0 0 0", "  pos: -100 25 0 90 0 0",
      "  pos: 25 100 0 180 0 0"},
     {"  pos: 1100 -35 0 270 0 0", "  pos: 975 -110 0 0 0 0", "  pos: 900 15 0 90 0 0",
      "  pos: 1025 90 0 180 0 0"}},
    {"vertex",
     SectionKind::Nets,
     3,
     "    vtx: 0 100 -25 1 0 0",
     {"    vtx: 0 100 -25 1 0 0", "    vtx: 0 -25 -100 1 0 0", "    vtx: 0 -100 25 1 0 0",
      "    vtx: 0 25 100 1 0 0"},
     {"    vtx: 0 1100 -35 1 0 0", "    vtx: 0 975 -110 1 0 0", "    vtx: 0 900 15 1 0 0",
      "    vtx: 0 1025 90 1 0 0"}},
    {"area corner",
     SectionKind::Nets,
     3,
     "    corner: 1 100 -25 0",
     {"    corner: 1 100 -25 0", "    corner: 1 -25 -100 0", "    corner: 1 -100 25 0",
      "    corner: 1 25 100 0"},
     {"    corner: 1 1100 -35 0", "    corner: 1 975 -110 0", "    corner: 1 900 15 0",
      "    corner: 1 1025 90 0"}},
    {"text stroke",
     SectionKind::Texts,
     4,
     "text_line: 100 -25 7 8 1",
     {"text_line: 100 -25 7 8 1", "text_line: -25 -100 8 -7 1", "text_line: -100 25 -7 -8 1",
      "text_line: 25 100 -8 7 1"},
     {"text_line: 1100 -35 1007 -2 1", "text_line: 975 -110 1008 -17 1",
      "text_line: 900 15 993 -18 1", "text_line: 1025 90 992 -3 1"}},
    {"text",
     SectionKind::Texts,
     4,
     "text: \"A B\" 100 -25 0 270 1 1 0",
     {"text: \"A B\" 100 -25 0 270 1 1 0", "text: \"A B\" -25 -100 0 0 1 1 0",
      "text: \"A B\" -100 25 0 90 1 1 0", "text: \"A B\" 25 100 0 180 1 1 0"},
     {"text: \"A B\" 1100 -35 0 270 1 1 0", "text: \"A B\" 975 -110 0 0 1 1 0",
      "text: \"A B\" 900 15 0 90 1 1 0", "text: \"A B\" 1025 90 0 180 1 1 0"}},
    // After the string, whatever it holds: x, y, layer, angle, mirror, font size, stroke width,
    // negative, merge group and one more.
    {"text",
     SectionKind::Texts,
     4,
     "text: \"AC\" -35549998 46450000 10 0 0 2540000 254000 0 2 -842150451",
     {"text: \"AC\" -35549998 46450000 10 0 0 2540000 254000 0 2 -842150451",
      "text: \"AC\" 46450000 35549998 10 90 0 2540000 254000 0 2 -842150451",
      "text: \"AC\" 35549998 -46450000 10 180 0 2540000 254000 0 2 -842150451",
      "text: \"AC\" -46450000 -35549998 10 270 0 2540000 254000 0 2 -842150451"},
     {"text: \"AC\" -35548998 46449990 10 0 0 2540000 254000 0 7 -842150451",
      "text: \"AC\" 46451000 35549988 10 90 0 2540000 254000 0 7 -842150451",
      "text: \"AC\" 35550998 -46450010 10 180 0 2540000 254000 0 7 -842150451",
      "text: \"AC\" -46449000 -35550008 10 270 0 2540000 254000 0 7 -842150451"},
     "ten numbers"},
    {"text",
     SectionKind::Texts,
     4,
     "text: \"A B\" 100 -25 7 270 1 1 0 1",
     {"text: \"A B\" 100 -25 7 270 1 1 0 1", "text: \"A B\" -25 -100 7 0 1 1 0 1",
      "text: \"A B\" -100 25 7 90 1 1 0 1", "text: \"A B\" 25 100 7 180 1 1 0 1"},
     {"text: \"A B\" 1100 -35 7 270 1 1 0 1", "text: \"A B\" 975 -110 7 0 1 1 0 1",
      "text: \"A B\" 900 15 7 90 1 1 0 1", "text: \"A B\" 1025 90 7 180 1 1 0 1"},
     "eight numbers"},
    {"text box",
     SectionKind::Texts,
     4,
     "selection: 100 -25 7 8 1 2 -3 4",
     {"selection: 100 -25 7 8 1 2 -3 4", "selection: -25 -100 8 -7 2 -1 4 3",
      "selection: -100 25 -7 -8 -1 -2 3 -4", "selection: 25 100 -8 7 -2 1 -4 -3"},
     {"selection: 1100 -35 1007 -2 1001 -8 997 -6", "selection: 975 -110 1008 -17 1002 -11 1004 -7",
      "selection: 900 15 993 -18 999 -12 1003 -14", "selection: 1025 90 992 -3 998 -9 996 -13"}},
    // Lines that name a merge group by its place in "[merges]": shifted, never turned; -1 (none)
    // and a field the line does not have stay as they are.
    {"connection", SectionKind::Nets, 3, "connect: 1 0 1 2 0 3", Four("connect: 1 0 1 2 0 3"),
     Four("connect: 1 0 1 2 0 8"), "at the line's start"},
    {"connection", SectionKind::Nets, 3, "  connect: 1 0 1 2 0 0", Four("  connect: 1 0 1 2 0 0"),
     Four("  connect: 1 0 1 2 0 5"), "after two blanks"},
    {"area", SectionKind::Nets, 3, "  area: 1 4 15 0 254000 1", Four("  area: 1 4 15 0 254000 1"),
     Four("  area: 1 4 15 0 254000 6")},
    {"area", SectionKind::Nets, 3, "area: 1 4 12 0 1", Four("area: 1 4 12 0 1"),
     Four("area: 1 4 12 0 1"), "without a group"},
    {"mask cut-out", SectionKind::Cutouts, 1, "sm_cutout: 4 0 9 0 1", Four("sm_cutout: 4 0 9 0 1"),
     Four("sm_cutout: 4 0 9 0 6")},
    {"graphic polyline", SectionKind::Graphics, 1, "polyline: 4 0 10 254000 0 -1",
     Four("polyline: 4 0 10 254000 0 -1"), Four("polyline: 4 0 10 254000 5 -1")},
    {"graphic line", SectionKind::Graphics, 1, "line: 2 0 7 540000 -1",
     Four("line: 2 0 7 540000 -1"), Four("line: 2 0 7 540000 -1"), "no group"},
    {"merge reference", SectionKind::Parts, 2, "  merge: 2", Four("  merge: 2"),
     Four("  merge: 7")},
    // Merged as a text line, never turned.
    {"other text",
     SectionKind::Texts,
     4,
     "label 100 -25 0 270 1 1 0",
     {"label 100 -25 0 270 1 1 0", "label 100 -25 0 270 1 1 0", "label 100 -25 0 270 1 1 0",
      "label 100 -25 0 270 1 1 0"},
     {"label 1100 -35 0 270 1 1 0", "label 1100 -35 0 270 1 1 0", "label 1100 -35 0 270 1 1 0",
      "label 1100 -35 0 270 1 1 0"}},
    {"footprint name",
     SectionKind::Footprints,
     5,
     "name: \"R1\"",
     {"name: \"R1\"", "name: \"R1\"", "name: \"R1\"", "name: \"R1\""},
     {"name: \"A_R1\"", "name: \"A_R1\"", "name: \"A_R1\"", "name: \"A_R1\""}},
    {"part",
     SectionKind::Parts,
     2,
     "part: U1",
     {"part: U1", "part: U1", "part: U1", "part: U1"},
     {"part: A_U1", "part: A_U1", "part: A_U1", "part: A_U1"}},
    {"shape",
     SectionKind::Parts,
     2,
     "  shape: \"SO8\"",
     {"  shape: \"SO8\"", "  shape: \"SO8\"", "  shape: \"SO8\"", "  shape: \"SO8\""},
     {"  shape: \"A_SO8\"", "  shape: \"A_SO8\"", "  shape: \"A_SO8\"", "  shape: \"A_SO8\""}},
    {"net",
     SectionKind::Nets,
     3,
     "net: \"GND\"",
     {"net: \"GND\"", "net: \"GND\"", "net: \"GND\"", "net: \"GND\""},
     {"net: \"A_GND\"", "net: \"A_GND\"", "net: \"A_GND\"", "net: \"A_GND\""}},
    {"pin",
     SectionKind::Nets,
     3,
     "  pin: 3 U1",
     {"  pin: 3 U1", "  pin: 3 U1", "  pin: 3 U1", "  pin: 3 U1"},
     {"  pin: 3 A_U1", "  pin: 3 A_U1", "  pin: 3 A_U1", "  pin: 3 A_U1"}},
};

class LineKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(LineKindTest, TurnsAndMovesAsWrittenOut) {
    const KindCase& c = GetParam();
    const LineKind* merged = MergedKind(c.Section, c.Line);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Name, c.Kind);
    const LineKind* turned = TurnedKind(c.Range, c.Line);
    if (turned) {
        EXPECT_EQ(turned->Name, c.Kind);
    }

    std::string stepwise = c.Line;
    for (std::int64_t turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(std::to_string(turns) + " turns");
        if (turns > 0 && turned)
            TurnOnce(stepwise, *turned);
        EXPECT_EQ(stepwise, c.Turned[turns]);

        LineList list;
        MergeLine(list, c.Section, stepwise, {"A_", Move, GroupShift});
        EXPECT_EQ(list.Lines(), std::vector<std::string>{c.Merged[turns]});

        if (!turned)
            continue;
        AtOnce atOnce;
        ASSERT_TRUE(TurnAtOnce(c.Line, *turned, turns, nullptr, atOnce));
        std::string written;
        atOnce.WriteTo(written, c.Line);
        EXPECT_EQ(written, c.Turned[turns]);
        if (merged == turned) {
            // The one step turns and moves; the group is the merge's own.
            LineList unshifted;
            MergeLine(unshifted, c.Section, stepwise, {"A_", Move});
            ASSERT_TRUE(TurnAtOnce(c.Line, *turned, turns, &Move, atOnce));
            atOnce.WriteTo(written, c.Line);
            EXPECT_EQ(written, unshifted.Lines().front());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineKindTest, ::testing::ValuesIn(KindCases),
                         [](const auto& info) { return NameOf(info.param); });

// Numbers are written two digits at a time into the room the callers reserve, sign included;
// a buffer of exactly that room shows an overrun under the address sanitizer.
TEST(LineKindTableTest, WritesNumbersAsPlainDecimalWithinTheirRoom) {
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7}, std::int64_t{10}, std::int64_t{-99},
          std::int64_t{100}, std::int64_t{2147483647}, std::int64_t{-2147483648},
          std::int64_t{4294967296}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min() + 1, std::numeric_limits<std::int64_t>::min()}) {
        const auto room = std::make_unique<char[]>(detail::IntRoom);
        char* const end = detail::WriteInt(room.get(), value);
        EXPECT_EQ(std::string(room.get(), static_cast<std::size_t>(end - room.get())),
                  std::to_string(value));
    }
}

TEST(LineKindTableTest, KnowsEveryHeaderAndOnlyWholeHeaderLines) {
    for (const SectionHeader& header : SectionHeaders)
        EXPECT_EQ(SectionOf(header.Text), header.Kind) << header.Text;
    for (const char* other : {"[board] ", "[Board]", "[graphics", "[mystery]", ""})
        EXPECT_EQ(SectionOf(other), SectionKind::Dropped) << other;
}

// The one-step turn and move is what makes a combine fast; on the examples and on a generated
// benchmark project every turned line must take it, whatever the rotation.
TEST(LineKindTableTest, OrdinaryProjectsTakeTheOneStepTurnAndMove) {
    test::TempDir dir;
    const std::string generated = dir.Path("generated.zbd");
    ASSERT_EQ(test::GenerateProject("--size 200000", generated), "");
    for (const std::string& path : {std::string(ZB_EXAMPLES) + "/led-blinker.zbd",
                                    std::string(ZB_EXAMPLES) + "/sensor-breakout.zbd",
                                    std::string(ZB_EXAMPLES) + "/usb-power.zbd", generated}) {
        for (const char* rotation : {"0", "90", "180", "270"}) {
            test::RowTable rows;
            rows.rows = {{path, rotation, "1"}};
            TCombinedProject project;
            std::size_t merged = 0;
            ASSERT_TRUE(WalkJob(rows, {}, [&](const PlacedInstance& instance) {
                detail::CopyMerge merge(*instance.Copy);
                merge.Merge(project, instance.Prefix, {instance.Offset.X, instance.Offset.Y});
                EXPECT_EQ(merge.SlowLines(), 0u) << path << " at " << rotation;
                ++merged;
            }));
            EXPECT_EQ(merged, 1u);
            EXPECT_GT(project.nets.Count(), 0u) << path;
        }
    }
}

}  // namespace
}  // namespace zb
