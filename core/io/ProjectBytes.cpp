#include "io/ProjectBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/Errors.h"
#include "format/LineEnds.h"
#include "format/LineKinds.h"
#include "io/TextFile.h"

namespace zb::detail {

void ProjectBytes::Buffer::Reserve(std::size_t size) {
    if (size <= Capacity)
        return;
    std::size_t capacity = 0;
    Bytes grown = AllocateBytes(size, capacity);
    if (Size != 0)
        std::memcpy(grown.get(), Data.get(), Size);
    Data = std::move(grown);
    Capacity = capacity;
}

void ProjectBytes::Read(const std::string& path) {
    const std::string fullPath = path.empty() ? path : std::filesystem::absolute(path).string();
    const int fd = OpenWithoutWaiting(path, O_RDONLY);
    if (fd < 0)
        throw FileOpenError(fullPath, errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        stamp_ = {};
        regular_ = false;
        close(fd);
        throw FileOpenError(fullPath, error);
    }
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
    };
    const FileStamp stamp = {info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                             nanoseconds(info.st_ctim)};
    // The file just read, unchanged since (copy after copy of one project): its bytes are here.
    const bool same = cut_ && regular_ && S_ISREG(info.st_mode) && stamp == stamp_;
    stamp_ = stamp;
    regular_ = S_ISREG(info.st_mode);
    if (same) {
        close(fd);
        return;
    }
    const auto tooLarge = [&] {
        return Error("The project \"" + PrintedPath(fullPath) +
                     "\" is larger than 1 GiB, more than any board needs");
    };
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > LargestProject) {
        regular_ = false;
        close(fd);
        throw tooLarge();
    }
    Buffer& in = read_;
    in.Size = 0;
    // One byte more than the file, so that the read that finds its end needs no growing.
    in.Reserve(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    const int error = ReadUntilEnd(
        fd,
        [&](std::size_t& free) {
            if (in.Size == in.Capacity)
                in.Reserve(in.Capacity * 2);
            free = in.Capacity - in.Size;
            return in.Data.get() + in.Size;
        },
        [&](std::size_t got) {
            // A NUL ends the text, so an endless device (/dev/zero) is read only up to its first
            // one.
            const bool endsText = std::memchr(in.Data.get() + in.Size, '\0', got);
            in.Size += got;
            // A device or a pipe that yields more is cut off there.
            return !endsText && in.Size <= LargestProject;
        });
    if (error != 0) {
        regular_ = false;
        close(fd);
        throw FileOpenError(fullPath, error);
    }
    close(fd);
    if (in.Size > LargestProject) {
        regular_ = false;
        throw tooLarge();
    }
    if (cut_ && in.Size == bytes_.Size &&
        (in.Size == 0 || std::memcmp(in.Data.get(), bytes_.Data.get(), in.Size) == 0))
        return;
    cut_ = false;
    std::swap(bytes_, read_);
    CutLines();
}

void ProjectBytes::Assign(std::string_view bytes) {
    cut_ = false;
    regular_ = false;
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
    std::swap(lines_, formerLines_);
    std::swap(headers_, formerHeaders_);
    lines_.clear();
    headers_.clear();
    // Room for lines of 24 bytes on average; grown when the lines are shorter.
    lines_.reserve(textSize_ / 24 + 16);
    std::size_t start = 0;
    const std::size_t size = textSize_;
    while (start < size) {
        std::size_t end = FindLineEnd(data, start, size);
        lines_.emplace_back(data + start, end - start);
        if (lines_.size() > 1 && OpensSection(lines_.back()))
            headers_.push_back(lines_.size() - 1);
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    cut_ = true;
    ++cuts_;
}

TProjectText ProjectTextOf(const ProjectBytes& bytes) {
    return TProjectText(std::vector<std::string>(bytes.Lines().begin(), bytes.Lines().end()));
}

}  // namespace zb::detail

namespace zb {

TProjectText ReadProjectFile(const std::string& path) {
    detail::ProjectBytes bytes;
    bytes.Read(path);
    return detail::ProjectTextOf(bytes);
}

}  // namespace zb
