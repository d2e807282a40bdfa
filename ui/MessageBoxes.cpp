#include "MessageBoxes.h"

#include <QMessageBox>

#include "AppTitle.h"
#include "Notice.h"

namespace zb::ui {

void TQtMessageBoxes::ShowMessage(const QString& text) {
    TNotice notice(text);
    notice.exec();
}

void TQtMessageBoxes::ShowFailure(const QString& text) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace zb::ui
