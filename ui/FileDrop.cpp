/*
 * Tells what a file handed to the window is by the end of its name, words the notice for any other
 * file, and turns a drop or the command line into the list of paths the window goes through.
 */
#include "ui/FileDrop.h"

#include <QMimeData>
#include <QUrl>

namespace zb::ui {

THandedFileKind KindOfHandedFile(const QString& path) {
    if (path.endsWith(QLatin1String(".zbd"), Qt::CaseInsensitive)) {
        return THandedFileKind::Project;
    }
    if (path.endsWith(QLatin1String(".zbq"), Qt::CaseInsensitive)) {
        return THandedFileKind::Job;
    }
    return THandedFileKind::Other;
}

QString NotAProjectOrJobNotice(const QString& path) {
    return QStringLiteral("File: ") + path +
           QStringLiteral(" is not a project (*.zbd) or job file (*.zbq)");
}

QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls()) {
        files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    }
    return files;
}

QStringList CommandLineFiles(const QStringList& arguments, const QString& folder) {
    QStringList files;
    // Argument 0 is the program, so counting starts at 1. A name starting with "/" is kept whole;
    // any other gets the folder and exactly one "/" in front, so "/home/u" and "/home/u/" with
    // "a.zbd" both give "/home/u/a.zbd".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (name.startsWith(u'/')) {
            files << name;
        } else {
            files << (folder.endsWith(u'/') ? folder + name : folder + u'/' + name);
        }
    }
    return files;
}

}  // namespace zb::ui
