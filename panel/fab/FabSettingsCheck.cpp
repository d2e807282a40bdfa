/*
 * Checks the fab settings a user gave and words each refusal for the command line or for the
 * window, from one table with a row per input. FabGiven supplies how the front end quotes values
 * and which inputs the user gave. Only given lengths are range-checked. FabSettingsRefusal runs
 * every check in a fixed order through a Checker that keeps the first problem found, so the user
 * sees one message at a time.
 */
#include "panel/fab/FabSettingsCheck.h"

#include <array>

namespace zb {

namespace {

// Added only to command-line range refusals, since only typed values carry units.
constexpr std::string_view Units = "in mm, mil or in (mils without a unit)";

// What a setting takes, as each front end asks for it.
struct InputRule {
    FabInput Input;
    std::string_view Option;
    std::string_view Field;            // the window's, with the verb that goes with it
    // Decides whether FabLengthFits takes 0 or needs a length above it.
    bool ZeroTaken;                    // a clearance may be none; a width may not
    // Label and Margin carry 0 here, so FabLengthFits passes any length for them.
    Length Most;                       // 0: no length to hold in a range
    // Follows Subject's "--option takes"; empty where no range refusal is worded.
    std::string_view CommandLineRule;  // after "takes"
    std::string_view WindowRule;
};

constexpr Length MostWidth = Millimetres(100);
constexpr Length MostSmall = Millimetres(10);

// These texts repeat MostWidth and MostSmall, so a change to one needs the other.
constexpr std::string_view WidthRule = "a length above 0 and up to 100 mm";
constexpr std::string_view SmallRule = "a length above 0 and up to 10 mm";
constexpr std::string_view ClearanceRule = "a length from 0 up to 10 mm";
constexpr std::string_view PairRule = "lengths above 0 and up to 10 mm";

// clang-format off
constexpr std::array<InputRule, 12> Rules{{
    {FabInput::FrameWidth, "--frame-width", "the frame's width takes", false, MostWidth, WidthRule, WidthRule},
    {FabInput::TabWidth, "--tab-width", "the tab width takes", false, MostWidth, WidthRule, WidthRule},
    {FabInput::ToolingOffset, "--tooling-offset", "the tooling holes' offset takes", false, MostWidth, WidthRule, WidthRule},
    {FabInput::FiducialOffset, "--fiducial-offset", "the fiducials' offset takes", false, MostWidth, WidthRule, WidthRule},
    {FabInput::ScoreWidth, "--score-width", "the score width takes", false, MostSmall, SmallRule, SmallRule},
    {FabInput::TabClearance, "--tab-clearance", "the tab clearance takes", true, MostSmall, ClearanceRule, ClearanceRule},
    {FabInput::BiteInset, "--bite-inset", "the mouse bites' inset takes", true, MostSmall, ClearanceRule, ClearanceRule},
    {FabInput::MouseBites, "--mouse-bites", "the mouse bites' drill and pitch take", false, MostSmall,
     "DRILL@PITCH, each above 0 and up to 10 mm", PairRule},
    {FabInput::ToolingHoles, "--tooling-holes", "the tooling holes' drill takes", false, MostSmall,
     "a drill above 0 and up to 10 mm", SmallRule},
    {FabInput::Fiducials, "--fiducials", "the fiducials' copper and opening take", false, MostSmall,
     "COPPER@OPENING, each above 0 and up to 10 mm", PairRule},
    {FabInput::Label, "--label", "the label takes", false, 0, "", ""},
    {FabInput::Margin, "--margin", "the margin takes", true, 0, "", ""},
}};
// clang-format on

const InputRule& RuleOf(FabInput input) {
    for (const InputRule& rule : Rules)
        if (rule.Input == input)
            return rule;
    return Rules.front();
}

// A switch of the window stands for the command line's "none".
bool TakesNone(FabInput input) {
    // Only these three inputs add ", or none" to their command-line range refusal.
    return input == FabInput::MouseBites || input == FabInput::ToolingHoles ||
           input == FabInput::Fiducials;
}

// Only an ASCII lower-case first letter is raised: "the tab width takes" becomes "The tab width
// takes"; an empty text stays empty.
std::string Capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
        out.front() = static_cast<char>(out.front() - 'a' + 'A');
    return out;
}

// "--label takes" / "The label takes".
std::string Subject(const InputRule& rule, FabWording wording) {
    if (wording == FabWording::Window)
        return Capitalised(rule.Field);
    return std::string(rule.Option) + " takes";
}

// Collects the first refusal of a run; each later Refuse is ignored once Problem is set.
struct Checker {
    const FabGiven& Given;
    std::optional<std::string> Problem;

