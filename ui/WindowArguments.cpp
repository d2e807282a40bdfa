/*
 * Reads the window's command line into help and version flags, a list of files or an error, gives
 * the usage text, and tells whether a named path is something other than a regular file.
 * ReadWindowArguments walks the arguments once, in order. Until "--", "--help" and "--version" end
 * the reading at once, and any other argument that begins with "-" is an error. Every other
 * argument becomes a file, made absolute against the given folder.
 */
#include "ui/WindowArguments.h"

#include <sys/stat.h>

#include "job/GridFunctions.h"

namespace zb::ui {

TWindowArguments ReadWindowArguments(const std::vector<std::string>& arguments,
                                     const std::string& folder) {
    TWindowArguments result;
    // Stays true until the first "--"; after it even "--help" or another "--" is taken as a file
    // name.
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "--version")) {
            // A fresh result, so files read before "--help" or "--version" are dropped and later
            // arguments are never looked at.
            TWindowArguments stop;
            (argument == "--help" ? stop.Help : stop.Version) = true;
            return stop;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            result.Error = "unknown option '" + argument + "'";
            return result;
        } else {
            result.Files.push_back(AbsolutePath(argument, folder));
        }
    }
    return result;
}

std::string WindowUsageText() {
    return "Usage: ZARuderodu [--help] [--version] [--] [FILE]...\n"
           "Opens the window of ZBD Combiner, where a job of printed-circuit-board projects\n"
           "(*.zbd) is built and combined into one panel.\n"
           "\n"
           "Each FILE is opened in order once the window is shown: a project (*.zbd) is\n"
           "added to the job with rotation 0 and count 1, a job file (*.zbq) adds its rows,\n"
           "anything else gets a notice. A FIFO, device or folder is refused with a notice.\n"
           "\n"
           "  --help     print this help\n"
           "  --version  print the version\n"
           "  --         the arguments after it are files, even those beginning with \"-\"\n"
           "\n"
           "The toolkit's own options are not taken from the command line; set them in the\n"
           "environment instead, e.g. QT_QPA_PLATFORM=offscreen or QT_SCALE_FACTOR=2.\n"
           "\n"
           "Exit status: 0 when the window was closed, 2 usage error.\n";
}

std::optional<std::string> NotRegularFileNotice(const std::string& path) {
    struct stat status {};
    // A failing stat (missing or unreachable path) gives nullopt, the same as a regular file; stat
    // follows symbolic links, so a link to a regular file passes.
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    return "File: " + path + " is not a regular file and was not opened";
}

}  // namespace zb::ui
