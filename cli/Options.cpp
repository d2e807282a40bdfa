/*
 * Reads the command line into Options in two stages. While walking the arguments, each option's
 * value is checked on its own and stored in a Parse, and every given option's text is kept in
 * Given. After the last argument, CheckFab and the rules in ParseOptions weigh the options against
 * each other, because an option's meaning can depend on one given later. Value options are rows of
 * the ValueOptions table, each with an Apply function and a flag marking it as needing --fab.
 * Flags are a fixed list in ApplyFlag. Each refusal is a UsageError.
 */
#include "cli/Options.h"

#include "picture/BoardSvg.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

#include "base/IntegerSyntax.h"
#include "cli/FabOptions.h"
#include "cli/Lengths.h"
#include "cli/PanelSize.h"
#include "geometry/LengthText.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabSettingsCheck.h"

namespace zb::cli {

namespace {

// The window's spin edits for the gaps take 0..100000 mils; the height field has no range.
constexpr Length MaxGap = Mils(100000);
// Appended to length refusals, so the accepted units are worded in one place.
constexpr std::string_view Units = "in mm, mil or in (mils without a unit)";

// A gap as given: whether it must be whole mils is known after the last argument only.
struct GivenLength {
    Length Value = 0;
    // Views into the argument vector, which outlives the parse; it is kept only to quote in a
    // later refusal.
    std::string_view Text;
};

// The arguments read so far.
struct Parse {
    Options Result;
    FabSettings Fab;  // taken when --fab is given
    std::optional<GivenLength> VerticalGap;
    std::optional<GivenLength> HorizontalGap;
    // Keys are the table's option names, without any "=value", so "--vgap=50" and "--vgap 50"
    // count as the same option.
    std::map<std::string_view, std::string_view> Given;  // each option's value, "" for a flag
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// "(78.74 mil)", for a length that should have been whole mils.
std::string MilsShown(Length length) {
    const std::string mils = MilsText(length);
    return "(" + mils + " mil" + (mils.ends_with(".00") ? ", not quite whole" : "") + ")";
}

Length GapLength(std::string_view name, std::string_view text) {
    const auto length = OptionLength(text);
    // A negative length can reach this check, because the integer syntax takes a sign; "-5" is
    // refused here.
    if (!length || *length < 0 || *length > MaxGap) {
        throw UsageError(std::string(name) + " takes a length from 0 to 100000 mils, " +
                         std::string(Units) + ", not " + Quoted(text));
    }
    return *length;
}

std::int32_t HeightMils(std::string_view name, std::string_view text) {
    const auto length = OptionLength(text);
    if (!length || *length > Mils(MostFileInteger)) {
        throw UsageError(std::string(name) +
                         " takes a 32-bit whole number of mils, also as a length in mm or in, "
                         "not " +
                         Quoted(text));
    }
    // A length given in mm or in passes only when it comes to whole mils: "1in" is 1000 mils, but
    // "2mm" is about 78.74 mils and is refused.
    if (*length % LayoutUnitsPerMil != 0) {
        throw UsageError(std::string(name) + " takes whole mils, not " + Quoted(text) + " " +
                         MilsShown(*length));
    }
    // This division is exact, because the remainder was just checked to be zero.
    return static_cast<std::int32_t>(*length / LayoutUnitsPerMil);
}

// Creates the packing settings on first use, so any option or flag that writes through here leaves
// Settings.Pack set.
PanelPacking& Packing(Options& options) {
    if (!options.Settings.Pack)
        options.Settings.Pack.emplace();
    return *options.Settings.Pack;
}

void SetPanel(Parse& p, std::string_view name, std::string_view text) {
    const auto size = ParsePanelSize(text);
    if (!size) {
        throw UsageError(std::string(name) +
                         " takes WxH with sides above 0 and up to 10 m, in mm, mil or in "
                         "(mils without a unit), not " +
                         Quoted(text));
    }
    Packing(p.Result).PanelWidth = size->Width;
    Packing(p.Result).PanelHeight = size->Height;
}

int ThreadCount(std::string_view name, std::string_view text) {
    const auto value = TryStrToInt(text);
    // The range is checked after the parse, so "0", "3" and "two" all get the same refusal.
    if (!value || *value < 1 || *value > 2)
        throw UsageError(std::string(name) + " takes 1 or 2, not " + Quoted(text));
    return *value;
}

std::string FileName(std::string_view name, std::string_view text) {
    // An empty value, as from "--svg=" or an empty next argument, is refused; any other text is
    // taken as it is.
    if (text.empty())
        throw UsageError(std::string(name) + " needs a file name");
    return std::string(text);
}

SvgLayers LayersValue(std::string_view name, std::string_view text) {
    const auto layers = SvgLayersNamed(text);
    if (!layers) {
        throw UsageError(std::string(name) +
                         " takes a list of outline, top, inner, bottom, silk, holes and mask, "
                         "or all, not " +
                         Quoted(text));
    }
    return *layers;
}

// Options that take a value. A new option is one more row here and a line in UsageText().
struct ValueOption {
    std::string_view Name;
    // Gets the option's name so that its refusals can quote it.
    void (*Apply)(Parse& p, std::string_view name, std::string_view value);
    // Checked in CheckFab, which refuses the option when it is given without --fab.
    bool NeedsFab = false;
};

using V = std::string_view;
// The fab length rows pass a FabInput instead of the name, because their refusals are worded by
// the shared fab checks.
constexpr ValueOption ValueOptions[] = {
    {"--vgap",
     [](Parse& p, V n, V v) {
         p.VerticalGap = GivenLength{GapLength(n, v), v};
     }},
    {"--hgap",
     [](Parse& p, V n, V v) {
         p.HorizontalGap = GivenLength{GapLength(n, v), v};
     }},
    {"--max-height",
     [](Parse& p, V n, V v) { p.Result.Settings.MaxBoardHeight = HeightMils(n, v); }},
    {"--panel", SetPanel},
    {"--margin", [](Parse& p, V n, V v) { Packing(p.Result).Margin = GapLength(n, v); }},
    {"-o", [](Parse& p, V n, V v) { p.Result.Output = FileName(n, v); }},
    {"--save-job", [](Parse& p, V n, V v) { p.Result.SaveJob = FileName(n, v); }},
    {"--svg", [](Parse& p, V n, V v) { p.Result.Svg = FileName(n, v); }},
    {"--svg-layers", [](Parse& p, V n, V v) { p.Result.Layers = LayersValue(n, v); }},
    {"--threads", [](Parse& p, V n, V v) { p.Result.Threads = ThreadCount(n, v); }},
    {"--frame", [](Parse& p, V n, V v) { p.Fab.Frame = FrameValue(n, v); }, true},
    {"--cuts", [](Parse& p, V n, V v) { p.Fab.Cuts = CutsValue(n, v); }, true},
    {"--score-width",
     [](Parse& p, V, V v) { p.Fab.ScoreWidth = FabLengthValue(FabInput::ScoreWidth, v); }, true},
    {"--frame-width",
     [](Parse& p, V, V v) { p.Fab.FrameWidth = FabLengthValue(FabInput::FrameWidth, v); }, true},
    {"--tab-width",
     [](Parse& p, V, V v) { p.Fab.TabWidth = FabLengthValue(FabInput::TabWidth, v); }, true},
    {"--mouse-bites", [](Parse& p, V, V v) { p.Fab.Bites = MouseBitesValue(v); }, true},
    {"--tab-clearance",
     [](Parse& p, V, V v) { p.Fab.TabClearance = FabLengthValue(FabInput::TabClearance, v); },
     true},
    {"--bite-inset",
     [](Parse& p, V, V v) { p.Fab.BiteInset = FabLengthValue(FabInput::BiteInset, v); }, true},
    {"--tooling-holes", [](Parse& p, V, V v) { p.Fab.ToolingHole = ToolingHoleValue(v); }, true},
    {"--fiducials", [](Parse& p, V, V v) { p.Fab.Fiducials = FiducialsValue(v); }, true},
    {"--tooling-offset",
     [](Parse& p, V, V v) { p.Fab.ToolingOffset = FabLengthValue(FabInput::ToolingOffset, v); },
     true},
    {"--fiducial-offset",
     [](Parse& p, V, V v) { p.Fab.FiducialOffset = FabLengthValue(FabInput::FiducialOffset, v); },
     true},
    {"--label", [](Parse& p, V, V v) { p.Fab.Label = LabelValue(v); }, true},
};

// Returns a pointer into the table, or null for an unknown name; ApplyOption turns null into the
// "unknown option" refusal.
const ValueOption* FindValueOption(std::string_view name) {
    const auto found = std::find_if(std::begin(ValueOptions), std::end(ValueOptions),
                                    [&](const ValueOption& option) { return option.Name == name; });
    return found == std::end(ValueOptions) ? nullptr : found;
}

bool IsInput(std::string_view arg) {
    // A lone "-" counts as an input. "--" is not an input here, so ParseOptions can treat it as
    // the end of the options.
    return arg == "-" || !arg.starts_with('-');
}

// False when the argument is no flag.
bool ApplyFlag(Parse& p, std::string_view arg) {
    constexpr std::string_view flags[] = {"--plan",        "--outlines", "--pack",
                                          "--allow-turns", "--fill",     "--fab"};
    if (std::find(std::begin(flags), std::end(flags), arg) == std::end(flags))
        return false;
    // try_emplace leaves a repeated flag as it was, so flags may be given twice, unlike value
    // options.
    p.Given.try_emplace(arg);
    // These booleans only ever turn on, so the order of the flags does not matter.
    p.Result.Plan = p.Result.Plan || arg == "--plan";
    p.Result.Outlines = p.Result.Outlines || arg == "--outlines";
    // Every flag except these two creates the packing settings; --pack and --fab do nothing else
    // here.
    if (arg != "--plan" && arg != "--outlines") {
        PanelPacking& packing = Packing(p.Result);
        packing.AllowTurns = packing.AllowTurns || arg == "--allow-turns";
        packing.Fill = packing.Fill || arg == "--fill";
    }
    return true;
}

// An option and its value; false for "--help" and "--version", which stop the parsing.
bool ApplyOption(Parse& p, const std::vector<std::string>& args, std::size_t& i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "--version") {
        // Everything read before is dropped, so Help or Version stands alone, and ParseOptions
        // returns without any of its later checks.
        p.Result = Options{};
        (arg == "--help" ? p.Result.Help : p.Result.Version) = true;
        return false;
    }
    if (ApplyFlag(p, arg))
        return true;
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only long options split at '='. "-o=x" is looked up whole and refused as unknown. The split
    // is at the first '=', so the value may contain more of them.
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
    }
    const ValueOption* option = FindValueOption(name);
    if (!option)
        throw UsageError("unknown option " + Quoted(arg));
    if (!value) {
        if (i + 1 == args.size())
            throw UsageError(std::string(name) + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "-o --plan" writes to
        // a file named "--plan".
        value = args[++i];
    }
    // A second value would silently override the first; in a script that is a mistake.
    if (!p.Given.emplace(option->Name, *value).second)
        throw UsageError(std::string(name) + " is given more than once");
    option->Apply(p, name, *value);
    return true;
}

// "--tab-width 5mm, the default" when the option is not given.
std::string Named(const Parse& p, std::string_view name, std::string_view byDefault) {
    const auto given = p.Given.find(name);
    return std::string(name) + " " +
           (given == p.Given.end() ? std::string(byDefault) + ", the default"
                                   : std::string(given->second));
}

// The fab options as the refusals that weigh one against another name them; of those, only the
// tabs and the bites have a default to name.
FabGiven GivenOptions(const Parse& p) {
    const auto byDefault = [](FabInput input) -> std::string_view {
        return input == FabInput::TabWidth ? "5mm" : "24mil@1mm";
    };
    FabGiven given;
    given.Wording = FabWording::CommandLine;
    // These lambdas capture p by reference, so the FabGiven may be used only while p lives;
    // CheckFab uses it at once.
    given.Named = [&p, byDefault](FabInput input) {
        return Named(p, FabOptionName(input), byDefault(input));
    };
    given.Given = [&p](FabInput input) { return p.Given.contains(FabOptionName(input)); };
    given.Shown = [&p](FabInput input) {
        // Uses at(), which finds an entry only for an option that was given; the text is quoted as
        // it was typed.
        return Quoted(std::string(p.Given.at(FabOptionName(input))));
    };
    return given;
}

void CheckFab(const Parse& p) {
    const bool fab = p.Given.contains("--fab");
    for (const ValueOption& option : ValueOptions) {
        // Fab-only options given without --fab are refused before any fab rule runs, so the later
        // rules may assume --fab.
        if (option.NeedsFab && !fab && p.Given.contains(option.Name))
            throw UsageError(std::string(option.Name) + " needs --fab");
    }
    if (!fab)
        return;
    // The panel's edge is the outline; the frame takes the place of the limit and the margin.
    for (const std::string_view other : {"--outlines", "--max-height"}) {
        if (p.Given.contains(other))
            throw UsageError(std::string(other) + " does not go with --fab");
    }
    if (p.Given.contains("--margin"))
        throw UsageError(FabMarginRefusal(FabWording::CommandLine));
    // Scored boards touch and hold each other: gaps, tabs and bites mean nothing to them.
    const bool scored = p.Fab.Cuts == CutKind::VScore;
    for (const std::string_view other :
         {"--hgap", "--vgap", "--tab-width", "--mouse-bites", "--tab-clearance", "--bite-inset"}) {
        if (scored && p.Given.contains(other))
            throw UsageError(std::string(other) + " does not go with --cuts vscore");
    }
    if (!scored && p.Given.contains("--score-width"))
        throw UsageError("--score-width needs --cuts vscore");
    if (p.Fab.Frame == FrameKind::None && p.Given.contains("--frame-width"))
        throw UsageError("--frame-width does not go with --frame none");
    // The bite and tab sizes are weighed against each other; GivenOptions lets the refusal name
    // each option by its typed text or by its default.
    if (const auto problem = FabBitesProblem(p.Fab, GivenOptions(p)))
        throw UsageError(*problem);
}

// The column rule takes whole mils; the packer the exact length, the mils shown rounded.
void SetGap(Parse& p, bool packs, std::string_view name, const std::optional<GivenLength>& given,
            std::int32_t& mils, std::optional<Length> PanelPacking::*exact) {
    const bool fab = p.Given.contains("--fab");
    // Under the column rule, a gap must be whole mils and goes only into the mils field; with no
    // gap given, the start value is kept.
    if (!packs) {
        if (given && given->Value % LayoutUnitsPerMil != 0) {
            throw UsageError(std::string(name) + " takes whole mils with the column rule, not " +
                             Quoted(given->Text) + " " + MilsShown(given->Value));
        }
        if (given)
            mils = static_cast<std::int32_t>(given->Value / LayoutUnitsPerMil);
        return;
    }
    // Packing without --fab and with no gap leaves both fields as they were.
    if (!given && !fab)
        return;
    // With --fab and no gap given, FabGap is used.
    const Length value = given ? given->Value : FabGap;
    // Boards that touch leave no way between them for the router.
    if (fab && value == 0) {
        throw UsageError(std::string(name) + " takes a routed gap above 0 with --fab, not " +
                         Quoted(given->Text));
    }
    // The member pointer selects VerticalGap or HorizontalGap, so one function serves both gaps.
    Packing(p.Result).*exact = value;
    // Adding half a mil before dividing rounds half up: 78.74 mils becomes 79, and 78.4 becomes
    // 78.
    mils = static_cast<std::int32_t>((value + LayoutUnitsPerMil / 2) / LayoutUnitsPerMil);
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Parse p;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // After "--", every argument is an input, even one that starts with '-'.
        if (optionsEnded || IsInput(arg)) {
            p.Result.Inputs.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!ApplyOption(p, args, i)) {
            return p.Result;
        }
    }

