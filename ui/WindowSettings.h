#pragma once

#include <QSettings>
#include <memory>

namespace zb::ui {

// The program's own settings file, apart from whatever the application object is named.
inline std::unique_ptr<QSettings> WindowSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("zbcombine"), QStringLiteral("window"));
}

}  // namespace zb::ui