    // The message is built only when it will be kept, so checks after the first failure cost no
    // text.
    void Refuse(bool when, const std::function<std::string()>& why) {
        if (when && !Problem)
            Problem = why();
    }
    // This overload receives a message its caller already built, so a later one is built but
    // dropped.
    void Refuse(const std::optional<std::string>& why) {
        if (why && !Problem)
            Problem = why;
    }
    // An empty Given function counts nothing as given, so no length is checked then.
    bool Uses(FabInput input) const { return Given.Given && Given.Given(input); }
    void CheckLength(FabInput input, Length length) {
        Refuse(Uses(input) && !FabLengthFits(input, length),
               [&] { return FabRangeRefusal(input, Given.Shown(input), Given.Wording); });
    }
    // Both lengths in range, then the second the larger.
    void CheckPair(FabInput input, Length first, Length second) {
        CheckLength(input, first);
        CheckLength(input, second);
        Refuse(Uses(input) && second <= first,
               [&] { return FabOrderRefusal(input, Given.Shown(input), Given.Wording); });
    }
};

}  // namespace

std::string_view FabOptionName(FabInput input) {
    return RuleOf(input).Option;
}

// With ZeroTaken a clearance of 0 fits, but a tab width of 0 does not. A frame width of exactly
// 100 mm fits, and one unit more does not.
bool FabLengthFits(FabInput input, Length length) {
    const InputRule& rule = RuleOf(input);
    if (rule.Most == 0)
        return true;
    return (rule.ZeroTaken ? length >= 0 : length > 0) && length <= rule.Most;
}

std::string FabRangeRefusal(FabInput input, std::string_view shown, FabWording wording) {
    const InputRule& rule = RuleOf(input);
    // The window gives the range alone, for example "The tab width takes a length above 0 and up
    // to 100 mm, not 200 mm". The command line adds the units and, for the three switchable
    // inputs, ", or none".
    if (wording == FabWording::Window)
        return Subject(rule, wording) + " " + std::string(rule.WindowRule) + ", not " +
               std::string(shown);
    return Subject(rule, wording) + " " + std::string(rule.CommandLineRule) + ", " +
           std::string(Units) + (TakesNone(input) ? ", or none" : "") + ", not " +
           std::string(shown);
}

std::string FabOrderRefusal(FabInput input, std::string_view shown, FabWording wording) {
    // Any input other than MouseBites is worded as the fiducials, so only those two should reach
    // here.
    const bool bites = input == FabInput::MouseBites;
    const std::string subject = wording == FabWording::Window
                                    ? (bites ? "The mouse bites take" : "The fiducials take")
                                    : std::string(RuleOf(input).Option) + " takes";
    // Holes that touch would cut the tab off instead of perforating it; the camera finds a
    // fiducial by the bare board around it.
    return subject +
           (bites ? " a pitch larger than the drill" : " an opening larger than the copper") +
           ", not " + std::string(shown);
}

std::optional<std::string> FabLabelRefusal(std::string_view label, std::string_view shown,
                                           FabWording wording) {
    const std::string subject = Subject(RuleOf(FabInput::Label), wording);
    // Bytes from 0x80 up pass, so UTF-8 letters beyond ASCII get through this check.
    for (const char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        // The text is not echoed: it holds a line break or worse.
        if (byte < 0x20 || byte == 0x7F)
            return subject + " text without tabs, line breaks or other control characters";
    }
    // A quote is refused only after control characters, so a label with both gets the
    // control-character message.
    if (label.find('"') != label.npos)
        return subject +
               " text without '\"', which would end its quoted string in the project, not " +
               std::string(shown);
    return std::nullopt;
}

