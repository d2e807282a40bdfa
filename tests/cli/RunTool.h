#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace zb::test {

struct ToolResult {
    int Status = -1;  // the exit status; -1 when the tool did not exit normally
    std::string Out;
    std::string Err;  // with RunToolOnTerminal: what the terminal received
};

// Runs zbcombine with the arguments in the folder, standard input closed.
ToolResult RunTool(const std::vector<std::string>& args, const std::filesystem::path& folder);

// The same with standard error on a pseudo-terminal.
ToolResult RunToolOnTerminal(const std::vector<std::string>& args,
                             const std::filesystem::path& folder);

// A fresh folder under the system's temporary folder holding copies of the fixture files,
// removed with everything in it at the end of the test.
class FixtureFolder {
  public:
    FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    TempDir folder_;
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string LastLine(const std::string& text);
// The blank-separated words of a line, as a plan table's fields.
std::vector<std::string> Words(const std::string& line);
// Every occurrence of "{dir}" replaced by the folder.
std::string InFolder(std::string text, const std::filesystem::path& folder);

}  // namespace zb::test
