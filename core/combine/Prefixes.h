#pragma once

#include <cstddef>
#include <string>

namespace zb {

// Advances instance letters: A ... Z, AA ... AZ, AAA ...: only the last letter runs.
void NextPrefix(std::string& letters);

// The letters and "_" of the job's copy of this index, counted from 0 at "A": what NextPrefix
// reaches from "A", without keeping every copy's letters.
std::string PrefixOf(std::size_t index);

}  // namespace zb
