/*
 * Counts the tabs that hold each board and turns a combine run's settings into those a fab panel
 * needs. FabCombineSettings sets the packer's gaps to the routed gap, or to zero for scored
 * boards. It also keeps a border free for the frame along each framed side. It refuses a given
 * panel size that leaves no room inside that border.
 */
#include "panel/fab/FabPanel.h"

#include "geometry/LengthText.h"

namespace zb {

namespace {

bool FrameLeftRight(FrameKind frame) {
    return frame == FrameKind::Full || frame == FrameKind::RailsLeftRight;
}
bool FrameTopBottom(FrameKind frame) {
    return frame == FrameKind::Full || frame == FrameKind::RailsTopBottom;
}

}  // namespace

// A tab between two boards counts once for each of them. Tabs {0↔1, 0→frame} with 2 boards give
// {2, 1}. A board index of `boards` or more makes `at` throw std::out_of_range.
std::vector<std::size_t> FabPanel::TabsPerBoard(std::size_t boards) const {
    std::vector<std::size_t> counts(boards, 0);
    for (const Tab& tab : Tabs) {
        ++counts.at(tab.Board);
        if (tab.Other)
            ++counts.at(*tab.Other);
    }
    return counts;
}

CombineSettings FabCombineSettings(const CombineSettings& settings, const FabSettings& fab) {
    CombineSettings out = settings;
    PanelPacking pack = settings.Pack.value_or(PanelPacking{});
    // Scored boards stand edge to edge, the outer ones against the frame.
    const bool scored = fab.Cuts == CutKind::VScore;
    // A gap the caller gave is kept only for tab-cut panels; otherwise FabGap is used.
    const Length hgap = scored ? 0 : pack.HorizontalGap.value_or(FabGap);
    const Length vgap = scored ? 0 : pack.VerticalGap.value_or(FabGap);
    pack.HorizontalGap = hgap;
    pack.VerticalGap = vgap;
    // A frame wider than asked fills whatever room a given panel leaves around the boards.
    pack.Centre = true;
    // The border is the frame plus the routed gap between the frame and the outer boards. A full 5
    // mm frame with the default 2 mm gap gives 7 mm on each side; with V-scoring it gives 5 mm.
    pack.Border = {FrameLeftRight(fab.Frame) ? fab.FrameWidth + hgap : 0,
                   FrameTopBottom(fab.Frame) ? fab.FrameWidth + vgap : 0};
    // Both borders of an axis count, so with a 7 mm border a panel 14 mm wide or less is refused.
    // An axis whose size is not given is left to the packer.
    if ((pack.PanelWidth && *pack.PanelWidth <= 2 * pack.Border.Width) ||
        (pack.PanelHeight && *pack.PanelHeight <= 2 * pack.Border.Height)) {
        throw FabError("The panel leaves no room for boards inside its frame of " +
                       MillimetresText(fab.FrameWidth) + " mm and the routed gap");
    }
    out.Pack = pack;
    return out;
}

}  // namespace zb
