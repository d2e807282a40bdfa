#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/UsageError.h"
#include "combine/Walk.h"
#include "picture/BoardSvg.h"
#include "panel/fab/FabSettings.h"

namespace zb::cli {

struct Options {
    CombineSettings Settings;           // the main window's start values
    std::optional<std::string> Output;  // "-" is standard output
    std::optional<std::string> SaveJob;
    std::optional<std::string> Svg;  // a picture of the plan
    // The layers of the boards' drawings the picture shows; left out, their outlines only.
    std::optional<SvgLayers> Layers;
    bool Plan = false;
    bool Outlines = false;  // the panel project keeps every copy's board outlines
    // A fab panel around the packed boards; Settings.Pack is then set, its gaps the routed gap.
    std::optional<FabSettings> Fab;
    std::optional<int> Threads;  // for merging; left out: one
    bool Help = false;           // set alone: parsing stops at --help
    bool Version = false;        // set alone: parsing stops at --version
    std::vector<std::string> Inputs;
};

// The arguments after the program name. Options may stand anywhere among the inputs, a value
// either as the next argument or after "=" ("--vgap=50"); "--" ends the options. What one option
// means by another ("--vgap 2mm --pack") is decided after the last argument, in any order.
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace zb::cli
