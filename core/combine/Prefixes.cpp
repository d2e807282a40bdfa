#include "combine/Prefixes.h"

namespace zb {

void NextPrefix(std::string& letters) {
    if (letters.empty()) {
        letters = "A";
        return;
    }
    if (static_cast<unsigned char>(letters.back()) >= 'Z') {
        letters.assign(letters.size() + 1, 'A');
        return;
    }
    ++letters.back();
}

}  // namespace zb
