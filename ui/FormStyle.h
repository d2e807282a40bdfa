#pragma once

#include <QFont>

namespace zb::ui {

// The font both windows and all their controls use: 8 points, about 11 pixels high at 96 dpi.
// Where the family is missing, the font system picks its nearest sans serif.
inline QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace zb::ui
