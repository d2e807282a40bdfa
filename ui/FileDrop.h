#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace zb::ui {

// What a file handed to the window is, told by the end of its name in any case.
enum class THandedFileKind { Project, Job, Other };
THandedFileKind KindOfHandedFile(const QString& path);

// The notice for a handed file that is neither a project nor a job file.
QString NotAProjectOrJobNotice(const QString& path);

// The files of a drop, in order. An address that is no local file is kept as written, so that
// its notice names it.
QStringList DroppedFiles(const QMimeData& data);

// The files named on the window's command line (the program's name left out), relative ones
// with the folder in front and nothing else normalised, as "Add File(s)" would store them.
QStringList CommandLineFiles(const QStringList& arguments, const QString& folder);

}  // namespace zb::ui
