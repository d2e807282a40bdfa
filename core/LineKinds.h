#pragma once

#include <string_view>

// The project format's section headers and the leading texts of the line kinds that the system
// rewrites or measures, compared byte for byte, blanks counted.
namespace zb::detail::kinds {

inline constexpr std::string_view BoardHeader = "[board]";
inline constexpr std::string_view CutoutsHeader = "[solder_mask_cutouts]";

inline constexpr std::string_view OutlineCorner = "  corner: ";
inline constexpr std::string_view PartPosition = "  pos: ";
inline constexpr std::string_view Vertex = "    vtx: ";
inline constexpr std::string_view AreaCorner = "    corner: ";
inline constexpr std::string_view TextLine = "text: ";
inline constexpr std::string_view TextStroke = "text_line: ";
inline constexpr std::string_view FootprintName = "name: \"";
inline constexpr std::string_view PartName = "part: ";
inline constexpr std::string_view ShapeName = "  shape: \"";
inline constexpr std::string_view NetName = "net: \"";
inline constexpr std::string_view Pin = "  pin: ";

}  // namespace zb::detail::kinds
