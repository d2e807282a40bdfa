// A project read copy after copy: a file that is still the one read before is neither read nor
// cut again, and any other file, or the same path with other bytes, gives its own lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "base/Errors.h"
#include "io/ProjectBytes.h"

namespace zb {
namespace {

std::vector<std::string> LinesOf(const detail::ProjectBytes& bytes) {
    return {bytes.Lines().begin(), bytes.Lines().end()};
}

TEST(ProjectBytesTest, GivesEachReadTheFileAsItIsThen) {
    test::TempDir dir;
    const std::string project = dir.Path("project.zbd");
    const std::string twin = dir.Path("twin.zbd");
    test::WriteBytes(project, "[options]\r\nunits: 1\r\n");
    test::WriteBytes(twin, "[options]\r\nunits: 1\r\n");
    detail::ProjectBytes bytes;

    bytes.Read(project);
    const std::uint64_t firstCut = bytes.Cuts();
    bytes.Read(project);
    EXPECT_EQ(bytes.Cuts(), firstCut) << "the same file again is not cut again";
    bytes.Read(twin);
    EXPECT_EQ(bytes.Cuts(), firstCut) << "the same bytes in another file are not cut again";
    EXPECT_NE(bytes.Stamp(), detail::ProjectBytes().Stamp());

    const struct {
        const char* Name;
        std::string Bytes;
        bool ByRename;
    } changes[] = {
        {"rewritten longer", "[options]\r\nunits: 22\r\n", false},
        // Same size: only the new file's inode tells it apart in the same clock tick.
        {"replaced by a file of the same size", "[options]\r\nunits: 33\r\n", true},
        {"rewritten shorter", "[end]\r\n", false},
    };
    for (const auto& change : changes) {
        bytes.Read(project);
        const std::uint64_t before = bytes.Cuts();
        if (change.ByRename) {
            test::WriteBytes(project + ".new", change.Bytes);
            ASSERT_EQ(std::rename((project + ".new").c_str(), project.c_str()), 0);
        } else {
            test::WriteBytes(project, change.Bytes);
        }
        bytes.Read(project);
        EXPECT_NE(bytes.Cuts(), before) << change.Name;
        EXPECT_EQ(bytes.Text(), change.Bytes) << change.Name;
    }
    EXPECT_EQ(LinesOf(bytes), std::vector<std::string>{"[end]"});
}

// A file of more than 1 GiB is refused before anything of it is held: no board needs that
// much, and a sparse file of any size would otherwise be read whole. The bytes of the read
// before stay as they were.
TEST(ProjectBytesTest, RefusesAProjectOfMoreThanOneGibibyte) {
    test::TempDir dir;
    const std::string small = dir.Path("small.zbd");
    const std::string huge = dir.Path("huge.zbd");
    test::WriteBytes(small, "[options]\r\n");
    std::FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(detail::ProjectBytes::LargestProject + 1)),
              0);
    std::fclose(file);
    detail::ProjectBytes bytes;
    bytes.Read(small);
    try {
        bytes.Read(huge);
        ADD_FAILURE() << "read a file of more than 1 GiB";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The project \"" + huge + "\" is larger than 1 GiB, more than any board needs");
    }
    EXPECT_EQ(LinesOf(bytes), std::vector<std::string>{"[options]"});
}

}  // namespace
}  // namespace zb
