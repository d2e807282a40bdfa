#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "base/LineEnds.h"

namespace zb {

// Where every LineStride-th line of a text begins, and how many lines it has: a project of
// one-byte lines has no room for even four bytes per line, so its lines are found again from
// the nearest of these on. Offsets fit 32 bits: no project held is larger than 1 GiB.
struct LineIndex {
    static constexpr std::size_t LineStride = 64;
    std::span<const std::uint32_t> Starts;
    std::size_t Count = 0;
    // The headers (lines from 1 on that begin with "[") and where each begins: the walks go from
    // section to section, and find a header, or the line before it, from here.
    std::span<const std::size_t> Headers;
    std::span<const std::uint32_t> HeaderStarts;
};

// The lines of a project text, cut at CR LF, LF or CR as ParseProjectText cuts them, without a
// stored view per line: line i is found from the index and remembered, so that asking for the
// same line again, the next or the one before costs one scan of that line. A view is cheap to
// copy, and each copy finds its lines on its own, so two threads never share one. Also a view of
// lines kept each on its own, for texts that are not one block of bytes.
//
// The text, the index and the lines must outlive the view.
class ProjectLines {
  public:
    ProjectLines() = default;
    ProjectLines(std::string_view text, LineIndex index) : text_(text), index_(index) {}
    ProjectLines(std::span<const std::string_view> lines)  // NOLINT: a span of lines is a view
        : separate_(lines) {}
    ProjectLines(const std::vector<std::string_view>& lines)  // NOLINT: as the span
        : separate_(lines) {}

    std::size_t size() const { return separate_.data() ? separate_.size() : index_.Count; }
    bool empty() const { return size() == 0; }

    // Line i, i < size(); the view stays valid as long as the text.
    std::string_view operator[](std::size_t i) const {
        if (separate_.data())
            return separate_[i];
        if (i != at_) {
            // The next line, the way of every walk, found here without a call.
            if (i == at_ + 1 && at_ != Nowhere) {
                atBegin_ = detail::NextLineStart(text_.data(), atEnd_, text_.size());
                atEnd_ = FindLineEnd(text_.data(), atBegin_, text_.size());
                at_ = i;
            } else {
                MoveTo(i);
            }
        }
        return {text_.data() + atBegin_, atEnd_ - atBegin_};
    }

    // The first and last lines, found without moving from the line found last.
    std::string_view front() const;
    std::string_view back() const;

    // The entries of the index: far fewer than the lines.
    std::size_t IndexSize() const { return index_.Starts.size(); }

    // Walks the lines in order, each found from the end of the one before.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        Iterator() = default;
        std::string_view operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        friend class ProjectLines;
        Iterator(const ProjectLines* lines, std::size_t at);

        const ProjectLines* lines_ = nullptr;
        std::size_t at_ = 0;
        std::size_t begin_ = 0;
        std::size_t end_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

  private:
    static constexpr std::size_t Nowhere = static_cast<std::size_t>(-1);

    void MoveTo(std::size_t i) const;

    std::string_view text_;
    LineIndex index_;
    std::span<const std::string_view> separate_;
    // The line found last: its number and where it begins and ends in the text.
    mutable std::size_t at_ = Nowhere;
    mutable std::size_t atBegin_ = 0;
    mutable std::size_t atEnd_ = 0;
};

// Cuts `text` into lines: fills `starts` with the index's offsets, calls `line(i, line)` for
// every line in order, and gives the count.
template <typename Each, typename Starts>
std::size_t CutIntoLines(std::string_view text, Starts& starts, Each&& line) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t count = 0;
    for (std::size_t start = 0; start < size; ++count) {
        const std::size_t end = FindLineEnd(data, start, size);
        if (count % LineIndex::LineStride == 0)
            starts.push_back(static_cast<std::uint32_t>(start));
        line(count, std::string_view(data + start, end - start));
        start = detail::NextLineStart(data, end, size);
    }
    return count;
}

}  // namespace zb
