#include "base/Errors.h"

#include <cerrno>
#include <cstring>

namespace zb {

namespace {

std::string InOutMessage(int code) {
    switch (code) {
        case InOutError::FileNotFound:
            return "File not found";
        case InOutError::InvalidFilename:
            return "Invalid filename";
        case InOutError::TooManyOpenFiles:
            return "Too many open files";
        case InOutError::AccessDenied:
            return "File access denied";
        case InOutError::ReadBeyondEnd:
            return "Read beyond end of file";
        case InOutError::DiskFull:
            return "Disk full";
        case InOutError::InvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

std::string Int128ToString(__int128 value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    std::string digits;
    while (magnitude != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

ListIndexError::ListIndexError(long long index)
    : Error("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

ConversionError::ConversionError(std::string_view text)
    : Error("'" + std::string(text) + "' is not a valid integer value") {}

FileOpenError::FileOpenError(const std::string& fullPath, int osError)
    : Error("Cannot open file \"" + fullPath + "\". " + std::strerror(osError)) {}

InOutError::InOutError(int code) : Error(InOutMessage(code)), code_(code) {}

InOutError InOutError::Other(int osError) {
    return InOutError(osError, "I/O error " + std::to_string(osError));
}

InOutError InOutError::FromErrno(int osError, Operation operation) {
    switch (osError) {
        case ENOENT:
            // Creating a file fails with ENOENT only when its folder is missing.
            return InOutError(operation == Operation::Reading ? FileNotFound : InvalidFilename);
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return InOutError(InvalidFilename);
        case EMFILE:
        case ENFILE:
            return InOutError(TooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return InOutError(AccessDenied);
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return InOutError(DiskFull);
        default:
            return Other(osError);
    }
}

ProjectError CoordinateRangeError(__int128 value) {
    return ProjectError("Coordinate " + Int128ToString(value) +
                        " is outside the 32-bit range of project files");
}

std::string FailureReportText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

}  // namespace zb
