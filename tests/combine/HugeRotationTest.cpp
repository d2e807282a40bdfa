// A rotation cell of 2147483647 asks for 23 860 929 quarter turns. RotateProjectTurns does a
// handful, trusting that every project repeats with period four after eight turns; these tests
// check that against a plain search for the cycle, on projects that take all eight to settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TestFiles.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/ProjectTurns.h"
#include "format/ZBDFunctions.h"
#include "job/JobList.h"

namespace zb {
namespace {

struct Turned {
    std::vector<std::string> Lines;
    std::string Error;  // empty when every turn went through
    friend bool operator==(const Turned&, const Turned&) = default;
};

// Turns one at a time until a state comes back, then steps round the cycle to turn n.
Turned TurnedByCycle(const TProjectText& start, std::int64_t n) {
    std::vector<std::vector<std::string>> seen{start.Lines()};
    TProjectText text = start;
    for (;;) {
        if (static_cast<std::int64_t>(seen.size()) - 1 == n)
            return {seen.back(), ""};
        try {
            RotateProject90(text);
        } catch (const Error& e) {
            return {{}, e.what()};
        }
        const auto again = std::find(seen.begin(), seen.end(), text.Lines());
        if (again != seen.end()) {
            const std::int64_t first = again - seen.begin();
            const std::int64_t period = static_cast<std::int64_t>(seen.size()) - first;
            return {seen[static_cast<std::size_t>(first + (n - first) % period)], ""};
        }
        seen.push_back(text.Lines());
    }
}

Turned TurnedAtOnce(const TProjectText& start, std::int64_t n) {
    TProjectText text = start;
    try {
        RotateProjectTurns(text, n);
    } catch (const Error& e) {
        return {{}, e.what()};
    }
    return {text.Lines(), ""};
}

// Fields that settle late: a text line (its string left open, so that its fields count back from
// the end) whose four trailing blanks shift its fields for three turns and hand its angle a value
// first read at the fourth (it needs all eight turns), a negative angle, hexadecimal and signed
// tokens.
std::vector<std::string> SlowToSettle() {
    std::vector<std::string> lines = test::SampleProjectLines();
    for (std::string& line : lines) {
        if (line.starts_with("text: "))
            line = "text: \"L x 1 2 449 3 4 5 6    ";
        else if (line.starts_with("  pos: "))
            line = "  pos: $A 0X0b 0 -449 0 0";
        else if (line == "  corner: 1 5000000 6000000 0 0")
            line = "  corner: 1 +5 007 0 0";
    }
    return lines;
}

std::vector<std::string> FailingAt(const std::string& corner) {
    std::vector<std::string> lines = test::SampleProjectLines();
    *std::find(lines.begin(), lines.end(), "  corner: 1 5000000 6000000 0 0") = corner;
    return lines;
}

TEST(HugeRotationTest, ReducedTurnsEqualTurningThatManyTimes) {
    const std::vector<std::vector<std::string>> projects = {
        SlowToSettle(),
        FailingAt("  corner: 1 0 y 0 0"),            // the y token is read at the second turn
        FailingAt("  corner: 1 0 -2147483648 0 0"),  // and then cannot be negated
    };
    std::vector<std::int64_t> counts = {23'860'929, std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t n = 0; n <= 16; ++n)
        counts.push_back(n);
    for (std::size_t p = 0; p < projects.size(); ++p) {
        const TProjectText project(projects[p]);
        for (const std::int64_t n : counts)
            EXPECT_EQ(TurnedAtOnce(project, n), TurnedByCycle(project, n))
                << "project " << p << ", " << n << " turns";
    }
    // The slow project really needs the eight: seven turns and eleven differ.
    const TProjectText slow(SlowToSettle());
    EXPECT_NE(TurnedByCycle(slow, 7), TurnedByCycle(slow, 11));
    EXPECT_EQ(TurnedByCycle(slow, 8), TurnedByCycle(slow, 12));
}

// Found by fuzzing: lines that lose a final blank at every turn, more than eight of them, so that
// the text repeats only late; whole periods may be skipped only once it has.
TEST(HugeRotationTest, ATextThatRepeatsAfterMoreThanEightTurnsTurnsAsOneByOne) {
    const std::string found =
        test::ReadBytes(std::string(ZB_FUZZ_SEEDS) + "/fuzz_project/turn-period-beyond-eight.zbd");
    std::vector<std::string> lines = test::SampleProjectLines();
    // And a corner of the board that keeps its fields through twelve blanks.
    for (std::string& line : lines)
        if (line == "  corner: 1 5000000 6000000 0 0")
            line += std::string(12, ' ');
    for (const TProjectText& project : {ParseProjectText(found), TProjectText(lines)}) {
        for (const std::int64_t n : {std::int64_t{9}, std::int64_t{13}, std::int64_t{17},
                                     std::int64_t{23'860'929}, std::int64_t{23'860'930}})
            EXPECT_EQ(TurnedAtOnce(project, n), TurnedByCycle(project, n)) << n << " turns";
    }
    const TProjectText late(lines);
    EXPECT_NE(TurnedByCycle(late, 9), TurnedByCycle(late, 13));
}

TEST(HugeRotationTest, RotationCellOfMaxIntCombinesPromptlyAsTurnedOneByOne) {
    test::TempDir dir;
    const std::string path = dir.Path("slow.zbd");
    test::WriteBytes(path, test::CrLf(SlowToSettle()));
    TJobList job;
    job.SetRow(0, TJobRow{{path, "2147483647", "1"}});
    TCombinedProject project;
    ASSERT_TRUE(CombineJob(job, 100, 100, 0, project));

    const Turned turned = TurnedByCycle(TProjectText(SlowToSettle()), 2147483647 / 90);
    ASSERT_EQ(turned.Error, "");
    TBoardExtents e;
    GetBoardExtents(TProjectText(turned.Lines), e);
    TCombinedProject expected;
    ProcessProject(expected, TProjectText(turned.Lines), "A_", -std::int64_t{e.MinX},
                   -std::int64_t{e.MinY});
    EXPECT_EQ(project.Parts.Lines(), expected.Parts.Lines());
    EXPECT_EQ(project.nets.Lines(), expected.nets.Lines());
    EXPECT_EQ(project.Texts.Lines(), expected.Texts.Lines());
    EXPECT_EQ(project.Cutouts.Lines(), expected.Cutouts.Lines());

    // The most negative cell turns nothing at all.
    job.SetCell(JobRows::RotationColumn, 0, "-2147483648");
    ASSERT_TRUE(CombineJob(job, 100, 100, 0, project));
    job.SetCell(JobRows::RotationColumn, 0, "0");
    TCombinedProject unturned;
    ASSERT_TRUE(CombineJob(job, 100, 100, 0, unturned));
    EXPECT_EQ(project.Texts.Lines(), unturned.Texts.Lines());
    EXPECT_EQ(project.Parts.Lines(), unturned.Parts.Lines());
}

}  // namespace
}  // namespace zb
