#include "cli/FabOptions.h"

#include <utility>

#include "cli/Lengths.h"
#include "cli/UsageError.h"

namespace zb::cli {

namespace {

constexpr Length MaxWidth = Millimetres(100);
constexpr Length MaxDrill = Millimetres(10);
constexpr std::string_view Units = "in mm, mil or in (mils without a unit)";

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::optional<Length> LengthUpTo(std::string_view text, Length most) {
    const auto length = OptionLength(text);
    if (!length || *length <= 0 || *length > most)
        return std::nullopt;
    return length;
}

// "A@B" with both lengths above 0 and up to 10 mm.
std::optional<std::pair<Length, Length>> LengthPair(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == text.npos)
        return std::nullopt;
    const auto first = LengthUpTo(text.substr(0, at), MaxDrill);
    const auto second = LengthUpTo(text.substr(at + 1), MaxDrill);
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

}  // namespace

FrameKind FrameValue(std::string_view name, std::string_view text) {
    const auto frame = FrameNamed(text);
    if (!frame) {
        throw UsageError(std::string(name) + " takes full, rails-tb, rails-lr or none, not " +
                         Quoted(text));
    }
    return *frame;
}

CutKind CutsValue(std::string_view name, std::string_view text) {
    const auto cuts = CutNamed(text);
    if (!cuts)
        throw UsageError(std::string(name) + " takes tabs or vscore, not " + Quoted(text));
    return *cuts;
}

Length ScoreWidthValue(std::string_view name, std::string_view text) {
    const auto width = LengthUpTo(text, MaxDrill);
    if (!width) {
        throw UsageError(std::string(name) + " takes a length above 0 and up to 10 mm, " +
                         std::string(Units) + ", not " + Quoted(text));
    }
    return *width;
}

Length WidthValue(std::string_view name, std::string_view text) {
    const auto width = LengthUpTo(text, MaxWidth);
    if (!width) {
        throw UsageError(std::string(name) + " takes a length above 0 and up to 100 mm, " +
                         std::string(Units) + ", not " + Quoted(text));
    }
    return *width;
}

Length ClearanceValue(std::string_view name, std::string_view text) {
    const auto length = OptionLength(text);
    if (!length || *length < 0 || *length > MaxDrill) {
        throw UsageError(std::string(name) + " takes a length from 0 up to 10 mm, " +
                         std::string(Units) + ", not " + Quoted(text));
    }
    return *length;
}

std::optional<MouseBites> MouseBitesValue(std::string_view name, std::string_view text) {
    if (text == "none")
        return std::nullopt;
    const auto bites = LengthPair(text);
    if (!bites) {
        throw UsageError(std::string(name) + " takes DRILL@PITCH, each above 0 and up to 10 mm, " +
                         std::string(Units) + ", or none, not " + Quoted(text));
    }
    // Holes that touch would cut the tab off instead of perforating it.
    if (bites->second <= bites->first) {
        throw UsageError(std::string(name) + " takes a pitch larger than the drill, not " +
                         Quoted(text));
    }
    return MouseBites{bites->first, bites->second};
}

std::optional<Length> ToolingHoleValue(std::string_view name, std::string_view text) {
    if (text == "none")
        return std::nullopt;
    const auto drill = LengthUpTo(text, MaxDrill);
    if (!drill) {
        throw UsageError(std::string(name) + " takes a drill above 0 and up to 10 mm, " +
                         std::string(Units) + ", or none, not " + Quoted(text));
    }
    return drill;
}

std::optional<FiducialSize> FiducialsValue(std::string_view name, std::string_view text) {
    if (text == "none")
        return std::nullopt;
    const auto sizes = LengthPair(text);
    if (!sizes) {
        throw UsageError(std::string(name) +
                         " takes COPPER@OPENING, each above 0 and up to 10 mm, " +
                         std::string(Units) + ", or none, not " + Quoted(text));
    }
    // The camera finds the pad by the bare board around it.
    if (sizes->second <= sizes->first) {
        throw UsageError(std::string(name) + " takes an opening larger than the copper, not " +
                         Quoted(text));
    }
    return FiducialSize{sizes->first, sizes->second};
}

std::string LabelValue(std::string_view name, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The text is not echoed: it holds a line break or worse.
        if (byte < 0x20 || byte == 0x7F) {
            throw UsageError(std::string(name) +
                             " takes text without tabs, line breaks or other control characters");
        }
    }
    if (text.find('"') != text.npos) {
        throw UsageError(std::string(name) +
                         " takes text without '\"', which would end its quoted string in the "
                         "project, not " +
                         Quoted(text));
    }
    return std::string(text);
}

}  // namespace zb::cli
