#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zb {

// A second thread for work beside the caller's own: one task at a time, handed over by Start()
// and waited for by Wait(), which raises what the task raised. Made only when a caller asks for
// a second thread; the destructor waits for the task and ends the thread.
class SideThread {
  public:
    SideThread();
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    void Start(std::function<void()> task);
    // True when the task was still running, so that the caller had to wait for it.
    bool Wait();

  private:
    void Serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;
    bool busy_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace zb
