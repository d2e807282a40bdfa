#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb {

// Base of every error the user can see: what() is the system's own message text. An error of a
// file's content also carries where it was found, shown before the message (PlacedReportText).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // Line i (from 0) of the file being read; the innermost reader knows it, so the first wins.
    void PlaceAtIndex(std::size_t index) noexcept {
        if (placeable_ && line_ == 0 && file_.empty())
            line_ = index + 1;
    }
    // The file, and the line (from 1; 0 for the file as a whole) unless one is already known.
    void PlaceIn(std::string_view file, std::size_t line = 0);
    const std::string& PlaceFile() const { return file_; }
    std::size_t PlaceLine() const { return line_; }

    // For the errors that a file's content raises: only they take a place.
    void MarkAsContent() noexcept { placeable_ = true; }

  private:
    bool placeable_ = false;
    std::string file_;
    std::size_t line_ = 0;
};

// The error of a file's content found by a check of its own (a NUL byte, a section missing).
class ContentError : public Error {
  public:
    explicit ContentError(const std::string& message) : Error(message) { MarkAsContent(); }
};

// Runs `read` and places any error of content it raises in `file`. Costs nothing unless one is
// raised.
template <typename Read>
decltype(auto) InFile(std::string_view file, Read&& read) {
    try {
        return read();
    } catch (Error& error) {
        error.PlaceIn(file);
        throw;
    }
}

// "List index out of bounds (%d)": a line or token index outside its list.
class ListIndexError : public Error {
  public:
    explicit ListIndexError(long long index);
    long long Index() const { return index_; }

  private:
    long long index_;
};

// "'%s' is not a valid integer value".
class ConversionError : public Error {
  public:
    explicit ConversionError(std::string_view text);
};

// "Cannot open file "%s". %s": a project file that cannot be read.
class FileOpenError : public Error {
  public:
    FileOpenError(const std::string& fullPath, int osError);
};

// The text-file errors ("File not found", "Disk full", ..., "I/O error %d").
class InOutError : public Error {
  public:
    // What the program was doing when the operating system refused; the same errno can mean
    // a missing file (reading) or a missing folder (creating).
    enum class Operation { Reading, Creating, Writing };

    explicit InOutError(int code);
    // A system code without a text of its own: "I/O error %d".
    static InOutError Other(int osError);
    static InOutError FromErrno(int osError, Operation operation);
    int Code() const { return code_; }

    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int AccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100;
    static constexpr int DiskFull = 101;
    static constexpr int InvalidNumericInput = 106;

  private:
    InOutError(int code, const std::string& message) : Error(message), code_(code) {}
    int code_;
};

// A project that cannot be placed or written faithfully (no board outline, a coordinate that
// the file format cannot hold).
class ProjectError : public Error {
  public:
    using Error::Error;
};

// "Coordinate N is outside the 32-bit range of project files": an error of content.
ProjectError CoordinateRangeError(__int128 value);

// The text of the failure report: a period is added unless the message is empty or its last
// character's code is 46 ('.') or less.
std::string FailureReportText(std::string message);
// The failure report with the place first: "FILE:LINE: MESSAGE." or "FILE: MESSAGE.".
std::string PlacedReportText(const std::exception& error);

// A path as messages quote it: control characters escaped (\xHH), so that a file name cannot
// send escapes to a terminal, and a path of more than a few hundred characters cut in the
// middle, so that no message grows with it.
std::string PrintedPath(std::string_view path);

}  // namespace zb
