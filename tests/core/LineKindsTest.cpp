// Every line kind of the table, turned 0 to 3 quarter turns and moved, against lines written out
// by hand: one quarter turn at a time and all turns at once must give the same bytes, and so must
// the merge of the turned line and turning and moving in one step.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CombineJob.h"
#include "LineKinds.h"
#include "LineRewrite.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "TurnedCopy.h"

namespace zb {
namespace {

using detail::SectionKind;

// One line of a single kind with its expected bytes after each number of quarter turns, alone and
// after the merge; the turned rows show each quarter turn mapping (x, y) to (y, -x) and adding 90
// to an angle mod 360, so (100, -25) at 270 becomes (-25, -100) at 0.
struct KindCase {
    const char* Kind;  // the table row the line must be taken for
    SectionKind Section;
    // Passed to TurnedKind, which looks the line up by this range rather than by the section.
    std::size_t Range;  // the turn range the section lies in
    std::string Line;
    std::array<std::string, 4> Turned;  // after 0, 1, 2, 3 quarter turns
    // Each entry is the Turned entry shifted by Move, e.g. (-25, -100) becomes (975, -110); a text
    // stroke's second point (8, -7) is shifted as well, to (1008, -17).
    std::array<std::string, 4> Merged;  // the turned line merged as copy "A_" moved by (1000, -10)
};

// Lets gtest print a failing case by its kind name instead of its bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.Kind;
}

// Unequal x and y shifts, so a swapped or wrongly signed offset gives different bytes.
const detail::Offsets Move{1000, -10};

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

// Runs once for each row of KindCases.
class LineKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(LineKindTest, TurnsAndMovesAsWrittenOut) {
    const KindCase& c = GetParam();
    // Every row must be recognised for merging; a null here stops the case before any dereference.
    const detail::LineKind* merged = detail::MergedKind(c.Section, c.Line);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Name, c.Kind);
    // May be null for kinds that are never turned; then stepwise never changes, so those rows list
    // the original line for all four turns.
    const detail::LineKind* turned = detail::TurnedKind(c.Range, c.Line);
    if (turned) {
        EXPECT_EQ(turned->Name, c.Kind);
    }

    std::string stepwise = c.Line;
    for (std::int64_t turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(std::to_string(turns) + " turns");
        // Turn 0 checks the line as given; each later pass turns the previous result once more, so
        // the fourth entry is reached by three single steps.
        if (turns > 0 && turned)
            detail::TurnOnce(stepwise, *turned);
        EXPECT_EQ(stepwise, c.Turned[turns]);

        // A fresh list each pass, so it must hold exactly the one merged line.
        LineList list;
        detail::MergeLine(list, c.Section, stepwise, {"A_", Move});
        EXPECT_EQ(list.Lines(), std::vector<std::string>{c.Merged[turns]});

        if (!turned)
            continue;
        detail::AtOnce atOnce;
        // Null offsets ask for the turn alone; the result must match the step-by-step line for the
        // same number of turns.
        ASSERT_TRUE(detail::TurnAtOnce(c.Line, *turned, turns, nullptr, atOnce));
        std::string written;
        atOnce.WriteTo(written, c.Line);
        EXPECT_EQ(written, c.Turned[turns]);
        // The combined turn and move is checked only when merging and turning use the same kind;
        // "other text" is merged as a text line and keeps its turn-free bytes.
        if (merged == turned) {
            // The same atOnce object is filled again, this time with Move, and written over the
            // previous result.
            ASSERT_TRUE(detail::TurnAtOnce(c.Line, *turned, turns, &Move, atOnce));
            atOnce.WriteTo(written, c.Line);
            EXPECT_EQ(written, c.Merged[turns]);
        }
    }
}

// gtest parameter names may hold only letters, digits and underscores, so "part position" becomes
// "part_position".
INSTANTIATE_TEST_SUITE_P(Table, LineKindTest, ::testing::ValuesIn(KindCases), [](const auto& info) {
    std::string name = info.param.Kind;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

// Numbers are written two digits at a time into the room the callers reserve, sign included;
// a buffer of exactly that room shows an overrun under the address sanitizer.
TEST(LineKindTableTest, WritesNumbersAsPlainDecimalWithinTheirRoom) {
    // Covers single digits, odd and even digit counts for the two-at-a-time writing, both ends of
    // the 32-bit range, 2^32, and both ends of int64; the minimum has no positive int64
    // counterpart.
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7}, std::int64_t{10}, std::int64_t{-99},
          std::int64_t{100}, std::int64_t{2147483647}, std::int64_t{-2147483648},
          std::int64_t{4294967296}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min() + 1, std::numeric_limits<std::int64_t>::min()}) {
        // A heap buffer of exactly IntRoom, so a byte written past it lands outside the allocation
        // where the sanitizer sees it.
        const auto room = std::make_unique<char[]>(detail::IntRoom);
        char* const end = detail::WriteInt(room.get(), value);
        // WriteInt returns the end of what it wrote; the span up to it must equal std::to_string
        // of the same value.
        EXPECT_EQ(std::string(room.get(), static_cast<std::size_t>(end - room.get())),
                  std::to_string(value));
    }
}

TEST(LineKindTableTest, KnowsEveryHeaderAndOnlyWholeHeaderLines) {
    // Each listed header text must map back to its own kind.
    for (const detail::SectionHeader& header : detail::SectionHeaders)
        EXPECT_EQ(detail::SectionOf(header.Text), header.Kind) << header.Text;
    // A trailing space, different case, a missing bracket, an unknown name and the empty string
    // must all give Dropped.
    for (const char* other : {"[board] ", "[Board]", "[graphics", "[mystery]", ""})
        EXPECT_EQ(detail::SectionOf(other), SectionKind::Dropped) << other;
}

// The one-step turn and move is what makes a combine fast; on the examples and on a generated
// benchmark project every turned line must take it, whatever the rotation.
TEST(LineKindTableTest, OrdinaryProjectsTakeTheOneStepTurnAndMove) {
    test::TempDir dir;
    const std::string generated = dir.Path("generated.zbd");
    // A small generated project keeps the run short while still using the generator's output.
    ASSERT_EQ(test::GenerateProject("--size 200000", generated), "");
    for (const std::string& path : {std::string(ZB_EXAMPLES) + "/led-blinker.zbd",
                                    std::string(ZB_EXAMPLES) + "/sensor-breakout.zbd",
                                    std::string(ZB_EXAMPLES) + "/usb-power.zbd", generated}) {
        for (const char* rotation : {"0", "90", "180", "270"}) {
            test::RowTable rows;
            // One copy per run, so the callback must fire exactly once.
            rows.rows = {{path, rotation, "1"}};
            TCombinedProject project;
            std::size_t merged = 0;
            // The callback merges each placed copy at its prefix and offsets, as the combine
            // would.
            ASSERT_TRUE(WalkJob(rows, {}, [&](const PlacedInstance& instance) {
                instance.Copy->Merge(project, instance.Prefix, {instance.XOff, instance.YOff});
                // SlowLines counts lines that needed the step-by-step path; any nonzero count
                // fails with the file and rotation.
                EXPECT_EQ(instance.Copy->SlowLines(), 0u) << path << " at " << rotation;
                ++merged;
            }));
            EXPECT_EQ(merged, 1u);
            // A nonzero net count shows the merge really reached the nets rather than passing an
            // empty project.
            EXPECT_GT(project.nets.Count(), 0u) << path;
        }
    }
}

}  // namespace
}  // namespace zb
