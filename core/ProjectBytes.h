#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LargeBuffer.h"
#include "ZBDFunctions.h"

namespace zb::detail {

// The first CR or LF at or after pos, or size.
std::size_t FindLineEnd(const char* data, std::size_t pos, std::size_t size);

// A project file as bytes and the places of its lines, cut as ParseProjectText cuts them. The
// buffers are kept from one file to the next, so reading copy after copy allocates nothing.
class ProjectBytes {
  public:
    // Raises FileOpenError with the full path, as ReadProjectFile does.
    void Read(const std::string& path);
    void Assign(std::string_view bytes);

    // The bytes before the first NUL: what the lines are cut from.
    std::string_view Text() const { return {data_.get(), textSize_}; }

    // A text of 4 GiB or more is not cut into lines here (LineCount() is then 0).
    bool TooLarge() const { return tooLarge_; }
    std::size_t LineCount() const { return lineCount_; }
    std::string_view Line(std::size_t index) const {
        const Span& span = Spans()[index];
        return {data_.get() + span.Begin, span.End - span.Begin};
    }

  private:
    struct Span {
        std::uint32_t Begin;
        std::uint32_t End;
    };
    void Reserve(std::size_t size);
    void CutLines();
    Span* Spans() const { return reinterpret_cast<Span*>(lines_.get()); }

    Bytes data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t textSize_ = 0;
    bool tooLarge_ = false;
    // The line places, in a buffer of its own kind: a 20 MB project has half a million lines.
    Bytes lines_;
    std::size_t lineCount_ = 0;
    std::size_t lineRoom_ = 0;
};

// The lines as a project text, as ParseProjectText gives them.
TProjectText ProjectTextOf(const ProjectBytes& bytes);

}  // namespace zb::detail
