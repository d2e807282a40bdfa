// The streamed combine writes the copies after the first of a project from how the first one
// merged, each with its own prefix, offsets and group shift. The bytes must be those of the
// combine in memory for files with any line ends, with lines that only the slow way can turn,
// with merge groups, with unchanged runs longer than one copy step, with runs of empty lines,
// and when projects and turns change from row to row, on one thread and on two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSupport.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/StreamedCombine.h"

namespace zb {
namespace {

const std::string Newer = std::string(ZB_TEST_FIXTURES) + "/kept/newer.zbd";
const std::string Blinker = std::string(ZB_EXAMPLES) + "/led-blinker.zbd";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text with `lines` inserted after the first line that begins with `after`.
std::string Inserted(std::string text, const std::string& after, const std::string& lines) {
    const std::size_t at = text.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    text.insert(text.find("\r\n", at) + 2, lines);
    return text;
}

std::string Repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line + std::to_string(i) + "\r\n";
    return lines;
}

std::string InMemory(const JobRows& rows) {
    TCombinedProject project;
    EXPECT_TRUE(CombinePanel(rows, {100, 100, 30000}, project).AllFit());
    std::string bytes;
    WriteCombinedProject(project, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

std::string Streamed(const JobRows& rows, std::size_t threads, const std::string& target) {
    StreamedCombine streamed(target);
    streamed.UseThreads(threads);
    EXPECT_TRUE(streamed.Run(rows, {100, 100, 30000}, false).AllFit());
    streamed.Commit();
    return test::ReadBytes(target);
}

TEST(ReplayedCopiesTest, GiveTheBytesOfTheCombineInMemory) {
    const std::string newer = test::ReadBytes(Newer);
    const std::string blinker = test::ReadBytes(Blinker);
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"merge groups, shifted per copy", newer},
        {"line ends LF", Replaced(newer, "\r\n", "\n")},
        {"line ends CR", Replaced(blinker, "\r\n", "\r")},
        {"line ends mixed", Replaced(blinker, "]\r\n", "]\n")},
        // Each quarter turn drops the final blank, so these lines are turned one turn at a
        // time; numbers in other forms are read by the full syntax.
        {"lines turned the slow way", Inserted(newer, "    vtx: ",
                                               "    vtx: 5 0 0 0 0 0 10 20 \r\n"
                                               "    vtx: 6 0 0 0 0 0 $1F -0 \r\n")},
        // Far more unchanged lines in a row than one step holds, and enough lines that two
        // threads share the span.
        {"long unchanged runs", Inserted(blinker, "net: ", Repeated("  connect: 1 2 ", 6000))},
        // Empty lines of every line end, each written as CR LF, in runs that two threads share.
        {"runs of empty lines",
         Inserted(blinker, "net: ",
                  std::string(9000, '\n') + "\r\n\r\n" + std::string(3000, '\r') + "\n\r\n" +
                      Repeated("  connect: 1 2 ", 3) + std::string(5000, '\n'))},
    };
    for (const auto& c : cases) {
        test::TempDir folder;
        const std::string project = folder.Path("project.zbd");
        const std::string other = folder.Path("other.zbd");
        test::WriteBytes(project, c.Text);
        test::WriteBytes(other, c.Name == cases[0].Name ? blinker : newer);
        test::RowTable rows;
        rows.rows = {
            {project, "0", "3"}, {project, "90", "2"}, {other, "270", "2"}, {project, "90", "3"}};
        const std::string expected = InMemory(rows);
        for (const std::size_t threads : {1u, 2u})
            EXPECT_EQ(Streamed(rows, threads, folder.Path("out.zbd")), expected)
                << c.Name << ", threads " << threads;
    }
}

}  // namespace
}  // namespace zb
