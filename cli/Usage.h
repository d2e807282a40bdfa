#pragma once

#include <string>

namespace zb::cli {

// The text of --help, every option and every rule a user meets.
std::string UsageText();

}  // namespace zb::cli
