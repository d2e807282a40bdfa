#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb::ui {

// The window's command line, read before the toolkit is started so that no argument is ever
// taken as one of the toolkit's options (those come through the environment only).
struct TWindowArguments {
    bool Help = false;
    bool Version = false;
    // The files to open, as bytes, relative names with the folder in front.
    std::vector<std::string> Files;
    // Set when the arguments cannot be used: "unknown option '-x'".
    std::optional<std::string> Error;
};

// "--help" and "--version" stop the reading; "--" ends the options, so that a file whose name
// begins with "-" can still be named.
TWindowArguments ReadWindowArguments(const std::vector<std::string>& arguments,
                                     const std::string& folder);

std::string WindowUsageText();

// A notice for a named file that is there but not a regular file (a FIFO, device, socket or
// folder), which would block or mean nothing when read as a project; nullopt for a regular
// file and for one that is missing (the command that reads it says so).
std::optional<std::string> NotRegularFileNotice(const std::string& path);

}  // namespace zb::ui
