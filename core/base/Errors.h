#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb {

// Base of every error the user can see: what() is the system's own message text.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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

// "Coordinate N is outside the 32-bit range of project files".
ProjectError CoordinateRangeError(__int128 value);

// The text of the failure report: a period is added unless the message is empty or its last
// character's code is 46 ('.') or less.
std::string FailureReportText(std::string message);

}  // namespace zb
