#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// An ordered list of project lines kept as the bytes they are written as (each line followed by
// CR LF) in large chunks: a combined project of hundreds of megabytes is held without a heap
// block per line and written with a handful of system calls. Lines never hold CR or LF, since
// reading a project cuts at them.
class LineList {
  public:
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear();

    void Append(std::string_view line);

    // Building a line in place: Begin() gives the buffer to append the line's bytes to,
    // EndLine() closes it. No other call may come between the two.
    std::string& BeginLine(std::size_t expectedLength);
    void EndLine();

    // The bytes as they are written: every line followed by CR LF.
    void ForEachChunk(const std::function<void(std::string_view)>& sink) const;

    // The lines without terminators; meant for tests and small lists.
    std::vector<std::string> Lines() const;

  private:
    std::vector<std::string> chunks_;
    std::size_t count_ = 0;
};

}  // namespace zb
