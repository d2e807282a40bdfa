#include "Inputs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Errors.h"

namespace zb::cli {

namespace {

std::string CurrentFolder() {
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    if (!folder) {
        throw Error(std::string("Cannot find the current folder: ") + std::strerror(errno));
    }
    return folder.get();
}

}  // namespace

bool IsJobFileName(std::string_view name) {
    constexpr std::string_view extension = ".zbq";
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::string AbsolutePath(const std::string& path, const std::string& folder) {
    if (path.starts_with('/'))
        return path;
    if (folder.ends_with('/'))
        return folder + path;
    return folder + "/" + path;
}

void AppendInputs(TJobList& job, const std::vector<std::string>& inputs,
                  const NoticeCallback& notice) {
    std::optional<std::string> folder;  // asked for only when a relative project needs it
    for (const std::string& input : inputs) {
        if (IsJobFileName(input)) {
            LoadGridFromFile(job, input);
            continue;
        }
        if (!input.starts_with('/') && !folder)
            folder = CurrentFolder();
        AddProjectFiles(job, {AbsolutePath(input, folder.value_or(std::string()))}, notice);
    }
}

}  // namespace zb::cli
