// A disk that fills while the streamed combine runs: whether it fills while the sections spill,
// while the sections before the nets are copied into the target, while the nets are written in
// place or at the commit, the message is the system's, the former target is kept, and neither
// the target's temporary file nor any spill file is left, named or not.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

using test::ErrorOf;

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = KiB * KiB;
const std::string FormerBytes = test::CrLf({"[options]", "former: 1", "[end]"});
const std::string DiskFull = InOutError(InOutError::DiskFull).what();

// The bytes of the panel's parts, from the combine in memory: the file before the nets, the
// nets, the file after them, and what the lists that outgrow their megabyte spill.
struct Sizes {
    std::uint64_t Prefix = 0;
    std::uint64_t Nets = 0;
    std::uint64_t Suffix = 0;
    std::uint64_t FirstWalkSpills = 0;  // the lists before the nets, and the merges
    std::uint64_t Texts = 0;
};

// Blocks in use on the disk's file system: after a run, those of the former target alone.
std::uint64_t UsedBlocks(const std::string& folder) {
    struct statvfs info {};
    EXPECT_EQ(statvfs(folder.c_str(), &info), 0);
    return info.f_blocks - info.f_bfree;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// 16 copies of a generated project of 3 MB: the footprints, parts, texts and nets all spill.
class StreamedDiskFullTest : public ::testing::Test {
  protected:
    static constexpr std::size_t Copies = 16;

    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        const std::string path = dir_->Path("generated.zbd");
        ASSERT_EQ(test::GenerateProject("--size 3000000 --seed 5 --board 60x40", path), "");
        rows_ = new test::RowTable;
        rows_->rows = {{path, "0", "8"}, {path, "270", "8"}};

        TCombinedProject project;
        project.KeepOutlines = true;
        ASSERT_TRUE(CombinePanel(*rows_, {}, project).AllFit());
        sizes_ = new Sizes;
        bool pastNets = false;
        for (const LayoutPiece& piece : FileLayout(project)) {
            const std::uint64_t bytes = piece.Lines ? piece.Lines->Bytes() : piece.Text.size();
            if (piece.Lines && piece.Section == SectionKind::Nets) {
                sizes_->Nets = bytes;
                pastNets = true;
            } else {
                (pastNets ? sizes_->Suffix : sizes_->Prefix) += bytes;
            }
        }
        for (const SectionKind kind :
             {SectionKind::Footprints, SectionKind::Board, SectionKind::Cutouts,
              SectionKind::Graphics, SectionKind::Parts, SectionKind::Merges})
            if (const std::uint64_t bytes = project.ListOf(kind)->Bytes(); bytes > MiB)
                sizes_->FirstWalkSpills += bytes;
        sizes_->Texts = project.Texts.Bytes();
        ASSERT_GT(project.Footprints.Bytes(), 2 * MiB);
        ASSERT_GT(project.Parts.Bytes(), 2 * MiB);
        // One spilled chunk of texts, and a good part of a megabyte left for the commit.
        ASSERT_GT(sizes_->Texts, MiB + MiB / 4);
        ASSERT_LT(sizes_->Texts, 2 * MiB - MiB / 4);
        ASSERT_GT(sizes_->Suffix, sizes_->Texts);
        ASSERT_GT(project.nets.Bytes(), 8 * MiB);
    }
    static void TearDownTestSuite() {
        delete sizes_;
        delete rows_;
        delete dir_;
    }

    static test::TempDir* dir_;
    static test::RowTable* rows_;
    static Sizes* sizes_;
};

test::TempDir* StreamedDiskFullTest::dir_ = nullptr;
test::RowTable* StreamedDiskFullTest::rows_ = nullptr;
Sizes* StreamedDiskFullTest::sizes_ = nullptr;

// Where the disk fills: each size leaves room for all before the stage and half of the stage.
// Into a file everything is written by Run(); the commit only truncates, syncs and renames.
// Into a sink the spill files are completed at the commit.
struct Stage {
    const char* Name;
    bool IntoSink;
    std::uint64_t (*DiskSize)(const Sizes&);
    bool FailsAtCommit;
    // The copies that the two walks began before the disk filled: at least, at most.
    std::size_t FirstWalkMin, FirstWalkMax, SecondWalkMin, SecondWalkMax;
};

