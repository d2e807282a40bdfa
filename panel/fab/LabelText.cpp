#include "panel/fab/LabelText.h"

namespace zb {

namespace {

// The stroke font's widest character, in hundredths of the text's height.
constexpr Length WidestCharacter = 103;

bool Prints(unsigned code) {
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
}

}  // namespace

std::optional<std::string> Latin1Of(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = lead;
        if (lead >= 0x80) {
            // Latin-1 beyond ASCII is two bytes of UTF-8, led by 0xC2 or 0xC3.
            if ((lead != 0xC2 && lead != 0xC3) || i + 1 == utf8.size())
                return std::nullopt;
            const auto next = static_cast<unsigned char>(utf8[++i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
        }
        if (!Prints(code))
            return std::nullopt;
        out.push_back(static_cast<char>(code));
    }
    return out;
}

Length LabelLength(std::size_t characters, Length height) {
    return static_cast<Length>(characters) * height * WidestCharacter / 100;
}

}  // namespace zb
