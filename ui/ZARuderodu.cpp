// The program: the application object, the two windows, the files named on the command line,
// the event loop. Closing the main window ends the loop and the program; nothing is saved.
#include <QApplication>
#include <QDir>
#include <QIcon>

#include "FileDialogs.h"
#include "FileDrop.h"
#include "MessageBoxes.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Lets the desktop match the window with its entry and the installed icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zbcombine"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zbcombine")));
    zb::ui::TQtFileDialogs dialogs;
    zb::ui::TQtMessageBoxes boxes;
    const auto form1 = zb::ui::CreateForms(dialogs, boxes);
    form1->show();
    form1->HandFiles(zb::ui::CommandLineFiles(QCoreApplication::arguments(), QDir::currentPath()));
    return QApplication::exec();
}
