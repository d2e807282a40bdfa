#include "io/ProjectBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/Errors.h"
#include "base/LineEnds.h"
#include "format/LineKinds.h"
#include "io/TextFile.h"

namespace zb {

namespace {

static_assert(ProjectBytes::LargestProject <= 0xFFFFFFFFu, "line offsets are 32-bit");

// Files up to this size count as small: kept from one walk to the next when asked to.
constexpr std::size_t SmallFile = std::size_t{1} << 20;
// Reserved ahead at most. A stat size may be a sparse file's, a hole of gigabytes that reads as
// NULs; beyond this the buffer grows with the bytes that really come.
constexpr std::size_t LargestReserve = std::size_t{64} << 20;
// Kept small files are laid one after the other into chunks of this size, on huge pages: a
// page fault every 4 KiB of a thousand small files costs more than reading them again.
constexpr std::size_t KeptChunk = std::size_t{4} << 20;
static_assert(KeptChunk >= SmallFile);
// Asked of the kernel in one read: a file of NULs fills no more than this before its first NUL
// ends the text.
constexpr std::size_t LargestRead = std::size_t{8} << 20;

std::function<void(const std::string&)>& ReadHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::size_t& ProjectBound() {
    static std::size_t bytes = ProjectBytes::LargestProject;
    return bytes;
}

std::int64_t& StampResolution() {
    static std::int64_t nanoseconds = 1;
    return nanoseconds;
}

FileStamp StampOf(const struct stat& info) {
    const auto nanoseconds = [](const timespec& time) {
        const std::int64_t at = std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
        return at - at % StampResolution();
    };
    return {info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

}  // namespace

std::uint64_t detail::ChecksumOf(std::string_view bytes) {
    // Each step is a bijection of the state for a given word, so an edit within one word always
    // shows; wider edits collide about once in 2^64.
    std::uint64_t state = 0x9E3779B97F4A7C15u ^ bytes.size();
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    const auto step = [&state](std::uint64_t word) {
        state = (state ^ word) * 0xFF51AFD7ED558CCDu;
        state ^= state >> 32;
    };
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        step(word);
    }
    std::uint64_t tail = 0;
    if (left != 0)
        std::memcpy(&tail, at, left);
    step(tail);
    return state;
}

void SetStampResolutionForTests(std::int64_t nanoseconds) {
    StampResolution() = nanoseconds;
}

void detail::SetLargestProjectForTests(std::size_t bytes) {
    ProjectBound() = bytes != 0 ? bytes : ProjectBytes::LargestProject;
}

void SetReadHookForTests(std::function<void(const std::string& path)> hook) {
    ReadHook() = std::move(hook);
}

void ProjectBytes::Buffer::Reserve(std::size_t size) {
    if (size <= Capacity)
        return;
    std::size_t capacity = 0;
    ByteBlock grown = AllocateBytes(size, capacity);
    if (Size != 0)
        std::memcpy(grown.get(), Data.get(), Size);
    Data = std::move(grown);
    Capacity = capacity;
}

void ProjectBytes::Read(const std::string& path) {
    if (!kept_.empty() && TakeKept(path))
        return;
    // Made only for a message: most reads raise none.
    const auto fullPath = [&path] {
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    // Without O_NONBLOCK a pipe that nobody writes to would hold the open forever; a regular
    // file reads the same either way, so only other files are set back to blocking reads.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileOpenError(fullPath(), errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        stamp_ = {};
        regular_ = false;
        close(fd);
        throw FileOpenError(fullPath(), error);
    }
    if (!S_ISREG(info.st_mode))
        fcntl(fd, F_SETFL, 0);
    const FileStamp stamp = StampOf(info);
    // The file just read, unchanged since (copy after copy of one project): its bytes are here.
    const bool same = cut_ && regular_ && S_ISREG(info.st_mode) && stamp == stamp_;
    stamp_ = stamp;
    regular_ = S_ISREG(info.st_mode);
    if (same) {
        close(fd);
        return;
    }
    const auto tooLarge = [&] {
        return Error("The project \"" + PrintedPath(fullPath()) +
                     "\" is larger than 1 GiB, more than any board needs");
    };
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > ProjectBound()) {
        regular_ = false;
        close(fd);
        throw tooLarge();
    }
    Buffer& in = read_;
    in.Size = 0;
    // One byte more than the file, so that the read that finds its end needs no growing, and
    // a large file is not copied from a grown buffer into the next, which would hold it twice.
    // A sparse file (fewer blocks than its size) reserves no more than LargestReserve.
    const auto stored = static_cast<std::size_t>(info.st_blocks) * 512;
    in.Reserve(S_ISREG(info.st_mode) ? std::min(static_cast<std::size_t>(info.st_size) + 1,
                                                std::max(LargestReserve, stored + 1))
                                     : 4096);
    // A regular file that gave its size in bytes has no more to give unless it grew, which the
    // stat after the read shows: the read that would find its end is left out.
    const std::size_t statSize =
        S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (ReadHook())
        ReadHook()(path);
    const int error = detail::ReadUntilEnd(
        fd,
        [&](std::size_t& free) {
            if (in.Size == in.Capacity)
                in.Reserve(in.Capacity * 2);
            free = std::min(in.Capacity - in.Size, LargestRead);
            return in.Data.get() + in.Size;
        },
        [&](std::size_t got) {
            // A NUL ends the text, so an endless device (/dev/zero) is read only up to its first
            // one.
            const bool endsText = std::memchr(in.Data.get() + in.Size, '\0', got);
            in.Size += got;
            // A device or a pipe that yields more is cut off there.
            return !endsText && in.Size <= ProjectBound() && in.Size != statSize;
        });
    if (error != 0) {
        regular_ = false;
        close(fd);
        throw FileOpenError(fullPath(), error);
    }
    if (in.Size > ProjectBound()) {
        regular_ = false;
        close(fd);
        throw tooLarge();
    }
    // A file written while it was read has another stamp after: its bytes may be torn.
    struct stat after {};
    steady_ = !regular_ || (fstat(fd, &after) == 0 && StampOf(after) == stamp);
    close(fd);
    checksum_ = detail::ChecksumOf({in.Data.get(), in.Size});
    if (kept_.empty() || !TakeKnownLines(path))
        TakeRead();
    if (!steady_ || !regular_)
        return;
    if (size_ <= SmallFile && keptBytes_ + size_ <= keepBound_)
        Keep(path, true);
    else if (indexBytes_ < indexBound_)
        Keep(path, false);
}

// The bytes of read_ become those the lines are cut from, unless they are those already cut.
void ProjectBytes::TakeRead() {
    const Buffer& in = read_;
    if (cut_ && !fromKept_ && in.Size == bytes_.Size &&
        (in.Size == 0 || std::memcmp(in.Data.get(), bytes_.Data.get(), in.Size) == 0))
        return;
    cut_ = false;
    std::swap(bytes_, read_);
    CutLines();
}

void ProjectBytes::KeepSmallFiles(std::size_t bound) {
    keepBound_ = bound;
    if (bound == 0) {
        // Lines taken from a kept file go with it: the next read reads.
        if (fromKept_)
            cut_ = false;
        keptChunks_.clear();
        chunkFree_ = 0;
        keptBytes_ = 0;
        std::erase_if(kept_, [](const auto& entry) { return entry.second.HasBytes; });
    }
}

void ProjectBytes::KeepLineIndexes(std::size_t bound) {
    indexBound_ = bound;
    if (bound == 0) {
        indexBytes_ = 0;
        std::erase_if(kept_, [](const auto& entry) { return !entry.second.HasBytes; });
    }
}

// A file read again with the stamp and the bytes of a read before: its index is that read's.
bool ProjectBytes::TakeKnownLines(const std::string& path) {
    const auto place = kept_.find(path);
    if (place == kept_.end())
        return false;
    const Kept& kept = place->second;
    if (kept.Stamp != stamp_ || kept.Size != read_.Size || kept.Checksum != checksum_)
        return false;
    std::swap(bytes_, read_);
    std::swap(lineStarts_, formerLineStarts_);
    std::swap(headers_, formerHeaders_);
    std::swap(headerStarts_, formerHeaderStarts_);
    lineStarts_.assign(kept.Starts.begin(), kept.Starts.end());
    headers_.assign(kept.Headers.begin(), kept.Headers.end());
    headerStarts_.assign(kept.HeaderStarts.begin(), kept.HeaderStarts.end());
    data_ = bytes_.Data.get();
    size_ = bytes_.Size;
    textSize_ = kept.TextSize;
    lineCount_ = kept.LineCount;
    starts_ = lineStarts_;
    headersView_ = headers_;
    headerStartsView_ = headerStarts_;
    fromKept_ = false;
    cut_ = true;
    cuts_ = kept.Cut;
    return true;
}

// The lines at hand, those just read and cut, are kept for the path, and with `withBytes` their
// bytes too. A path kept already keeps what it has: its stamp, if it changed, no longer matches.
void ProjectBytes::Keep(const std::string& path, bool withBytes) {
    const auto [place, added] = kept_.try_emplace(path);
    if (!added)
        return;
    Kept& kept = place->second;
    kept.Stamp = stamp_;
    kept.Checksum = checksum_;
    kept.Cut = cuts_;
    kept.Size = size_;
    kept.TextSize = textSize_;
    kept.LineCount = lineCount_;
    kept.Starts.assign(starts_.begin(), starts_.end());
    kept.Headers.assign(headersView_.begin(), headersView_.end());
    kept.HeaderStarts.assign(headerStartsView_.begin(), headerStartsView_.end());
    const std::size_t index = kept.Starts.size() * sizeof(std::uint32_t) +
                              kept.Headers.size() * (sizeof(std::size_t) + sizeof(std::uint32_t));
    if (!withBytes) {
        indexBytes_ += index;
        return;
    }
    if (keptChunks_.empty() || chunkFree_ < size_) {
        keptChunks_.push_back(AllocateBytes(KeptChunk, chunkSize_));
        chunkFree_ = chunkSize_;
    }
    char* at = keptChunks_.back().get() + (chunkSize_ - chunkFree_);
    if (size_ != 0)
        std::memcpy(at, data_, size_);
    chunkFree_ -= size_;
    kept.HasBytes = true;
    kept.Bytes = {at, size_};
    keptBytes_ += size_ + index;
}

// A kept file whose stamp is still the one of its first read is taken from memory: the bytes are
// the ones of that read, so a copy of it can never mix two versions of the file.
bool ProjectBytes::TakeKept(const std::string& path) {
    const auto place = kept_.find(path);
    if (place == kept_.end() || !place->second.HasBytes)
        return false;
    const Kept& kept = place->second;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || StampOf(info) != kept.Stamp)
        return false;
    const bool here = cut_ && regular_ && stamp_ == kept.Stamp && checksum_ == kept.Checksum;
    stamp_ = kept.Stamp;
    regular_ = true;
    steady_ = true;
    checksum_ = kept.Checksum;
    if (here)
        return true;
    data_ = kept.Bytes.data();
    size_ = kept.Bytes.size();
    textSize_ = kept.TextSize;
    lineCount_ = kept.LineCount;
    starts_ = kept.Starts;
    headersView_ = kept.Headers;
    headerStartsView_ = kept.HeaderStarts;
    fromKept_ = true;
    cut_ = true;
    cuts_ = kept.Cut;
    return true;
}

