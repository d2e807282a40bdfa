#include "base/ProjectLines.h"

namespace zb {

namespace {

// Where the line that ends at `end` begins: after the line end before it, or at 0.
std::size_t LineBeginBefore(const char* data, std::size_t end) {
    std::size_t begin = end;
    while (begin > 0 && data[begin - 1] != '\n' && data[begin - 1] != '\r')
        --begin;
    return begin;
}

// Where the line before the one that begins at `begin` ends: before its CR LF, LF or CR.
std::size_t LineEndBefore(const char* data, std::size_t begin) {
    std::size_t end = begin - 1;
    if (data[end] == '\n' && end > 0 && data[end - 1] == '\r')
        --end;
    return end;
}

}  // namespace

std::string_view ProjectLines::front() const {
    if (separate_.data())
        return separate_.front();
    return text_.substr(0, FindLineEnd(text_.data(), 0, text_.size()));
}

std::string_view ProjectLines::back() const {
    if (separate_.data())
        return separate_.back();
    const char* data = text_.data();
    const char last = text_.back();
    // The text's last line needs no line end; one that has it ends before it.
    const std::size_t end =
        last == '\n' || last == '\r' ? LineEndBefore(data, text_.size()) : text_.size();
    const std::size_t begin = LineBeginBefore(data, end);
    return text_.substr(begin, end - begin);
}

void ProjectLines::MoveTo(std::size_t i) const {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    if (at_ != Nowhere && i + 1 == at_) {
        // The line before, found backwards: a section's last lines are walked that way.
        atEnd_ = LineEndBefore(data, atBegin_);
        atBegin_ = LineBeginBefore(data, atEnd_);
        at_ = i;
        return;
    }
    // From the line found last where it lies in the stride before i, else from the index.
    if (at_ == Nowhere || i < at_ || i - at_ > i % LineIndex::LineStride) {
        const std::size_t entry = i / LineIndex::LineStride;
        const auto header = std::lower_bound(index_.Headers.begin(), index_.Headers.end(), i);
        if (header != index_.Headers.end() && *header - i < i % LineIndex::LineStride) {
            // Back from the header after i, nearer than the index's entry before it.
            at_ = *header;
            atBegin_ =
                index_.HeaderStarts[static_cast<std::size_t>(header - index_.Headers.begin())];
            atEnd_ = FindLineEnd(data, atBegin_, size);
            while (at_ > i) {
                atEnd_ = LineEndBefore(data, atBegin_);
                atBegin_ = LineBeginBefore(data, atEnd_);
                --at_;
            }
            return;
        }
        at_ = entry * LineIndex::LineStride;
        atBegin_ = index_.Starts[entry];
        atEnd_ = FindLineEnd(data, atBegin_, size);
    }
    while (at_ < i) {
        atBegin_ = detail::NextLineStart(data, atEnd_, size);
        atEnd_ = FindLineEnd(data, atBegin_, size);
        ++at_;
    }
}

ProjectLines::Iterator::Iterator(const ProjectLines* lines, std::size_t at)
    : lines_(lines), at_(at) {
    if (!lines->separate_.data() && at < lines->size()) {
        // Only begin() starts inside the text.
        begin_ = lines->index_.Starts[0];
        end_ = FindLineEnd(lines->text_.data(), begin_, lines->text_.size());
    }
}

std::string_view ProjectLines::Iterator::operator*() const {
    if (lines_->separate_.data())
        return lines_->separate_[at_];
    return {lines_->text_.data() + begin_, end_ - begin_};
}

ProjectLines::Iterator& ProjectLines::Iterator::operator++() {
    ++at_;
    if (!lines_->separate_.data() && at_ < lines_->size()) {
        const char* data = lines_->text_.data();
        const std::size_t size = lines_->text_.size();
        begin_ = detail::NextLineStart(data, end_, size);
        end_ = FindLineEnd(data, begin_, size);
    }
    return *this;
}

}  // namespace zb
