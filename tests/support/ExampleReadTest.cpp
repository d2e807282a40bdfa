// Every example reads as the layout program reads it, and each example job keeps to one file
// version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectReadCheck.h"
#include "TestFiles.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ExampleProjects() {
    std::vector<fs::path> projects;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZB_EXAMPLES))
        if (entry.path().extension() == ".zbd")
            projects.push_back(entry.path());
    std::sort(projects.begin(), projects.end());
    return projects;
}

bool OfTheNewerVersion(const std::string& text) {
    const std::size_t at = text.find("file_version: ");
    return at != std::string::npos && std::stod(text.substr(at + 14)) >= 2.0199;
}

// A job file's project names, in order.
std::vector<std::string> JobProjects(const std::string& job) {
    std::vector<std::string> names;
    std::istringstream in(ReadBytes(std::string(ZB_EXAMPLES) + "/" + job));
    for (std::string row; std::getline(in, row);)
        if (!row.empty())
            names.push_back(row.substr(0, row.find(',')));
    return names;
}

class ExampleReadTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ExampleReadTest, ReadsWithoutAFault) {
    const std::vector<ReadFault> faults = CheckProjectRead(ReadBytes(GetParam()));
    EXPECT_TRUE(faults.empty()) << FaultText(faults);
}

// The layout program writes CR LF after every line; the examples are as it writes them.
TEST_P(ExampleReadTest, EndsEveryLineWithCrLf) {
    const std::string text = ReadBytes(GetParam());
    ASSERT_TRUE(text.ends_with("[end]\r\n"));
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "byte " << at;
    EXPECT_EQ(text.find("\r\r"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleReadTest, ::testing::ValuesIn(ExampleProjects()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The demo job shows the older version alone and the newer job the newer version alone; both
// name only examples that are there.
TEST(ExampleJobsTest, KeepTheTwoVersionsApart) {
    const struct {
        const char* Job;
        bool Newer;
    } jobs[] = {{"demo.zbq", false}, {"newer.zbq", true}};
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.Job);
        const std::string bytes = ReadBytes(std::string(ZB_EXAMPLES) + "/" + job.Job);
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        const std::vector<std::string> projects = JobProjects(job.Job);
        EXPECT_GE(projects.size(), 3u);
        for (const std::string& project : projects) {
            const fs::path path = fs::path(ZB_EXAMPLES) / project;
            ASSERT_TRUE(fs::exists(path)) << project;
            EXPECT_EQ(OfTheNewerVersion(ReadBytes(path)), job.Newer) << project;
        }
    }
    std::size_t newer = 0;
    for (const fs::path& project : ExampleProjects())
        newer += OfTheNewerVersion(ReadBytes(project));
    EXPECT_GE(newer, 2u);
}

// The fixture of the newer-version tests is a sketch that the combiner takes, not a project that
// the layout program reads: its version, 2.010, is still the older one, and its footprint, outline
// and net lines are cut short. Its faults are pinned, so that a change of the check shows here.
TEST(ProjectReadCheckTest, FindsTheFaultsOfTheNewerVersionFixture) {
    const std::vector<ReadFault> expected = {
        {8, "pin: follows no line that declares it"},
        {12, "outline: has 1 parameters where 2 are read"},
        {13, "corner: follows no line that declares it"},
        {20, "[graphics] is read only from file version 2.0199 on"},
        {39, "pin: has 5 parameters where 2 are read"},
        {39, "pin R1.1: footprint \"R0603\" has no such pin"},
        {40, "vtx: follows no line that declares it"},
        {45, "text_line: is read only from file version 2.0199 on"},
        {46, "text_line: is read only from file version 2.0199 on"},
        {48, "[merges] is read only from file version 2.0199 on"},
    };
    EXPECT_EQ(CheckProjectRead(ReadBytes(std::string(ZB_CORE_FIXTURES) + "/newer-version.zbd")),
              expected);
}

}  // namespace
}  // namespace zb::test