constexpr std::size_t All = 16;

const Stage Stages[] = {
    {"WhileTheSectionsSpill", false, [](const Sizes&) { return 512 * KiB; }, false, 1, All - 1, 0,
     0},
    {"WhileThePrefixIsCopied", false,
     [](const Sizes& s) { return s.FirstWalkSpills + s.Prefix / 2; }, false, All, All, 0, 0},
    {"WhileTheNetsAreWrittenInPlace", false,
     [](const Sizes& s) { return s.FirstWalkSpills + s.Prefix + s.Nets / 2; }, false, All, All, 1,
     All - 1},
    {"WhileTheSectionsAfterTheNetsAreWritten", false,
     [](const Sizes& s) { return s.FirstWalkSpills + s.Prefix + s.Nets + s.Texts + s.Suffix / 2; },
     false, All, All, All, All},
    {"IntoASinkWhileTheSectionsSpill", true, [](const Sizes&) { return 512 * KiB; }, false, 1,
     All - 1, 0, 0},
    // The texts spill one chunk of at most a megabyte during the run, and the rest at the commit.
    {"IntoASinkAtTheCommit", true,
     [](const Sizes& s) { return s.FirstWalkSpills + s.Nets + s.Texts - (s.Texts - MiB) / 2; },
     true, All, All, All, All},
};

void PrintTo(const Stage& stage, std::ostream* out) {
    *out << stage.Name;
}

class StreamedDiskFullStageTest : public StreamedDiskFullTest,
                                  public ::testing::WithParamInterface<Stage> {};

TEST_P(StreamedDiskFullStageTest, GivesDiskFullAndLeavesTheFormerTargetAlone) {
    static_assert(All == Copies);
    const Stage& stage = GetParam();
    test::TinyDisk disk(stage.DiskSize(*sizes_));
    if (!disk.Mounted())
        GTEST_SKIP() << "the machine cannot make this fault: " << disk.Why();
    const std::string target = disk.Path("panel.zbd");
    if (!stage.IntoSink)
        test::WriteBytes(target, FormerBytes);
    const std::uint64_t usedBefore = UsedBlocks(disk.Root());

    std::size_t read = 0, written = 0;
    std::uint64_t handed = 0;
    bool ran = false;
    std::string error;
    {
        auto streamed =
            stage.IntoSink
                ? std::make_unique<StreamedCombine>(
                      [&](std::string_view piece) { handed += piece.size(); }, disk.Root())
                : std::make_unique<StreamedCombine>(target);
        error = ErrorOf([&] {
            streamed->Run(
                *rows_, {}, true, [&](std::size_t) { ++read; }, [&](std::size_t) { ++written; });
            ran = true;
            streamed->Commit();
        });
    }
    EXPECT_EQ(error, DiskFull);
    EXPECT_EQ(ran, stage.FailsAtCommit);
    // The walks' progress shows that the disk filled at the stage meant.
    EXPECT_GE(read, stage.FirstWalkMin);
    EXPECT_LE(read, stage.FirstWalkMax);
    EXPECT_GE(written, stage.SecondWalkMin);
    EXPECT_LE(written, stage.SecondWalkMax);

    if (stage.IntoSink) {
        // Nothing of a cut-off panel reaches the sink, at the commit neither.
        EXPECT_EQ(handed, 0u);
        EXPECT_TRUE(Entries(disk.Root()).empty());
    } else {
        EXPECT_EQ(test::ReadBytes(target), FormerBytes);
        EXPECT_EQ(Entries(disk.Root()), std::vector<std::string>{"panel.zbd"});
    }
    EXPECT_EQ(UsedBlocks(disk.Root()), usedBefore) << "a file without a name is left open";
}

INSTANTIATE_TEST_SUITE_P(Stages, StreamedDiskFullStageTest, ::testing::ValuesIn(Stages),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb
