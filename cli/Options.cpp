#include "Options.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "PanelSize.h"
#include "base/IntegerSyntax.h"

namespace zb::cli {

namespace {

// The window's spin edits for the gaps take 0..100000; the height field has no range.
constexpr std::int32_t MaxGapMils = 100000;

std::int32_t GapMils(std::string_view name, std::string_view text) {
    const auto value = TryStrToInt(text);
    if (!value || *value < 0 || *value > MaxGapMils) {
        throw UsageError(std::string(name) +
                         " takes a whole number of mils from 0 to 100000, not '" +
                         std::string(text) + "'");
    }
    return *value;
}

std::int32_t HeightMils(std::string_view name, std::string_view text) {
    const auto value = TryStrToInt(text);
    if (!value) {
        throw UsageError(std::string(name) + " takes a 32-bit whole number of mils, not '" +
                         std::string(text) + "'");
    }
    return *value;
}

PanelPacking& Packing(Options& options) {
    if (!options.Settings.Pack)
        options.Settings.Pack.emplace();
    return *options.Settings.Pack;
}

void SetPanel(Options& options, std::string_view name, std::string_view text) {
    const auto size = ParsePanelSize(text);
    if (!size) {
        throw UsageError(std::string(name) +
                         " takes WxH with sides above 0 and up to 10 m, in mm, mil or in "
                         "(mils without a unit), not '" +
                         std::string(text) + "'");
    }
    Packing(options).PanelWidth = size->Width;
    Packing(options).PanelHeight = size->Height;
}

int ThreadCount(std::string_view name, std::string_view text) {
    const auto value = TryStrToInt(text);
    if (!value || *value < 1 || *value > 2)
        throw UsageError(std::string(name) + " takes 1 or 2, not '" + std::string(text) + "'");
    return *value;
}

std::string FileName(std::string_view name, std::string_view text) {
    if (text.empty())
        throw UsageError(std::string(name) + " needs a file name");
    return std::string(text);
}

// Options that take a value. A new option is one more row here and a line in UsageText().
struct ValueOption {
    std::string_view Name;
    void (*Apply)(Options& options, std::string_view name, std::string_view value);
};

constexpr ValueOption ValueOptions[] = {
    {"--vgap", [](Options& o, std::string_view n,
                  std::string_view v) { o.Settings.VerticalGap = GapMils(n, v); }},
    {"--hgap", [](Options& o, std::string_view n,
                  std::string_view v) { o.Settings.HorizontalGap = GapMils(n, v); }},
    {"--max-height", [](Options& o, std::string_view n,
                        std::string_view v) { o.Settings.MaxBoardHeight = HeightMils(n, v); }},
    {"--panel", SetPanel},
    {"--margin", [](Options& o, std::string_view n,
                    std::string_view v) { Packing(o).Margin = GapMils(n, v) * LayoutUnitsPerMil; }},
    {"-o", [](Options& o, std::string_view n, std::string_view v) { o.Output = FileName(n, v); }},
    {"--save-job",
     [](Options& o, std::string_view n, std::string_view v) { o.SaveJob = FileName(n, v); }},
    {"--svg", [](Options& o, std::string_view n, std::string_view v) { o.Svg = FileName(n, v); }},
    {"--threads",
     [](Options& o, std::string_view n, std::string_view v) { o.Threads = ThreadCount(n, v); }},
};

const ValueOption* FindValueOption(std::string_view name) {
    const auto found = std::find_if(std::begin(ValueOptions), std::end(ValueOptions),
                                    [&](const ValueOption& option) { return option.Name == name; });
    return found == std::end(ValueOptions) ? nullptr : found;
}

bool IsInput(std::string_view arg) {
    return arg == "-" || !arg.starts_with('-');
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::set<std::string_view> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || IsInput(arg)) {
            options.Inputs.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "--version") {
            Options only;
            (arg == "--help" ? only.Help : only.Version) = true;
            return only;
        }
        if (arg == "--plan") {
            options.Plan = true;
            continue;
        }
        if (arg == "--outlines") {
            options.Outlines = true;
            continue;
        }
        if (arg == "--pack" || arg == "--allow-turns" || arg == "--fill") {
            PanelPacking& packing = Packing(options);
            packing.AllowTurns = packing.AllowTurns || arg == "--allow-turns";
            packing.Fill = packing.Fill || arg == "--fill";
            given.insert(arg);
            continue;
        }

        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const ValueOption* option = FindValueOption(name);
        if (!option)
            throw UsageError("unknown option '" + std::string(arg) + "'");
        if (!value) {
            if (i + 1 == args.size())
                throw UsageError(std::string(name) + " needs a value");
            value = args[++i];
        }
        // A second value would silently override the first; in a script that is a mistake.
        if (!given.insert(option->Name).second) {
            throw UsageError(std::string(name) + " is given more than once");
        }
        option->Apply(options, name, *value);
    }

    if (options.Inputs.empty())
        throw UsageError("no INPUT given");
    // The packer has no columns, and its options mean nothing to the column rule.
    const bool packs = given.contains("--pack") || given.contains("--panel");
    if (packs && given.contains("--max-height"))
        throw UsageError("--max-height does not go with --pack or --panel");
    if (given.contains("--fill") && !given.contains("--panel"))
        throw UsageError("--fill needs --panel");
    for (const std::string_view needsPack : {"--allow-turns", "--margin"}) {
        if (!packs && given.contains(needsPack))
            throw UsageError(std::string(needsPack) + " needs --pack or --panel");
    }
    if (!options.Output && !options.SaveJob && !options.Plan && !options.Svg) {
        throw UsageError("nothing to do: give -o OUT, --save-job JOB, --plan or --svg FILE");
    }
    return options;
}

std::string UsageText() {
    return "Usage: zbcombine [--vgap MILS] [--hgap MILS] [--max-height MILS] [-o OUT]\n"
           "                 [--save-job JOB] [--plan] [--svg FILE] [--outlines]\n"
           "                 [--pack] [--panel WxH[UNIT]] [--margin MILS] [--allow-turns]\n"
           "                 [--fill] [--threads N] INPUT...\n"
           "Combines printed-circuit-board projects (*.zbd) into one panel.\n"
           "\n"
           "The INPUTs, in order, build one job: a job file (*.zbq) adds its rows, their\n"
           "relative paths taken from the job file's folder; any other name is a project,\n"
           "added with rotation 0 and count 1.\n"
           "\n"
           "  --vgap MILS        gap between two boards of a column, 0..100000 (default 100)\n"
           "  --hgap MILS        gap between two columns, 0..100000 (default 100)\n"
           "  --max-height MILS  height a column may reach, 0 or less for none (default 0)\n"
           "  -o OUT             combine the job and write the panel project to OUT\n"
           "                     (\"-\" for standard output)\n"
           "  --save-job JOB     write the job as a job file, before combining\n"
           "  --plan             print where every board goes and the size of the panel\n"
           "  --svg FILE         draw the plan as an SVG picture into FILE\n"
           "  --outlines         keep every board's outline in the panel project\n"
           "  --pack             place with the packer: smallest box, no size limit\n"
           "  --panel WxH[UNIT]  pack into a panel of this size, UNIT mm, mil or in\n"
           "                     (mils without one), e.g. 100x100mm; implies --pack\n"
           "  --margin MILS      packing: kept free along the panel's edges (default 0)\n"
           "  --allow-turns      packing: a board may get one more quarter turn\n"
           "  --fill             fill the panel with more copies of the job's boards\n"
           "  --threads N        merge on N threads, 1 or 2 (default 1)\n"
           "  --help             print this help\n"
           "  --version          print the version\n"
           "\n"
           "Exit status: 0 done, 1 an error stopped it, 2 usage error, 3 the first board is\n"
           "taller than the maximum height, 4 not every board fits into the panel. A\n"
           "failed run leaves OUT as it was.\n";
}

}  // namespace zb::cli
