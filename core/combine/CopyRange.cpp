#include "combine/CopyRange.h"

#include <algorithm>
#include <limits>

#include "base/Errors.h"
#include "combine/FileName.h"
#include "geometry/LengthText.h"

namespace zb::detail {

namespace {

constexpr Length Most = MostFileInteger;
constexpr Length Least = LeastFileInteger;

// "2147.483": the limit cut, not rounded, so that it never reads as more than a file holds.
std::string LimitText() {
    return MillimetresText(Most - Most % 1000);
}

// A prefix runs to a letter for every 26 copies before it: past a few dozen letters the copy's
// number says more.
std::string CopyName(const std::string& prefix, std::size_t index) {
    constexpr std::size_t LongestShown = 40;
    if (prefix.size() <= LongestShown)
        return "Copy " + prefix;
    return "Copy number " + std::to_string(index + 1);
}

}  // namespace

bool InProjectRange(const Box& box) {
    return FitsFileInteger(box.MinX) && FitsFileInteger(box.MinY) && FitsFileInteger(box.MaxX) &&
           FitsFileInteger(box.MaxY);
}

std::string RangeHint(const CombineSettings& settings, bool beyondTop) {
    if (settings.Pack) {
        return settings.Pack->PanelWidth && settings.Pack->PanelHeight
                   ? "set a smaller panel size"
                   : "set a panel size or make fewer copies";
    }
    if (settings.MaxBoardHeight <= 0)
        return "set a maximum height or a panel size";
    return beyondTop ? "set a lower maximum height" : "set a higher maximum height or a panel size";
}

void CheckCopyInRange(const Box& placed, const std::string& prefix, std::size_t index,
                      const std::string& path, const CombineSettings& settings) {
    if (InProjectRange(placed))
        return;
    const bool beyondTop = placed.MaxY > Most;
    const Length far = beyondTop             ? placed.MaxY
                       : placed.MaxX > Most  ? placed.MaxX
                       : placed.MinX < Least ? placed.MinX
                                             : placed.MinY;
    throw ProjectError(CopyName(prefix, index) + " (" + FileNameOf(path) + ") would stand at " +
                       MillimetresText(far) + " mm, beyond the " + LimitText() +
                       " mm a project file can hold; " + RangeHint(settings, beyondTop));
}

JobAreaCheck::JobAreaCheck(const PackSettings& settings, Size border) : settings_(settings) {
    // Boards start inside the margin and the border and must end within the range, each grown
    // by its gaps as the packer places them, in a room grown by one gap.
    const __int128 width = Most - settings.Margin - border.Width + settings.HorizontalGap;
    const __int128 height = Most - settings.Margin - border.Height + settings.VerticalGap;
    room_ = width > 0 && height > 0 ? width * height : 0;
}

void JobAreaCheck::AddRow(Size board, std::size_t count) {
    if (room_ == 0 && count > 0)
        throw ProjectError("The panel's margin leaves no room for a board within the " +
                           LimitText() + " mm a project file can hold; set a smaller margin");
    const Length hgap = settings_.HorizontalGap;
    const Length vgap = settings_.VerticalGap;
    __int128 area = __int128{board.Width + hgap} * (board.Height + vgap);
    if (settings_.AllowTurns)
        area = std::min(area, __int128{board.Height + hgap} * (board.Width + vgap));
    // Capped just past the room, so that no count of rows or copies can overflow the sum.
    covered_ =
        std::min(covered_ + std::min(area, room_ + 1) * static_cast<__int128>(count), room_ + 1);
    copies_ += count;
    if (covered_ <= room_)
        return;
    throw ProjectError(
        std::string(copies_ == 1 ? "The job's first copy covers"
                                 : "The job's first " + std::to_string(copies_) + " copies cover") +
        " with their gaps more than the " + LimitText() + " x " + LimitText() +
        " mm a project file can hold; make fewer copies");
}

}  // namespace zb::detail
