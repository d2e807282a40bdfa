/*
 * Builds the text lines of a footprint and of a placed part, and reads a part's position back.
 * Each writer joins an indent, a keyword and blank-separated fields, quoting names and writing
 * lengths through FieldText. ReadPosition parses the position fields by token index and returns
 * nullopt rather than raising.
 */
#include "format/PartLines.h"

#include "format/FieldText.h"
#include "format/LineFields.h"
#include "format/TokenLine.h"

namespace zb {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Line(std::string_view indent, std::string_view keyword, std::string_view rest) {
    // Exactly one blank separates the keyword from the rest, even when the rest is empty.
    return std::string(indent) + std::string(keyword) + " " + std::string(rest);
}

}  // namespace

// Names are compared exactly, so an unknown or differently cased name gives 0 rather than a scale.
std::int64_t NanometresPerUnit(std::string_view units) {
    if (units == NanometreUnits)
        return 1;
    if (units == "MIL")
        return LayoutUnitsPerMil;
    return units == "MM" ? LayoutUnitsPerMillimetre : 0;
}

std::string FootprintNameLine(std::string_view name) {
    return Line("", keywords::FootprintName, Quoted(name));
}

std::string UnitsLine(std::string_view units) {
    return Line("", keywords::Units, units);
}

std::string SelectionBoxLine(const Box& box) {
    return Line("", keywords::SelectionBox,
                FieldText(box.MinX) + " " + FieldText(box.MinY) + " " + FieldText(box.MaxX) + " " +
                    FieldText(box.MaxY));
}

std::string PinCountLine(std::size_t pins) {
    return Line("", keywords::PinCount, std::to_string(pins));
}

std::string FootprintPinLine(std::string_view name, Length hole, Point at, std::int32_t angle) {
    return Line("  ", keywords::Pin,
                Quoted(name) + " " + FieldText(hole) + " " + FieldText(at.X) + " " +
                    FieldText(at.Y) + " " + std::to_string(angle));
}

std::string PadLine(std::string_view keyword, const PadFields& pad) {
    return Line("    ", keyword,
                std::to_string(pad.Shape) + " " + FieldText(pad.Width) + " " +
                    FieldText(pad.Front) + " " + FieldText(pad.Back) + " " + FieldText(pad.Radius));
}

std::string PartLine(std::string_view name) {
    return std::string(KindNamed("part").Lead) + std::string(name);
}

std::string PartTextLine(std::string_view keyword, std::optional<std::string_view> text,
                         Length height, Length stroke) {
    // Without text, the quoted field and its blank are left out and the fields start at the
    // height. Four zeros always follow the stroke.
    return Line("  ", keyword,
                (text ? Quoted(*text) + " " : std::string()) + FieldText(height) + " " +
                    FieldText(stroke) + " 0 0 0 0");
}

std::string PackageLine(std::string_view package) {
    return Line("  ", keywords::Package, Quoted(package));
}

std::string ShapeLine(std::string_view footprint) {
    return Line("  ", keywords::Shape, Quoted(footprint));
}

std::string PositionLine(const PositionFields& position) {
    // The side sits between y and the angle, as 1 for bottom and 0 for top, and a 0 ends the line.
    return std::string(KindNamed("part position").Lead) + FieldText(position.At.X) + " " +
           FieldText(position.At.Y) + (position.Bottom ? " 1 " : " 0 ") +
           std::to_string(position.Angle) + " 0";
}

std::optional<PositionFields> ReadPosition(std::string_view line, long long xToken,
                                           long long angleToken) {
    const long long wanted[4] = {xToken, xToken + 1, xToken + 2, angleToken};
    // x, y and the side are tokens xToken to xToken + 2, and the angle must come after them: with
    // xToken 3, an angleToken of 5 is refused and 6 is accepted.
    if (xToken < 0 || angleToken <= xToken + 2)
        return std::nullopt;
    TokenSpan spans[4];
    if (FindTokens(line, wanted, 4, spans) != 4)
        return std::nullopt;
    std::int32_t values[4];
    for (std::size_t k = 0; k < 4; ++k)
        if (!TryReadInt(TokenText(line, spans[k]), values[k]))
            return std::nullopt;
    // The side is the only field checked for range: 2 or -1 gives nullopt, while any 32-bit angle
    // is kept.
    if (values[2] != 0 && values[2] != 1)
        return std::nullopt;
    return PositionFields{{values[0], values[1]}, values[2] == 1, values[3]};
}

}  // namespace zb
