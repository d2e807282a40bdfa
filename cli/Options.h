#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "combine/CombineJob.h"

namespace zb::cli {

// A command line that does not follow the usage (exit status 2).
class UsageError : public Error {
  public:
    using Error::Error;
};

struct Options {
    CombineSettings Settings;           // the main window's start values
    std::optional<std::string> Output;  // "-" is standard output
    std::optional<std::string> SaveJob;
    std::optional<std::string> Svg;  // a picture of the plan
    bool Plan = false;
    bool Outlines = false;       // the panel project keeps every copy's board outlines
    std::optional<int> Threads;  // for merging; left out: one
    bool Help = false;           // set alone: parsing stops at --help
    bool Version = false;        // set alone: parsing stops at --version
    std::vector<std::string> Inputs;
};

// The arguments after the program name. Options may stand anywhere among the inputs, a value
// either as the next argument or after "=" ("--vgap=50"); "--" ends the options.
Options ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace zb::cli
