#include "ui/FileDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace zb::ui {

namespace {

// Qt's dialog refuses names of missing files when several may be chosen; the window leaves
// that to the command, which reports a missing file with its own message.
class TOpenFilesDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    // Qt greys out "Open" while a typed name does not exist; it stays pressable here.
    void KeepOpenButtonEnabled() {
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            openButton_ = buttons->button(QDialogButtonBox::Open);
        }
        if (openButton_ != nullptr) {
            openButton_->installEventFilter(this);
            openButton_->setEnabled(true);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == openButton_ && event->type() == QEvent::EnabledChange &&
            !openButton_->isEnabled()) {
            openButton_->setEnabled(true);
        }
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override {
        // Qt's own asks before an existing file is replaced.
        if (acceptMode() == QFileDialog::AcceptSave) {
            QFileDialog::accept();
            return;
        }
        const QStringList files = selectedFiles();
        if (files.isEmpty()) {
            return;
        }
        if (files.size() == 1 && QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();  // goes into the folder
            return;
        }
        QDialog::accept();
    }

  private:
    QPushButton* openButton_ = nullptr;
};

}  // namespace

QString QtNameFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0) {
        return filter;
    }
    return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + u')';
}

QStringList TQtFileDialogs::Execute(const TFileDialogSettings& settings, const QString& fileName) {
    TOpenFilesDialog dialog(QApplication::activeWindow());
    // Qt's own dialog, so that the rules above hold on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const bool open = settings.Kind == TFileDialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && settings.MultiSelect ? QFileDialog::ExistingFiles
                                                    : QFileDialog::AnyFile);
    dialog.setNameFilter(QtNameFilter(settings.Filter));
    dialog.setDefaultSuffix(settings.DefaultExt);
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    }
    if (dialog.fileMode() == QFileDialog::ExistingFiles) {
        dialog.KeepOpenButtonEnabled();
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

QStringList TFileDialog::Execute(TFileDialogs& dialogs) {
    const QStringList chosen = dialogs.Execute(settings_, fileName_);
    if (!chosen.isEmpty()) {
        fileName_ = chosen.first();
    }
    return chosen;
}

}  // namespace zb::ui
