#pragma once

#include <string>
#include <vector>

namespace zb::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    std::vector<std::string> Entries() const;

  private:
    std::string root_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Lines joined with CR LF after each, as project files are written.
std::string CrLf(const std::vector<std::string>& lines);

}  // namespace zb::test