void ProjectBytes::Assign(std::string_view bytes) {
    // The index of the lines holds 32-bit offsets.
    if (bytes.size() > LargestProject)
        throw Error("A project larger than 1 GiB, more than any board needs");
    cut_ = false;
    regular_ = false;
    steady_ = true;
    checksum_ = detail::ChecksumOf(bytes);
    read_.Size = 0;
    read_.Reserve(bytes.size());
    if (!bytes.empty())
        std::memcpy(read_.Data.get(), bytes.data(), bytes.size());
    read_.Size = bytes.size();
    std::swap(bytes_, read_);
    CutLines();
}

void ProjectBytes::CutLines() {
    const char* data = bytes_.Data.get();
    const std::size_t total = bytes_.Size;
    const void* nul = total ? std::memchr(data, '\0', total) : nullptr;
    textSize_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : total;
    std::swap(lineStarts_, formerLineStarts_);
    std::swap(headers_, formerHeaders_);
    std::swap(headerStarts_, formerHeaderStarts_);
    lineStarts_.clear();
    headers_.clear();
    headerStarts_.clear();
    data_ = data;
    size_ = total;
    lineCount_ =
        CutIntoLines(Text(), lineStarts_, [this, data](std::size_t i, std::string_view line) {
            if (i > 0 && OpensSection(line)) {
                headers_.push_back(i);
                headerStarts_.push_back(static_cast<std::uint32_t>(line.data() - data));
            }
        });
    starts_ = lineStarts_;
    headersView_ = headers_;
    headerStartsView_ = headerStarts_;
    fromKept_ = false;
    cut_ = true;
    cuts_ = ++lastCut_;
}

TProjectText detail::ProjectTextOf(const ProjectBytes& bytes) {
    const ProjectLines lines = bytes.Lines();
    return TProjectText(std::vector<std::string>(lines.begin(), lines.end()));
}

TProjectText ReadProjectFile(const std::string& path) {
    ProjectBytes bytes;
    bytes.Read(path);
    return detail::ProjectTextOf(bytes);
}

}  // namespace zb
