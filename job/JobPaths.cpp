/*
 * Gives the current folder as text, raising Error when the system cannot report it, and joins a
 * relative path onto a folder.
 */
#include "job/JobPaths.h"

#include <filesystem>
#include <system_error>

#include "base/Errors.h"

namespace zb {

std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        throw Error("Cannot find the current folder: " + error.message());
    }
    return folder.string();
}

std::string AbsolutePath(const std::string& path, const std::string& folder) {
    if (path.starts_with('/')) {
        return path;
    }
    // A folder already ending in '/' gets no second one: "a/" and "b" give "a/b", as do "a" and
    // "b".
    if (folder.ends_with('/')) {
        return folder + path;
    }
    return folder + "/" + path;
}

}  // namespace zb
