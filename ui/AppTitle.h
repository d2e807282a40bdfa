#pragma once

#include <QString>

namespace zb::ui {

// The title every notice and failure report carries: the executable's file name without its
// folder, cut before its first period, all but the first character in lower case.
QString ApplicationTitleFromPath(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

}  // namespace zb::ui
