#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

namespace zb::cli {

// "instance k of n" on standard error while a run reads its files, only when standard error
// is a terminal: a log or a pipe gets nothing extra. The line is rewritten in place and erased
// when the run ends, so the messages after it stand on a clean line.
class Progress {
  public:
    Progress(std::string activity, std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Called before instance `index` (from 0) is read.
    void Step(std::size_t index);
    // The same count again, for the next activity of the run.
    void Rename(std::string activity) { activity_ = std::move(activity); }
    void Clear();

  private:
    bool active_;
    std::string activity_;
    std::size_t total_;
    std::size_t shownLength_ = 0;
    std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace zb::cli
