#include "io/SameFile.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/Errors.h"

namespace zb {

namespace {

std::optional<struct stat> IdentityOf(const std::string& path) {
    struct stat info {};
    // A terminal may be read and written at once without harm.
    if (path.empty() || path == "-" || stat(path.c_str(), &info) != 0 || S_ISCHR(info.st_mode))
        return std::nullopt;
    return info;
}

// Where an output would be put in place: its file, or for a new name its folder and the name.
struct Destination {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Name;  // empty for an existing file

    bool operator==(const Destination&) const = default;
};

// Nothing for a stream, which is written into as it is.
std::optional<Destination> DestinationOf(const std::string& path) {
    // Standard output and error are written into whatever they lead to.
    if (path.empty() || path == "-" || path == "/dev/stdout" || path == "/dev/stderr")
        return std::nullopt;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
            return std::nullopt;
        return Destination{info.st_dev, info.st_ino, {}};
    }
    const std::filesystem::path name(path);
    const std::filesystem::path folder = name.has_parent_path() ? name.parent_path() : ".";
    if (stat(folder.c_str(), &info) == 0)
        return Destination{info.st_dev, info.st_ino, name.filename().string()};
    // No such folder either: the run fails on it anyway; the names still tell a repeat.
    return Destination{0, 0, std::filesystem::absolute(name).lexically_normal().string()};
}

}  // namespace

std::optional<std::pair<std::string, std::string>> OutputsOverEachOther(
    const std::vector<std::string>& outputs) {
    std::vector<std::pair<Destination, const std::string*>> seen;
    seen.reserve(outputs.size());
    for (const std::string& output : outputs) {
        const auto destination = DestinationOf(output);
        if (!destination)
            continue;
        for (const auto& [earlier, path] : seen)
            if (earlier == *destination)
                return std::make_pair(*path, output);
        seen.emplace_back(*destination, &output);
    }
    return std::nullopt;
}

void RefuseOutputsOverEachOther(const std::vector<std::string>& outputs) {
    if (const auto pair = OutputsOverEachOther(outputs))
        throw Error("The outputs \"" + PrintedPath(pair->first) + "\" and \"" +
                    PrintedPath(pair->second) +
                    "\" are one file; choose another file for one of them");
}

std::optional<std::string> OutputOverInput(const std::vector<std::string>& outputs,
                                           const std::vector<std::string>& inputs) {
    std::vector<struct stat> known;
    known.reserve(inputs.size());
    for (const std::string& input : inputs)
        if (const auto identity = IdentityOf(input))
            known.push_back(*identity);
    for (const std::string& output : outputs) {
        const auto identity = IdentityOf(output);
        if (!identity)
            continue;
        for (const struct stat& input : known)
            if (input.st_dev == identity->st_dev && input.st_ino == identity->st_ino)
                return output;
    }
    return std::nullopt;
}

void RefuseOutputOverInput(const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs) {
    if (const auto output = OutputOverInput(outputs, inputs))
        throw Error("The panel would replace its own input \"" + PrintedPath(*output) +
                    "\"; choose another file");
}

}  // namespace zb
