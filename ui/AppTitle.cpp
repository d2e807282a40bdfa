#include "ui/AppTitle.h"

#include <QCoreApplication>

namespace zb::ui {

QString ApplicationTitleFromPath(const QString& executablePath) {
    // Both separators, so a path written either way gives the same title.
    const qsizetype slash =
        std::max(executablePath.lastIndexOf(u'/'), executablePath.lastIndexOf(u'\\'));
    QString name = executablePath.mid(slash + 1);
    const qsizetype period = name.indexOf(u'.');
    if (period >= 0) {
        name.truncate(period);
    }
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

}  // namespace zb::ui