std::string FabMarginRefusal(FabWording wording) {
    // The panel's edge is the frame's; the frame takes the place of the margin.
    if (wording == FabWording::Window)
        return "The margin does not go with a fab panel, whose frame takes its place: set the "
               "margin to 0";
    return "--margin does not go with --fab";
}

// The width against the drill is checked first and does not depend on what was given. The inset is
// refused only when the user gave it.
std::optional<std::string> FabBitesProblem(const FabSettings& fab, const FabGiven& given) {
    const bool window = given.Wording == FabWording::Window;
    if (fab.Bites && fab.TabWidth < fab.Bites->Drill) {
        if (window)
            return "The tabs of " + given.Named(FabInput::TabWidth) +
                   " are narrower than the mouse bites' drill (" +
                   given.Named(FabInput::MouseBites) + "): set a wider tab or a smaller drill";
        return "the tabs (" + given.Named(FabInput::TabWidth) +
               ") are narrower than the mouse bites' drill (" + given.Named(FabInput::MouseBites) +
               ")";
    }
    // Set in deeper than its radius, a bite no longer cuts the edge it is to break along.
    if (given.Given(FabInput::BiteInset) && (!fab.Bites || 2 * fab.BiteInset >= fab.Bites->Drill)) {
        const std::string inset =
            window ? "The mouse bites' inset of " + given.Named(FabInput::BiteInset)
                   : given.Named(FabInput::BiteInset);
        // An inset given without bites has nothing to set in.
        if (!fab.Bites)
            return inset + " needs mouse bites";
        return inset + " is not less than the radius of the mouse bites' drill (" +
               given.Named(FabInput::MouseBites) + ")" + (window ? ": set a smaller inset" : "");
    }
    return std::nullopt;
}

// The order of the steps below decides which refusal the user sees when several apply: each range,
// then the label, margin, bites and finally FabSettingsProblem.
std::optional<std::string> FabSettingsRefusal(const FabSettings& fab, Length horizontalGap,
                                              Length verticalGap, bool panelGiven,
                                              const FabGiven& given) {
    Checker c{given, std::nullopt};
    c.CheckLength(FabInput::FrameWidth, fab.FrameWidth);
    c.CheckLength(FabInput::TabWidth, fab.TabWidth);
    c.CheckLength(FabInput::ToolingOffset, fab.ToolingOffset);
    c.CheckLength(FabInput::FiducialOffset, fab.FiducialOffset);
    c.CheckLength(FabInput::ScoreWidth, fab.ScoreWidth);
    c.CheckLength(FabInput::TabClearance, fab.TabClearance);
    c.CheckLength(FabInput::BiteInset, fab.BiteInset);
    // Bites, tooling holes and fiducials that are switched off have no lengths to check.
    if (fab.Bites)
        c.CheckPair(FabInput::MouseBites, fab.Bites->Drill, fab.Bites->Pitch);
    if (fab.ToolingHole)
        c.CheckLength(FabInput::ToolingHoles, *fab.ToolingHole);
    if (fab.Fiducials)
        c.CheckPair(FabInput::Fiducials, fab.Fiducials->Copper, fab.Fiducials->Opening);
    // The label is checked only when given, but the margin below is refused whenever it is given.
    if (c.Uses(FabInput::Label))
        c.Refuse(FabLabelRefusal(fab.Label, given.Shown(FabInput::Label), given.Wording));
    c.Refuse(c.Uses(FabInput::Margin), [&] { return FabMarginRefusal(given.Wording); });
    // Both of these problems are computed even after an earlier refusal; only the first refusal is
    // returned.
    c.Refuse(FabBitesProblem(fab, given));
    c.Refuse(FabSettingsProblem(fab, horizontalGap, verticalGap, panelGiven, given.Wording));
    return c.Problem;
}

}  // namespace zb
