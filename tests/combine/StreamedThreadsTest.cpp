// The combine written as it goes, with a second thread: large spans are cut between the two
// threads, the second going on while the next copy is read, and the bytes must be those of the
// combine in memory, for copies that follow copies of the same project and of others, turned
// and not, in columns and packed; and an error must be the one the combine in memory raises.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

struct Outcome {
    bool Completed = false;
    std::string Error;
    std::string Bytes;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome InMemory(const JobRows& rows, const CombineSettings& settings, bool outlines) {
    Outcome outcome;
    TCombinedProject project;
    project.KeepOutlines = outlines;
    try {
        outcome.Completed = CombinePanel(rows, settings, project).AllFit();
        if (outcome.Completed)
            WriteCombinedProject(project, [&](std::string_view b) { outcome.Bytes.append(b); });
    } catch (const Error& e) {
        outcome.Error = e.what();
    }
    return outcome;
}

Outcome Streamed(const JobRows& rows, const CombineSettings& settings, bool outlines,
                 const std::string& target) {
    Outcome outcome;
    try {
        StreamedCombine output(target);
        output.UseThreads(2);
        outcome.Completed = output.Run(rows, settings, outlines).AllFit();
        if (outcome.Completed) {
            output.Commit();
            outcome.Bytes = test::ReadBytes(target);
        }
    } catch (const Error& e) {
        outcome.Error = e.what();
    }
    return outcome;
}

class StreamedThreadsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        // Large enough that nets, footprints and parts are cut between the threads.
        for (const auto& [name, seed] : {std::pair{"large.zbd", 5}, std::pair{"other.zbd", 6}}) {
            ASSERT_EQ(test::GenerateProject("--size 3000000 --seed " + std::to_string(seed),
                                            folder_->Path(name)),
                      "");
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Path(const std::string& name) { return folder_->Path(name); }

    static test::TempDir* folder_;
};

test::TempDir* StreamedThreadsTest::folder_ = nullptr;

TEST_F(StreamedThreadsTest, GivesTheBytesOfTheCombineInMemory) {
    const std::string small = std::string(ZB_EXAMPLES) + "/led-blinker.zbd";
    test::RowTable rows;
    rows.rows = {{Path("large.zbd"), "0", "2"},
                 {small, "90", "1"},
                 {Path("large.zbd"), "90", "2"},
                 {Path("other.zbd"), "270", "1"},
                 {Path("large.zbd"), "180", "1"}};
    CombineSettings packed;
    packed.Pack.emplace();
    packed.Pack->AllowTurns = true;
    const struct {
        const char* Name;
        CombineSettings Settings;
        bool Outlines;
    } cases[] = {{"columns", {100, 100, 20000}, false},
                 {"columns with outlines", {0, 50, 0}, true},
                 {"packed", packed, false}};
    for (const auto& c : cases) {
        const Outcome expected = InMemory(rows, c.Settings, c.Outlines);
        ASSERT_TRUE(expected.Completed) << c.Name << ": " << expected.Error;
        EXPECT_TRUE(Streamed(rows, c.Settings, c.Outlines, Path("out.zbd")) == expected) << c.Name;
    }
}

TEST_F(StreamedThreadsTest, RaisesTheErrorOfTheCombineInMemory) {
    // The third copy fails in its texts, which the second walk merges; the fourth in its parts,
    // which the first walk meets first. The combine in memory raises the third copy's error, and
    // so must this one; the target keeps its bytes.
    std::string texts = test::ReadBytes(Path("other.zbd"));
    const std::size_t at = texts.find("[texts]\r\n");
    ASSERT_NE(at, std::string::npos);
    texts.insert(at + 9, "text: a\r\n");
    test::WriteBytes(Path("bad-texts.zbd"), texts);
    std::string parts = test::ReadBytes(std::string(ZB_EXAMPLES) + "/led-blinker.zbd");
    const std::size_t pos = parts.find("  pos: ");
    ASSERT_NE(pos, std::string::npos);
    parts.insert(pos + 7, "q");
    test::WriteBytes(Path("bad-parts.zbd"), parts);
    test::WriteBytes(Path("kept.zbd"), "former bytes");

    test::RowTable rows;
    rows.rows = {{Path("large.zbd"), "90", "2"},
                 {Path("bad-texts.zbd"), "0", "1"},
                 {Path("bad-parts.zbd"), "0", "1"}};
    const Outcome expected = InMemory(rows, {}, false);
    ASSERT_NE(expected.Error.find("List index out of bounds"), std::string::npos) << expected.Error;
    EXPECT_EQ(Streamed(rows, {}, false, Path("kept.zbd")).Error, expected.Error);
    EXPECT_EQ(test::ReadBytes(Path("kept.zbd")), "former bytes");
    // Alone, the fourth copy's error is its own.
    rows.rows.erase(rows.rows.begin() + 1);
    const Outcome alone = InMemory(rows, {}, false);
    EXPECT_NE(alone.Error, expected.Error);
    EXPECT_EQ(Streamed(rows, {}, false, Path("kept.zbd")).Error, alone.Error);
}

}  // namespace
}  // namespace zb
