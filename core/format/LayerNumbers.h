#pragma once

#include <cstdint>
#include <optional>

// The layers that the system reads or writes by their number in a file. From the version of
// VersionRule::NewerLayers on every layer is numbered three higher, and the scribing layer is new.
namespace zb {

enum class FileLayer : std::uint8_t {
    Other,  // any number of no layer below
    Scribing,
    TopSilk,
    BottomSilk,
    TopCopper,
    BottomCopper,
    InnerCopper,  // its first number and every one above
};

// The layer a number names, in a file that numbers layers the newer way or not.
FileLayer LayerOfNumber(std::int32_t number, bool newer);

// The number of a layer (of the inner copper its first); nullopt for Other and for a layer that
// the numbering lacks.
std::optional<std::int32_t> NumberOfLayer(FileLayer layer, bool newer);

}  // namespace zb
