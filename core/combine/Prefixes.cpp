/*
 * Spells copy prefixes two ways: NextPrefix steps letters in place, while PrefixOf computes them
 * from an index.
 */
#include "combine/Prefixes.h"

namespace zb {

void NextPrefix(std::string& letters) {
    if (letters.empty()) {
        letters = "A";
        return;
    }
    // Past Z every letter resets to A and one more is added: "AZ" becomes "AAA".
    if (static_cast<unsigned char>(letters.back()) >= 'Z') {
        letters.assign(letters.size() + 1, 'A');
        return;
    }
    ++letters.back();
}

std::string PrefixOf(std::size_t index) {
    // Index 27 gives one leading A, then B: "AB_".
    std::string prefix(index / 26, 'A');
    prefix += static_cast<char>('A' + index % 26);
    return prefix + "_";
}

}  // namespace zb
