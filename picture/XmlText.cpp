/*
 * Escapes text for XML, one byte at a time: the four markup characters become entities, and other
 * bytes follow the rules below.
 */
#include "picture/XmlText.h"

namespace zb {

std::string XmlText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // A byte from 0x80 up becomes a numeric reference, so 0xE9 becomes "&#233;". Bytes
                // below 0x20, including tab and newline, become '?'.
                if (byte >= 0x80)
                    out += "&#" + std::to_string(byte) + ";";
                else if (byte < 0x20)
                    out += '?';
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace zb
