#pragma once

#include <QFont>
#include <QStringList>

namespace zb::ui {

// The font both windows and all their controls use: 8 points, about 11 pixels high at 96 dpi.
// The layout's places were made for a narrow sans serif, so families of Arial's and Helvetica's
// widths come before whatever sans serif the system would pick.
inline QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace zb::ui
