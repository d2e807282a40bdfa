// Every walk of the job places an error of a project's content at its file and line: the
// window's combine in memory, both walks of the streamed one, the plan's, the packer's; and a
// project that is not whole is refused by each of them alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/PanelPlan.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

using namespace std::string_literals;

// The comment on each line gives its 1-based number, which is the number the expected reports cite
// and the number Planted takes.
const std::vector<std::string> Project = {
    "[options]",                        // 1
    "[footprints]",                     // 2
    "[board]",                          // 3
    "  corner: 1 0 0 0 0",              // 4
    "  corner: 2 0 2540000 0 0",        // 5
    "  corner: 3 2540000 2540000 0 1",  // 6
    "[solder_mask_cutouts]",            // 7
    "[parts]",                          // 8
    "part: U1",                         // 9
    "  pos: 100 200 0 0",               // 10
    "[nets]",                           // 11
    "    vtx: 0 10 20",                 // 12
    "[texts]",                          // 13
    "text: \"X\" 1 2 3 4 0 5 6",        // 14
    "[end]",                            // 15
};

// Returns the project with CRLF endings, with the line at lineNumber (counted from 1) replaced.
// Because i + 1 is never 0, passing 0 replaces nothing and gives the whole project. Example:
// Planted(10, "  pos: oops 200 0 0") swaps out "  pos: 100 200 0 0".
std::string Planted(std::size_t lineNumber, const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < Project.size(); ++i)
        text += (i + 1 == lineNumber ? line : Project[i]) + "\r\n";
    return text;
}

using Walk = std::function<void(const JobRows&)>;

struct NamedWalk {
    const char* Name;
    Walk Run;
    bool Merges = true;  // the plan's walks only turn and measure
};

// Column keeps the default settings; Packed differs only in setting Pack, so each layout runs
// under the same walks.
const CombineSettings Column;
const CombineSettings Packed = [] {
    CombineSettings settings;
    settings.Pack = PanelPacking{};
    return settings;
}();

// The streamed walks capture folder by value and write out.zbd inside the temporary folder. The
// list is rebuilt for every case.
std::vector<NamedWalk> Walks(const std::string& folder) {
    return {
        {"in memory",
         [](const JobRows& rows) {
             TCombinedProject project;
             CombinePanel(rows, Column, project);
         }},
        {"in memory, packed",
         [](const JobRows& rows) {
             TCombinedProject project;
             CombinePanel(rows, Packed, project);
         }},
        {"streamed",
         [folder](const JobRows& rows) {
             StreamedCombine streamed(folder + "/out.zbd");
             streamed.Run(rows, Column, false);
         }},
        {"streamed, two threads",
         [folder](const JobRows& rows) {
             StreamedCombine streamed(folder + "/out.zbd");
             streamed.UseThreads(2);
             streamed.Run(rows, Column, true);
         }},
        {"the plan", [](const JobRows& rows) { MakePanelPlan(rows, Column); }, false},
        {"the plan, packed", [](const JobRows& rows) { MakePanelPlan(rows, Packed); }, false},
    };
}

// Only Error is caught. Any other exception escapes and fails the test instead of being reported
// as text.
std::string PlacedErrorOf(const Walk& walk, const JobRows& rows) {
    try {
        walk(rows);
    } catch (const Error& error) {
        return PlacedReportText(error);
    }
    return "(no error)";
}

// Each case overwrites the same file and asks for two copies at the case's rotation. The expected
// text is the path followed by the case's report, so the file is named exactly once.
TEST(ErrorPlaceTest, EveryWalkNamesTheFileAndLine) {
    test::TempDir dir;
    const std::string path = dir.Path("p.zbd");
    const struct {
        std::string Bytes;
        const char* Rotation;
        std::string Report;  // after the path
        // The same planted pos line is merge-only at rotation 0 but not at 180, so the turn
        // evidently reads the pos fields only when the copy is turned.
        bool MergeOnly;      // a field that only the merge reads
    } cases[] = {
        {Planted(10, "  pos: oops 200 0 0"), "0", ":10: 'oops' is not a valid integer value.",
         true},
        {Planted(10, "  pos: oops 200 0 0"), "180", ":10: 'oops' is not a valid integer value.",
         false},
        {Planted(12, "    vtx: 0 zz 20"), "0", ":12: 'zz' is not a valid integer value.", true},
        {Planted(12, "    vtx: 0 10"), "90", ":12: List index out of bounds (7)", false},
        {Planted(5, "  corner: 2 0"), "0", ":5: List index out of bounds (5)", false},
        {Planted(14, "text: \"X\" q 2 3 4 0 5 6"), "90", ":14: 'q' is not a valid integer value.",
         false},
        {Planted(9, "part: U\0"s + "1"), "0",
         ":9: A NUL byte, which no project holds; the file is damaged or not a project.", false},
        {Planted(15, "[ende]"), "0",
         ": The section \"[end]\" is missing; the file is cut short or not a project.", false},
        {Planted(13, "[nets]"), "0",
         ": The section \"[texts]\" is missing; the file is cut short or not a project.", false},
        {"notes\n", "0", ": List index out of bounds (1)", false},
    };
    for (const auto& c : cases) {
        test::WriteBytes(path, c.Bytes);
        test::RowTable rows;
        rows.rows = {{path, c.Rotation, "2"}};
        // When a case is merge-only, a plan walk, which never merges, must finish without error.
        // Every other pairing must give the same placed report.
        for (const NamedWalk& walk : Walks(dir.Root()))
            EXPECT_EQ(PlacedErrorOf(walk.Run, rows),
                      c.MergeOnly && !walk.Merges ? "(no error)" : path + c.Report)
                << walk.Name << ", " << ::testing::PrintToString(c.Bytes);
    }
}

// Every walk still takes the project whole.
TEST(ErrorPlaceTest, AWholeProjectPassesEveryWalk) {
    test::TempDir dir;
    const std::string path = dir.Path("p.zbd");
    // Line number 0 leaves the project unchanged, so this checks that the undamaged text passes
    // every walk at each of the four quarter turns.
    test::WriteBytes(path, Planted(0, ""));
    for (const char* rotation : {"0", "90", "180", "270"}) {
        test::RowTable rows;
        rows.rows = {{path, rotation, "2"}};
        for (const NamedWalk& walk : Walks(dir.Root()))
            EXPECT_EQ(PlacedErrorOf(walk.Run, rows), "(no error)") << walk.Name << rotation;
    }
}

}  // namespace
}  // namespace zb
