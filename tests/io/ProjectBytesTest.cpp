// A project read copy after copy: a file that is still the one read before is neither read nor
// cut again, and any other file, or the same path with other bytes, gives its own lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestFiles.h"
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

}  // namespace
}  // namespace zb
