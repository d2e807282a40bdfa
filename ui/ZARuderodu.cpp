// The program: its own arguments first, then the application object, the two windows, the
// files named on the command line, the event loop. Closing the main window ends the loop and the
// program, once unsaved changes of the job have been saved or discarded.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>
#include <vector>

#include "job/GridFunctions.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/Startup.h"
#include "ui/WindowArguments.h"

int main(int argc, char* argv[]) {
    const zb::ui::TWindowArguments arguments = zb::ui::ReadWindowArguments(
        std::vector<std::string>(argv + 1, argv + argc), zb::CurrentFolder());
    if (arguments.Error) {
        std::fprintf(stderr, "ZARuderodu: %s\nTry 'ZARuderodu --help' for more information.\n",
                     arguments.Error->c_str());
        return 2;
    }
    if (arguments.Help || arguments.Version) {
        if (arguments.Help)
            std::fputs(zb::ui::WindowUsageText().c_str(), stdout);
        else
            std::printf("ZARuderodu %s\n", ZB_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // The toolkit sees the program's name only: its options come through the environment, so
    // that no file name is ever taken for one.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication application(toolkitArgc, toolkitArgv);
    // Lets the desktop match the window with its entry and the installed icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zbcombine"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zbcombine")));
    zb::ui::TQtFileDialogs dialogs;
    zb::ui::TQtMessageBoxes boxes;
    const auto form1 = zb::ui::CreateForms(dialogs, boxes);
    form1->show();
    form1->HandFiles(arguments.Files);
    return QApplication::exec();
}
