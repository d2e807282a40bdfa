#include "cli/Progress.h"

#include <unistd.h>

#include <cstdio>

namespace zb::cli {

namespace {

// A terminal redraw per instance would slow a run of small boards; ten a second is enough.
constexpr std::chrono::milliseconds RedrawInterval{100};

}  // namespace

Progress::Progress(std::string activity, std::size_t total)
    : active_(isatty(STDERR_FILENO) == 1), activity_(std::move(activity)), total_(total) {}

Progress::~Progress() {
    Clear();
}

void Progress::Step(std::size_t index) {
    if (!active_)
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool first = shownLength_ == 0;
    if (!first && index + 1 != total_ && now - lastShown_ < RedrawInterval)
        return;
    lastShown_ = now;
    const std::string text = "zbcombine: " + activity_ + " instance " + std::to_string(index + 1) +
                             " of " + std::to_string(total_);
    // Blanks over the rest of a longer former text.
    const std::string padding(shownLength_ > text.size() ? shownLength_ - text.size() : 0, ' ');
    std::fprintf(stderr, "\r%s%s", text.c_str(), padding.c_str());
    std::fflush(stderr);
    shownLength_ = text.size();
}

void Progress::Clear() {
    if (shownLength_ == 0)
        return;
    std::fprintf(stderr, "\r%s\r", std::string(shownLength_, ' ').c_str());
    std::fflush(stderr);
    shownLength_ = 0;
}

}  // namespace zb::cli
