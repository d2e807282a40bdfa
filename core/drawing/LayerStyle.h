#pragma once

// Every layer's name and colour, one table for every picture of a board: the picture in a file
// and the window's preview paint each layer alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/DrawnItems.h"

namespace zb {

struct LayerStyle {
    std::string_view Name;   // as the window lists it
    std::string_view Class;  // the picture's name of its group
    std::string_view Key;    // the window's name of it in its saved settings
    std::uint32_t Colour;    // 0xRRGGBB
};

// In the order of DrawLayer. The outline's colour is that of the board inside its outlines.
inline constexpr std::array<LayerStyle, DrawLayerCount> LayerStyles{{
    {"Outline", "outline", "Outline", 0x1f4d2b},
    {"Top copper", "top-copper", "TopCopper", 0xd04040},
    {"Inner copper", "inner-copper", "InnerCopper", 0xc8a040},
    {"Bottom copper", "bottom-copper", "BottomCopper", 0x3a5fcd},
    {"Top silkscreen", "top-silk", "TopSilk", 0xf4f4f4},
    {"Bottom silkscreen", "bottom-silk", "BottomSilk", 0xc0c0f0},
    {"Holes", "holes", "Holes", 0x101010},
    {"Mask openings", "mask", "Mask", 0x60a060},
    // What the layout program draws on its remaining layers: documentation, keep-outs.
    {"Drawings on other layers", "other", "Other", 0xa07cd8},
}};

constexpr const LayerStyle& StyleOf(DrawLayer layer) {
    return LayerStyles[static_cast<std::size_t>(layer)];
}

// "#3a5fcd".
inline std::string ColourText(std::uint32_t colour) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += Digits[(colour >> shift) & 0xf];
    return text;
}

}  // namespace zb
