#include "io/SameFile.h"

#include <sys/stat.h>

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

}  // namespace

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
        throw Error("The panel would replace its own input \"" + *output +
                    "\"; choose another file");
}

}  // namespace zb
