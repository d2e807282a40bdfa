/*
 * Runs tasks one at a time on a single worker thread that the constructor starts on Serve().
 * Start() waits until no task is pending, stores the task, clears the last failure and sets busy_.
 * Serve() takes the task, runs it outside the lock, keeps any exception and clears busy_. Wait()
 * blocks until busy_ is clear and rethrows that exception. The destructor waits for the task
 * first, so stopping_ is only ever seen while idle.
 */
#include "base/SideThread.h"

#include <utility>

namespace zb {

SideThread::SideThread() : thread_([this] { Serve(); }) {}

SideThread::~SideThread() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SideThread::Start(std::function<void()> task) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        task_ = std::move(task);
        failure_ = nullptr;
        busy_ = true;
    }
    changed_.notify_all();
}

bool SideThread::Wait() {
    std::unique_lock lock(mutex_);
    const bool waited = busy_;
    changed_.wait(lock, [this] { return !busy_; });
    if (std::exception_ptr failure = std::exchange(failure_, nullptr))
        std::rethrow_exception(failure);
    return waited;
}

void SideThread::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_)
            return;
        std::function<void()> task = std::move(task_);
        // The lock is released while the task runs, so that Start() and Wait() can block on
        // changed_ meanwhile.
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace zb
