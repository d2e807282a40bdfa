#pragma once

#include <string>
#include <string_view>

namespace zb {

// Text of the files and the user for an SVG picture. Paths and texts are 8-bit text of the
// system's single-byte code page; in XML every byte above 127 is written as the Latin-1
// character of that code and control characters as '?', so the file stays well-formed whatever
// a name holds.
std::string XmlText(std::string_view text);

}  // namespace zb
