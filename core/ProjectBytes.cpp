/*
 * Reads a project file into one reused byte buffer and records each line as a pair of offsets.
 * Read or Assign fills the bytes, and CutLines stops the text at the first NUL and records each
 * line's begin and end. ProjectTextOf copies those lines into a project text. FindLineEnd scans
 * for CR or LF a word at a time.
 */
#include "ProjectBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "Errors.h"

namespace zb::detail {

std::size_t FindLineEnd(const char* data, std::size_t pos, std::size_t size) {
    // Eight bytes at a time: lines are short, and a call to a library search per line end
    // costs more than the scan.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        constexpr std::uint64_t Highs = 0x8080808080808080ull;
        while (pos + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            const std::uint64_t lf = word ^ (Ones * '\n');
            const std::uint64_t cr = word ^ (Ones * '\r');
            // A byte of lf or cr is zero where the word holds LF or CR; the lowest flagged byte
            // is exact (borrows only flag bytes above a zero byte).
            const std::uint64_t hits = ((lf - Ones) & ~lf & Highs) | ((cr - Ones) & ~cr & Highs);
            if (hits != 0)
                return pos + static_cast<std::size_t>(std::countr_zero(hits) / 8);
            pos += 8;
        }
    }
    // The bytes left after the last whole word, or every byte on other byte orders, are scanned
    // one at a time.
    while (pos < size && data[pos] != '\n' && data[pos] != '\r')
        ++pos;
    return pos;
}

void ProjectBytes::Reserve(std::size_t size) {
    if (size <= capacity_)
        return;
    Bytes grown = AllocateBytes(size, capacity_);
    // Only the size_ bytes in use are copied; Read and Assign set size_ to zero first, so their
    // old contents are never carried over.
    if (size_ != 0)
        std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
}

void ProjectBytes::Read(const std::string& path) {
    const std::string fullPath = path.empty() ? path : std::filesystem::absolute(path).string();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileOpenError(fullPath, errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // When fstat fails, info stays zeroed, so the error raised is fstat's errno; only a
        // directory gives EISDIR.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        close(fd);
        throw FileOpenError(fullPath, error);
    }
    size_ = 0;
    // One byte more than the file, so that the read that finds its end needs no growing.
    Reserve(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    for (;;) {
        if (size_ == capacity_)
            Reserve(capacity_ * 2);
        const ssize_t got = read(fd, data_.get() + size_, capacity_ - size_);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            close(fd);
            throw FileOpenError(fullPath, error);
        }
        size_ += static_cast<std::size_t>(got);
    }
    close(fd);
    CutLines();
}

void ProjectBytes::Assign(std::string_view bytes) {
    size_ = 0;
    Reserve(bytes.size());
    if (!bytes.empty())
        std::memcpy(data_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
    CutLines();
}

void ProjectBytes::CutLines() {
    const char* data = data_.get();
    const void* nul = size_ ? std::memchr(data, '\0', size_) : nullptr;
    textSize_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : size_;
    lines_.clear();
    // Line places are 32-bit offsets, so a longer text is left uncut.
    tooLarge_ = textSize_ > std::numeric_limits<std::uint32_t>::max();
    if (tooLarge_)
        return;
    std::size_t start = 0;
    const std::size_t size = textSize_;
    while (start < size) {
        std::size_t end = FindLineEnd(data, start, size);
        lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
        // CR LF ends a line as one, a lone CR or LF each ends one, and a final line end adds no
        // empty line: "a\r\nb\rc" gives a, b and c.
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

TProjectText ProjectTextOf(const ProjectBytes& bytes) {
    if (bytes.TooLarge())
        return ParseProjectText(bytes.Text());
    std::vector<std::string> lines;
    lines.reserve(bytes.LineCount());
    for (std::size_t i = 0; i < bytes.LineCount(); ++i)
        lines.emplace_back(bytes.Line(i));
    return TProjectText(std::move(lines));
}

}  // namespace zb::detail
