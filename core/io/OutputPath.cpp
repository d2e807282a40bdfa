/*
 * Resolves an output path one name at a time, as the kernel would, before anything is written. The
 * walk starts from the root or the current folder and checks each name with lstat. A link's target
 * is put in front of the names still to walk. The sticky-folder rule, a cap on links and a refusal
 * of dangling final links are checked on the way. The result is the final path and the stat of the
 * file there, if any.
 */
#include "io/OutputPath.h"

#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>

#include "base/Errors.h"

namespace zb::detail {

namespace {

// As the kernel's limit on the links of one path.
constexpr int MostLinks = 40;

std::string LinkText(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        // A result as long as the buffer may be cut short, so the buffer doubles from 256 bytes
        // until the text fits with room to spare.
        const ssize_t got = readlink(path.c_str(), text.data(), text.size());
        if (got < 0)
            throw InOutError::FromErrno(errno, InOutError::Operation::Creating);
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

std::string CurrentFolderPath() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        throw InOutError::FromErrno(error.value(), InOutError::Operation::Creating);
    return folder.string();
}

// The protected-symlinks rule for a link in `folder`.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat info {};
    // A folder that cannot be examined leaves the link followed.
    if (stat(folder.c_str(), &info) != 0)
        return true;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

std::string Joined(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash when the folder is the root.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

OutputPath FindOutputPath(const std::string& path) {
    if (path == "-" || path == "/dev/stdout")
        return {path, std::nullopt, 1};
    if (path == "/dev/stderr")
        return {path, std::nullopt, 2};
    if (path.empty())
        throw InOutError(InOutError::FileNotFound);

    // The names still to walk, and the folder reached so far (links in it followed).
    std::deque<std::string> names;
    // A link's target goes in front, so it is walked next. For example, in "a/b/c" with b linking
    // to "x/y", the names left become x, y, c.
    const auto push = [&names](const std::string& text, bool front) {
        std::deque<std::string> parts;
        for (const auto& part : std::filesystem::path(text))
            if (!part.empty() && part != "/")
                parts.push_back(part.string());
        names.insert(front ? names.begin() : names.end(), parts.begin(), parts.end());
    };
    push(path, false);
    std::string folder = path.starts_with('/') ? "/" : CurrentFolderPath();
    bool lastIsLinked = false;  // the last name comes from a link that was the last name
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Works on the folder actually reached, so ".." after a link goes to the parent of the
            // link's target, not of the link. At the root it stays at the root.
            folder = std::filesystem::path(folder).parent_path().string();
            continue;
        }
        const std::string next = Joined(folder, name);
        struct stat info {};
        if (lstat(next.c_str(), &info) != 0) {
            if (errno == ENOENT && names.empty() && !lastIsLinked)
                return {next, std::nullopt, -1};  // a new file
            if (errno == ENOENT && names.empty())
                // A new file through a dangling link would land wherever the link points.
                throw Error("The link \"" + path + "\" leads to no file; choose another file");
            // The opening reports it (a missing folder, ...).
            std::string rest = next;
            // Re-joins the names not yet walked, so the open fails on the path as it stands.
            for (const std::string& later : names)
                rest = Joined(rest, later);
            return {rest, std::nullopt, -1};
        }
        if (!S_ISLNK(info.st_mode)) {
            folder = next;
            if (names.empty())
                return {next, info, -1};
            continue;
        }
        // Each link followed counts against the cap, across the whole walk.
        if (++links > MostLinks)
            throw Error("The links of \"" + path + "\" lead round in a loop; choose another file");
        if (!MayFollow(info, folder))
            throw Error("The link \"" + path +
                        "\" belongs to another user in a shared folder and is not followed; "
                        "choose another file");
        // Once set, this stays set for any further links in the chain.
        lastIsLinked = lastIsLinked || names.empty();
        const std::string target = LinkText(next);
        // A relative target is read in the link's own folder.
        if (target.starts_with('/'))
            folder = "/";
        push(target, true);
    }
    // Reached only when the walk ends on ".", "..", or a path such as "/". The folder itself is
    // then the output.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return {folder, std::nullopt, -1};
    return {folder, info, -1};
}

}  // namespace zb::detail
