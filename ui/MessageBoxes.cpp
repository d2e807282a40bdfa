/*
 * Implements the program's modal boxes with Qt. The notice goes through TNotice, while failures
 * and the save question use QMessageBox with the application title as caption and the text shown
 * as plain text.
 */
#include "ui/MessageBoxes.h"

#include <QMessageBox>

#include "ui/AppTitle.h"
#include "ui/Notice.h"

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

TSaveAnswer TQtMessageBoxes::AskToSave(const QString& text) {
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any result other than Save or Discard counts as Cancel, including Esc through the escape
    // button and closing the box.
    switch (box.exec()) {
        case QMessageBox::Save:
            return TSaveAnswer::Save;
        case QMessageBox::Discard:
            return TSaveAnswer::Discard;
        default:
            return TSaveAnswer::Cancel;
    }
}

}  // namespace zb::ui
