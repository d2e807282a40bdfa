#pragma once

#include <cstdint>

#include "format/ZBDFunctions.h"

namespace zb {

// RotateProject90 applied `turns` times (nothing for turns <= 0). Once the text is what it was
// four turns before, further turns repeat with period four and are skipped: after eight turns
// for most texts (every number plain decimal, every angle within 0..359), later for a line that
// loses a final blank at each turn.
void RotateProjectTurns(TProjectText& lines, std::int64_t turns);

}  // namespace zb
