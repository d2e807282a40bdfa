/*
 * Builds the texts of the program's errors and the report that shows them. Errors of content
 * receive a place through PlaceIn, and PlacedReportText puts that place before the message. Paths
 * quoted in messages pass through PrintedPath, and FromErrno sorts operating-system errno values
 * into the InOutError codes.
 */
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
        // A code without a text of its own keeps its number in the message.
        default:
            return "I/O error " + std::to_string(code);
    }
}

std::string Int128ToString(__int128 value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    // Negating in unsigned arithmetic covers the most negative value, whose magnitude has no
    // signed form.
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    std::string digits;
    while (magnitude != 0) {
        // Digits come least significant first and are each put in front: -2147483648 builds
        // "2147483648", then gets the sign.
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

void Error::PlaceIn(std::string_view file, std::size_t line) {
    // Only errors marked as content take a place, and the first file given wins, since the
    // innermost reader calls first. A line already set by PlaceAtIndex is kept.
    if (!placeable_ || !file_.empty())
        return;
    file_ = PrintedPath(file);
    if (line_ == 0)
        line_ = line;
}

ListIndexError::ListIndexError(long long index)
    : Error("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {
    MarkAsContent();
}

ConversionError::ConversionError(std::string_view text)
    : Error("'" + std::string(text) + "' is not a valid integer value") {
    MarkAsContent();
}

FileOpenError::FileOpenError(const std::string& fullPath, int osError)
    : Error("Cannot open file \"" + PrintedPath(fullPath) + "\". " + std::strerror(osError)) {}

InOutError::InOutError(int code) : Error(InOutMessage(code)), code_(code) {}

InOutError InOutError::Other(int osError) {
    // The errno itself becomes the code.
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
        // Quota and file-size limits are reported as a full disk.
        case EDQUOT:
        case EFBIG:
            return InOutError(DiskFull);
        default:
            return Other(osError);
    }
}

ProjectError CoordinateRangeError(__int128 value) {
    ProjectError error("Coordinate " + Int128ToString(value) +
                       " is outside the 32-bit range of project files");
    error.MarkAsContent();
    return error;
}

std::string FailureReportText(std::string message) {
    // The unsigned cast makes bytes of 0x80 and above, as in UTF-8 text, count as above '.', so
    // they get a period. "List index out of bounds (5)" ends in ')' (41) and gets none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::string PlacedReportText(const std::exception& error) {
    std::string text = FailureReportText(error.what());
    const auto* placed = dynamic_cast<const Error*>(&error);
    // Only Error objects that carry a file get a prefix. Other exceptions, and errors with no
    // place, give the plain text.
    if (!placed || placed->PlaceFile().empty())
        return text;
    std::string place = placed->PlaceFile();
    if (placed->PlaceLine() != 0)
        place += ":" + std::to_string(placed->PlaceLine());
    return place + ": " + text;
}

std::string PrintedPath(std::string_view path) {
    // Both ends are kept: the folder says where, the end names the file.
    constexpr std::size_t Kept = 160;
    constexpr std::string_view Cut = "...";
    std::string_view head = path;
    std::string_view tail;
    // Paths of up to 323 bytes print whole. Longer ones keep 160 bytes at each end around "...".
    if (path.size() > 2 * Kept + Cut.size()) {
        std::size_t headEnd = Kept;
        std::size_t tailBegin = path.size() - Kept;
        // Not inside a character of several bytes.
        const auto continues = [&](std::size_t at) {
            return (static_cast<unsigned char>(path[at]) & 0xC0) == 0x80;
        };
        // The head ends just before a lead byte and the tail starts at one, stepping over
        // continuation bytes (10xxxxxx). Each side may therefore keep a few bytes fewer than 160.
        while (headEnd > 0 && continues(headEnd))
            --headEnd;
        while (tailBegin < path.size() && continues(tailBegin))
            ++tailBegin;
        head = path.substr(0, headEnd);
        tail = path.substr(tailBegin);
    }
    std::string printed;
    const auto append = [&](std::string_view part) {
        for (const char c : part) {
            const auto byte = static_cast<unsigned char>(c);
            // Each control byte becomes four characters (0x1B prints as \x1b), so the output can
            // be up to four times as long as the kept bytes.
            if (byte < 0x20 || byte == 0x7F) {
                constexpr char Hex[] = "0123456789abcdef";
                printed += "\\x";
                printed += Hex[byte >> 4];
                printed += Hex[byte & 0xF];
            } else {
                printed += c;
            }
        }
    };
    append(head);
    if (!tail.empty()) {
        printed += Cut;
        append(tail);
    }
    return printed;
}

}  // namespace zb
