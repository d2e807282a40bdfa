#pragma once

#include <string>

namespace zb {

// Advances instance letters: A ... Z, AA ... AZ, AAA ...: only the last letter runs.
void NextPrefix(std::string& letters);

}  // namespace zb
