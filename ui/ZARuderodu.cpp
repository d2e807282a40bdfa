// The program: the application object, the two windows, the event loop. Closing the main window
// ends the loop and the program; nothing is saved.
#include <QApplication>

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zb::ui::TQtFileDialogs dialogs;
    zb::ui::TQtMessageBoxes boxes;
    const auto form1 = zb::ui::CreateForms(dialogs, boxes);
    form1->show();
    return QApplication::exec();
}
