/*
 * Checks panel fabrication settings in a fixed order and reports only the first rule broken, with
 * a hint on how to fix it. Checker holds that first problem; each Refuse call after it does
 * nothing. CheckGap, CheckBites, CheckMarks and CheckLabel each add their own rules. AskFor turns
 * a setting and a bound into a hint worded for the command line or for the window.
 */
#include "panel/fab/FabChecks.h"

#include <array>
#include <string_view>

#include "geometry/LengthText.h"
#include "panel/fab/FrameMarks.h"
#include "panel/fab/LabelText.h"
#include "panel/fab/TabReach.h"

namespace zb {

namespace {

struct SettingName {
    FabSetting Setting;
    std::string_view Option;  // and the part of its value, if it has two
    std::string_view Part;
    std::string_view Field;  // the window's
};

// The command-line option and window field for each FabSetting that AskFor can name. The bite
// drill and bite pitch share one option, and Part tells which of its two values is meant.
constexpr std::array<SettingName, 9> Names{{
    {FabSetting::HorizontalGap, "--hgap", "", "the routed gap"},
    {FabSetting::VerticalGap, "--vgap", "", "the routed gap"},
    {FabSetting::FrameWidth, "--frame-width", "", "the frame's width"},
    {FabSetting::TabWidth, "--tab-width", "", "the tab width"},
    {FabSetting::BiteDrill, "--mouse-bites", "drill", "the mouse bites' drill"},
    {FabSetting::BitePitch, "--mouse-bites", "pitch", "the mouse bites' pitch"},
    {FabSetting::ToolingOffset, "--tooling-offset", "", "the tooling holes' offset"},
    {FabSetting::FiducialOffset, "--fiducial-offset", "", "the fiducials' offset"},
    {FabSetting::Panel, "--panel", "", "the panel's size"},
}};

// Whole micrometres, rounded towards what works, without the zeros that end the decimals.
std::string Micrometres(Length value, bool up) {
    // Layout units in one micrometre, the step the suggested values are rounded to.
    constexpr Length um = LayoutUnitsPerMillimetre / 1000;
    // Rounding up suits a lower bound and rounding down an upper one, so the value suggested
    // always passes. With um units a micrometre, 2.5 micrometres rounds up to 3 and down to 2.
    const Length rounded = (up ? (value + um - 1) / um : value / um) * um;
    std::string text = MillimetresText(rounded);
    // Trailing zeros are dropped, then a bare point, so "1.500" reads "1.5" and "2.000" reads "2".
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::string Mm(Length value) {
    return MillimetresText(value) + " mm";
}

// Only the first rule broken is kept. Later Refuse calls leave Problem as it is, so the order of
// the checks decides which message the user sees.
struct Checker {
    const FabSettings& Fab;
    FabWording Wording;
    std::optional<std::string> Problem;

    // orMore says whether the value given is a least or a most. AskFor rounds it up or down to
    // match.
    void Refuse(bool when, const std::string& why, FabSetting setting, Length value, bool orMore) {
        if (when && !Problem)
            Problem = why + ": " + AskFor(setting, value, orMore, Wording);
    }
    void Refuse(bool when, const std::string& why, const std::string& way) {
        if (when && !Problem)
            Problem = why + ": " + way;
    }
    bool CommandLine() const { return Wording == FabWording::CommandLine; }
};

// A routed gap must lie from SmallestGap to detail::MaxTabReach, both ends included.
void CheckGap(Checker& c, Length gap, FabSetting setting) {
    c.Refuse(gap < SmallestGap,
             "The routed gap of " + Mm(gap) + " is narrower than the smallest router, 1 mm",
             setting, SmallestGap, true);
    c.Refuse(gap > detail::MaxTabReach,
             "The routed gap of " + Mm(gap) + " is wider than a tab can bridge, " +
                 Mm(detail::MaxTabReach),
             setting, detail::MaxTabReach, false);
}

void CheckBites(Checker& c) {
    const FabSettings& fab = c.Fab;
    if (!fab.Bites)
        return;
    const Length drill = fab.Bites->Drill;
    const Length pitch = fab.Bites->Pitch;
    // The web is the copper left between neighbouring bites, pitch less drill. The hint asks for
    // the pitch that leaves exactly SmallestWeb.
    c.Refuse(pitch - drill < SmallestWeb,
             "Mouse bites of " + Mm(drill) + " at " + Mm(pitch) + " leave webs of " +
                 Mm(pitch - drill) + " between them, less than 0.2 mm",
             FabSetting::BitePitch, drill + SmallestWeb, true);
    c.Refuse(3 * drill > fab.TabWidth,
             "Mouse bites of " + Mm(drill) + " are larger than a third of the " + Mm(fab.TabWidth) +
                 " tabs",
             FabSetting::BiteDrill, fab.TabWidth / 3, false);
    // Two holes and the webs beside and between them, or the tab is no perforation.
    const Length holding = 2 * drill + 3 * (pitch - drill);
    c.Refuse(fab.TabWidth < holding,
             "The tabs of " + Mm(fab.TabWidth) + " are narrower than two mouse bites and three " +
                 "webs, " + Mm(holding),
             FabSetting::TabWidth, holding, true);
}

// The offsets from the panel's edge are checked with or without a frame. Checks of the frame's own
// width follow only when there is a frame.
void CheckMarks(Checker& c) {
    const FabSettings& fab = c.Fab;
    if (fab.ToolingHole)
        c.Refuse(fab.ToolingOffset < SmallestToolingOffset,
                 "Tooling holes " + Mm(fab.ToolingOffset) +
                     " from the panel's edge break out of it; 1.5 mm holds",
                 FabSetting::ToolingOffset, SmallestToolingOffset, true);
    if (fab.Fiducials)
        c.Refuse(fab.FiducialOffset < SmallestFiducialOffset,
                 "Fiducials " + Mm(fab.FiducialOffset) +
                     " from the panel's edge lie under a conveyor's clamps; 3 mm is clear",
                 FabSetting::FiducialOffset, SmallestFiducialOffset, true);
    if (fab.Frame == FrameKind::None)
        return;
    const std::string frame = "The frame of " + Mm(fab.FrameWidth) + " is too narrow for ";
    const Length holes = FrameForToolingHoles(fab);
    if (fab.ToolingHole)
        c.Refuse(fab.FrameWidth < holes,
                 frame + "tooling holes of " + Mm(*fab.ToolingHole) + " " + Mm(fab.ToolingOffset) +
                     " from its edge",
                 FabSetting::FrameWidth, holes, true);
    const Length fiducials = FrameForFiducials(fab);
    if (fab.Fiducials)
        c.Refuse(fab.FrameWidth < fiducials,
                 frame + "fiducials in a mask opening of " + Mm(fab.Fiducials->Opening) + " " +
                     Mm(fab.FiducialOffset) + " from its edge",
                 FabSetting::FrameWidth, fiducials, true);
}

void CheckLabel(Checker& c) {
    const std::string& label = c.Fab.Label;
    if (label.empty())
        return;
    c.Refuse(!Latin1Of(label),
             "The label holds a character that the project's Latin-1 text cannot write",
             c.CommandLine() ? "give a --label of Latin-1 characters"
                             : "type the label in Latin-1 characters");
    c.Refuse(
        c.Fab.Frame == FrameKind::None, "A label needs a frame to stand on",
        c.CommandLine() ? "give a --frame or no --label" : "choose a frame or clear the label");
}

}  // namespace

// If a setting were missing from Names, the first entry would be used. With the bite pitch and "or
// more", the command line reads "give --mouse-bites with a pitch of 0.7mm or more"; the window
// reads "set the tab width to 2 mm or less".
std::string AskFor(FabSetting setting, Length value, bool orMore, FabWording wording) {
    const SettingName* name = &Names.front();
    for (const SettingName& n : Names)
        if (n.Setting == setting)
            name = &n;
    const std::string amount = Micrometres(value, orMore);
    const std::string bound = orMore ? " or more" : " or less";
    if (wording == FabWording::Window)
        return "set " + std::string(name->Field) + " to " + amount + " mm" + bound;
    const std::string part = name->Part.empty() ? "" : " with a " + std::string(name->Part) + " of";
    return "give " + std::string(name->Option) + part + " " + amount + "mm" + bound;
}

// The settings are checked in this order: a panel size without a frame, the gaps, the frame's
// width, the tabs and bites, the marks, then the label. The result is empty when every check
// passes.
std::optional<std::string> FabSettingsProblem(const FabSettings& fab, Length horizontalGap,
                                              Length verticalGap, bool panelGiven,
                                              FabWording wording) {
    Checker c{fab, wording, std::nullopt};
    c.Refuse(fab.Frame == FrameKind::None && panelGiven,
             "Without a frame the panel is the boards' own box",
             c.CommandLine() ? "give a --frame or no --panel"
                             : "choose a frame or leave the panel's size empty");
    // Scored boards touch: no gap, no tabs, no bites to weigh.
    const bool tabs = fab.Cuts == CutKind::Tabs;
    // Gap checks are skipped unless the boards are cut with tabs.
    if (tabs) {
        CheckGap(c, horizontalGap, FabSetting::HorizontalGap);
        CheckGap(c, verticalGap, FabSetting::VerticalGap);
    }
    if (fab.Frame != FrameKind::None)
        c.Refuse(fab.FrameWidth < SmallestWidth,
                 "A frame of " + Mm(fab.FrameWidth) + " is too narrow to hold the panel",
                 FabSetting::FrameWidth, SmallestWidth, true);
    if (tabs) {
        c.Refuse(fab.TabWidth < SmallestWidth,
                 "Tabs of " + Mm(fab.TabWidth) + " are too narrow to hold a board",
                 FabSetting::TabWidth, SmallestWidth, true);
        CheckBites(c);
    }
    CheckMarks(c);
    CheckLabel(c);
    return c.Problem;
}

}  // namespace zb
