/*
 * Maps a file's layer numbers to layers and back through one table that holds each layer's older
 * and newer number. Any number at or above the inner copper's first number is inner copper.
 */
#include "format/LayerNumbers.h"

#include <iterator>

namespace zb {

namespace {

struct NumberedLayer {
    FileLayer Layer;
    std::int32_t Older;  // -1: the older numbering has no such layer
    std::int32_t Newer;
};

// The inner copper last: its number is the first of many.
constexpr NumberedLayer NumberedLayers[] = {
    {FileLayer::Scribing, -1, 6},      {FileLayer::TopSilk, 7, 10},
    {FileLayer::BottomSilk, 8, 11},    {FileLayer::TopCopper, 12, 15},
    {FileLayer::BottomCopper, 13, 16}, {FileLayer::InnerCopper, 14, 17},
};

constexpr std::int32_t NumberIn(const NumberedLayer& layer, bool newer) {
    return newer ? layer.Newer : layer.Older;
}

}  // namespace

FileLayer LayerOfNumber(std::int32_t number, bool newer) {
    // Checked first because the inner copper takes every number from its own up: in the newer
    // numbering, 20 gives InnerCopper.
    if (number >= NumberIn(NumberedLayers[std::size(NumberedLayers) - 1], newer))
        return FileLayer::InnerCopper;
    for (const NumberedLayer& layer : NumberedLayers)
        if (number >= 0 && NumberIn(layer, newer) == number)
            return layer.Layer;
    return FileLayer::Other;
}

std::optional<std::int32_t> NumberOfLayer(FileLayer layer, bool newer) {
    for (const NumberedLayer& numbered : NumberedLayers)
        if (numbered.Layer == layer && NumberIn(numbered, newer) >= 0)
            return NumberIn(numbered, newer);
    return std::nullopt;
}

}  // namespace zb
