#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/LargeBuffer.h"
#include "base/ProjectLines.h"
#include "format/ZBDFunctions.h"

namespace zb {

// Which file a read found, and as it was then: a file changed since has another stamp.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0;  // nanoseconds
    std::int64_t Changed = 0;

    bool operator==(const FileStamp&) const = default;
};

// A project file as bytes and the places of its lines, cut as ParseProjectText cuts them. The
// buffers are kept from one file to the next, so reading copy after copy allocates nothing; a
// file read again with the same bytes is not cut again, and one that is still the very file of
// the read before (copy after copy of one project: the same stamp) is not read again.
// The bytes and lines of one read stay valid through the next read too, so that work on a copy
// may go on beside the reading of the next.
class ProjectBytes {
  public:
    ProjectBytes() = default;
    // The lines at hand are views into the object's own buffers.
    ProjectBytes(const ProjectBytes&) = delete;
    ProjectBytes& operator=(const ProjectBytes&) = delete;

    // Raises FileOpenError with the full path, as ReadProjectFile does; a file of more than
    // LargestProject bytes raises Error before more than that is held.
    void Read(const std::string& path);
    static constexpr std::size_t LargestProject = std::size_t{1} << 30;
    void Assign(std::string_view bytes);

    // From now on, files of at most a mebibyte are kept after their first read with the index of
    // their lines, up to `bound` bytes in all: a file read again is taken from memory, neither
    // read nor cut again, while its stamp says it is the same file, and it has the Cuts() of its
    // first read. 0 forgets every kept file and keeps no more.
    void KeepSmallFiles(std::size_t bound);
    // From now on, the index of the lines of every file read is kept too, up to `bound` bytes
    // of index in all (a few bytes for 64 lines): a file read again with the stamp and the bytes
    // of a read before is not cut into lines again, and it has the Cuts() of that read. 0
    // forgets them and keeps no more.
    void KeepLineIndexes(std::size_t bound);

    // The bytes before the first NUL: what the lines are cut from.
    std::string_view Text() const { return {data_, textSize_}; }
    // All the bytes read, the NUL and what follows it included.
    std::size_t Size() const { return size_; }

    // The lines, valid until the second Read() or Assign() from now (a kept file's, until
    // KeepSmallFiles(0)).
    ProjectLines Lines() const {
        return {Text(), {starts_, lineCount_, headersView_, headerStartsView_}};
    }
    std::size_t LineCount() const { return lineCount_; }
    // The file of the last Read(), as it was when opened.
    const FileStamp& Stamp() const { return stamp_; }
    // False when the file's stamp after the last Read() was not the one before it: the bytes may
    // be part old, part new.
    bool Steady() const { return steady_; }
    // Of every byte the last Read() or Assign() took, computed as they were read: a file read
    // again with another checksum has other bytes, whatever its stamp says.
    std::uint64_t Checksum() const { return checksum_; }

    // Names the cut into lines at hand: while it stays the same, so do the lines and their
    // bytes. A kept file taken again has the number of its first cut; no other cut has it.
    std::uint64_t Cuts() const { return cuts_; }

    // The lines from 1 on that begin with "[": where sections may begin.
    std::span<const std::size_t> Headers() const { return headersView_; }

  private:
    struct Buffer {
        ByteBlock Data;
        std::size_t Capacity = 0;
        std::size_t Size = 0;

        void Reserve(std::size_t size);
    };
    void CutLines();

    bool TakeKept(const std::string& path);
    bool TakeKnownLines(const std::string& path);
    void TakeRead();
    void Keep(const std::string& path, bool withBytes);

    // A file as its first read found it: its lines, and a small file's bytes.
    struct Kept {
        FileStamp Stamp;
        std::uint64_t Checksum = 0;
        std::uint64_t Cut = 0;
        std::size_t Size = 0;
        bool HasBytes = false;
        std::string_view Bytes;  // in keptChunks_, all the bytes read
        std::size_t TextSize = 0;
        std::size_t LineCount = 0;
        std::vector<std::uint32_t> Starts;
        std::vector<std::size_t> Headers;
        std::vector<std::uint32_t> HeaderStarts;
    };
    std::unordered_map<std::string, Kept> kept_;
    // The kept bytes, one after the other in large chunks: a thousand small files in fresh
    // memory of their own would cost a page fault every 4 KiB, which costs more than reading
    // them again.
    std::vector<ByteBlock> keptChunks_;
    std::size_t chunkSize_ = 0;
    std::size_t chunkFree_ = 0;
    std::size_t keepBound_ = 0;
    std::size_t keptBytes_ = 0;
    std::size_t indexBound_ = 0;
    std::size_t indexBytes_ = 0;

    // The bytes and lines at hand: those of bytes_ and the index below, or a kept file's.
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::span<const std::uint32_t> starts_;
    std::span<const std::size_t> headersView_;
    std::span<const std::uint32_t> headerStartsView_;
    bool fromKept_ = false;

    Buffer bytes_;          // what the lines are cut from
    Buffer read_;           // the file being read; until then, the bytes of the read before
    bool cut_ = false;      // there are lines at hand
    bool regular_ = false;  // the last read, that of stamp_, was of a regular file
    std::uint64_t cuts_ = 0;
    std::uint64_t lastCut_ = 0;  // the number of the latest cut
    FileStamp stamp_;
    bool steady_ = true;
    std::uint64_t checksum_ = 0;
    std::size_t textSize_ = 0;
    // Kept from one file to the next: the index of the lines, and the lines' count.
    LargeVector<std::uint32_t> lineStarts_;
    std::size_t lineCount_ = 0;
    std::vector<std::size_t> headers_;
    std::vector<std::uint32_t> headerStarts_;
    // The index and headers of the read before.
    LargeVector<std::uint32_t> formerLineStarts_;
    std::vector<std::size_t> formerHeaders_;
    std::vector<std::uint32_t> formerHeaderStarts_;
};

// For tests only: called with the path between the stat that opens a read and the read itself,
// so that a test can change the file exactly there. Empty: nothing is called.
void SetReadHookForTests(std::function<void(const std::string& path)> hook);

// For tests only: file times as a filesystem of this resolution keeps them (1: nanoseconds).
void SetStampResolutionForTests(std::int64_t nanoseconds);

namespace detail {

// A checksum of bytes, eight at a time: cheap beside reading them, and any edit of a few bytes
// changes it.
std::uint64_t ChecksumOf(std::string_view bytes);

// For tests only: the bound of Read in place of LargestProject, so that a stream that yields
// more is shown to stop without a gibibyte of memory (the message still names 1 GiB). 0: the
// bound of every run.
void SetLargestProjectForTests(std::size_t bytes);

// The lines as a project text, as ParseProjectText gives them.
TProjectText ProjectTextOf(const ProjectBytes& bytes);

}  // namespace detail

// Reads a project file; raises FileOpenError with the full path when it cannot be read.
TProjectText ReadProjectFile(const std::string& path);

}  // namespace zb