    if (p.Result.Inputs.empty())
        throw UsageError("no INPUT given");
    CheckFab(p);
    // The packer has no columns, and its options mean nothing to the column rule.
    const bool packs =
        p.Given.contains("--pack") || p.Given.contains("--panel") || p.Given.contains("--fab");
    if (packs && p.Given.contains("--max-height"))
        throw UsageError("--max-height does not go with --pack or --panel");
    if (p.Given.contains("--fill") && !p.Given.contains("--panel"))
        throw UsageError("--fill needs --panel");
    for (const std::string_view needsPack : {"--allow-turns", "--margin"}) {
        if (!packs && p.Given.contains(needsPack))
            throw UsageError(std::string(needsPack) + " needs --pack or --panel");
    }
    CombineSettings& settings = p.Result.Settings;
    // The gaps are set only after every argument has been read, because their rule depends on
    // whether packing was asked for anywhere on the line.
    SetGap(p, packs, "--vgap", p.VerticalGap, settings.VerticalGap, &PanelPacking::VerticalGap);
    SetGap(p, packs, "--hgap", p.HorizontalGap, settings.HorizontalGap,
           &PanelPacking::HorizontalGap);
    if (p.Given.contains("--fab")) {
        const PanelPacking& packing = Packing(p.Result);
        // With --fab, SetGap has already stored both exact gaps, so these are the gaps the packer
        // will use.
        if (const auto problem = FabSettingsProblem(
                p.Fab, packing.HorizontalGap.value_or(FabGap), packing.VerticalGap.value_or(FabGap),
                p.Given.contains("--panel"), FabWording::CommandLine))
            throw UsageError(*problem);
        // The result gets its fab settings only with --fab, and only after every fab check has
        // passed.
        p.Result.Fab = p.Fab;
    }
    if (p.Result.Layers && !p.Result.Svg)
        throw UsageError("--svg-layers needs --svg");
    const Options& o = p.Result;
    // Some output must be asked for; --outlines, --svg-layers or the packing options alone do
    // nothing.
    if (!o.Output && !o.SaveJob && !o.Plan && !o.Svg)
        throw UsageError("nothing to do: give -o OUT, --save-job JOB, --plan or --svg FILE");
    return p.Result;
}

}  // namespace zb::cli
