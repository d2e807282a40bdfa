#include "LargeBuffer.h"

#include <sys/mman.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace zb::detail {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

#ifdef MADV_POPULATE_WRITE
// Faults in the pages of new buffers on a thread of its own. A fresh page costs the kernel a
// zeroing, and on a virtual machine often the host a page of its own, which can take longer than
// filling it; done here, it overlaps the work of the thread that fills the buffer. Populating
// never changes the bytes, so it may race the filling freely, and a block freed meanwhile only
// makes the call fail.
class Prefaulter {
  public:
    static Prefaulter& Instance() {
        static Prefaulter prefaulter;
        return prefaulter;
    }

    void Add(char* begin, std::size_t size) {
        {
            const std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
            blocks_.push_back({begin, size});
        }
        ready_.notify_one();
    }

    ~Prefaulter() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        ready_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

  private:
    Prefaulter() = default;

    struct Block {
        char* Begin;
        std::size_t Size;
    };

    void Run() {
        for (;;) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stop_ || !blocks_.empty(); });
                if (stop_)
                    return;
                block = blocks_.front();
                blocks_.pop_front();
            }
            madvise(block.Begin, block.Size, MADV_POPULATE_WRITE);
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Block> blocks_;
    bool stop_ = false;
    std::thread thread_;
};
#endif

}  // namespace

Bytes AllocateBytes(std::size_t size, std::size_t& capacity, [[maybe_unused]] bool ahead) {
    void* block = nullptr;
    if (size >= HugePage) {
        capacity = (size + HugePage - 1) / HugePage * HugePage;
        block = std::aligned_alloc(HugePage, capacity);
#ifdef MADV_HUGEPAGE
        // Advice only: without huge pages the buffer works the same, just slower to fill.
        if (block)
            madvise(block, capacity, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
        const std::size_t skipped = ahead ? 0 : HugePage;
        if (block && capacity > skipped)
            Prefaulter::Instance().Add(static_cast<char*>(block) + skipped, capacity - skipped);
#endif
    } else {
        capacity = size > 0 ? size : 1;
        block = std::malloc(capacity);
    }
    if (!block)
        throw std::bad_alloc();
    return Bytes(static_cast<char*>(block));
}

}  // namespace zb::detail
