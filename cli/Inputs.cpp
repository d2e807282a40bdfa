/*
 * Sorts the command line's inputs into job files, known by a ".zbq" ending in any case, and
 * projects, and hands each to the job list in the order given.
 */
#include "cli/Inputs.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zb::cli {

bool IsJobFileName(std::string_view name) {
    constexpr std::string_view extension = ".zbq";
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        // Only the name's characters are lowered; the extension is already lowercase, so "A.ZBQ"
        // and "a.Zbq" both match.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

void AppendInputs(TJobList& job, const std::vector<std::string>& inputs,
                  const NoticeCallback& notice) {
    std::optional<std::string> folder;  // asked for only when a relative project needs it
    for (const std::string& input : inputs) {
        if (IsJobFileName(input)) {
            LoadGridFromFile(job, input);
            continue;
        }
        // The current folder is read at most once, and only if some input does not start with '/'.
        if (!input.starts_with('/') && !folder)
            folder = CurrentFolder();
        AddProjectFiles(job, {AbsolutePath(input, folder.value_or(std::string()))}, notice);
    }
}

}  // namespace zb::cli
