/*
 * Turns the text of each fab panel option into its value, or throws UsageError with the
 * command-line wording of the shared fab refusals. Lengths are read by OptionLength and then
 * checked against the option's range by FabLengthFits. The two-length forms are split at '@' and
 * must also have the second length larger. Options that accept "none" return nullopt for it before
 * any parsing, so "none" never reaches the length checks.
 */
#include "cli/FabOptions.h"

#include <utility>

#include "cli/Lengths.h"
#include "cli/UsageError.h"
#include "panel/fab/FabSettingsCheck.h"

namespace zb::cli {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// "A@B", each length in the option's range, the second the larger.
std::pair<Length, Length> LengthPair(FabInput input, std::string_view text) {
    // With no '@', or with a side that is no length, the refusal is the same as for a length out
    // of range, so "24mil" alone reads as the same mistake as "24mil@99in".
    const std::size_t at = text.find('@');
    const auto first = at == text.npos ? std::nullopt : OptionLength(text.substr(0, at));
    const auto second = at == text.npos ? std::nullopt : OptionLength(text.substr(at + 1));
    if (!first || !second || !FabLengthFits(input, *first) || !FabLengthFits(input, *second))
        throw UsageError(FabRangeRefusal(input, Quoted(text), FabWording::CommandLine));
    // Equal lengths are refused as well: "1mm@1mm" passes the range check and then fails this one.
    if (*second <= *first)
        throw UsageError(FabOrderRefusal(input, Quoted(text), FabWording::CommandLine));
    return {*first, *second};
}

}  // namespace

Length FabLengthValue(FabInput input, std::string_view text) {
    const auto length = OptionLength(text);
    if (!length || !FabLengthFits(input, *length))
        throw UsageError(FabRangeRefusal(input, Quoted(text), FabWording::CommandLine));
    return *length;
}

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

std::optional<MouseBites> MouseBitesValue(std::string_view text) {
    if (text == "none")
        return std::nullopt;
    const auto [drill, pitch] = LengthPair(FabInput::MouseBites, text);
    return MouseBites{drill, pitch};
}

std::optional<Length> ToolingHoleValue(std::string_view text) {
    if (text == "none")
        return std::nullopt;
    return FabLengthValue(FabInput::ToolingHoles, text);
}

std::optional<FiducialSize> FiducialsValue(std::string_view text) {
    if (text == "none")
        return std::nullopt;
    const auto [copper, opening] = LengthPair(FabInput::Fiducials, text);
    return FiducialSize{copper, opening};
}

std::string LabelValue(std::string_view text) {
    // FabLabelRefusal returns refusal text when the label is refused and nothing otherwise; only
    // in the second case is the text copied out.
    if (const auto refused = FabLabelRefusal(text, Quoted(text), FabWording::CommandLine))
        throw UsageError(*refused);
    return std::string(text);
}

}  // namespace zb::cli
