#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <vector>

#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/Startup.h"

namespace zb::ui::test {

// Answers the window's file dialogs from a queue (Cancel when none is left) and records what
// each was asked.
class TAnsweringFileDialogs : public TFileDialogs {
  public:
    struct Request {
        TFileDialogSettings Settings;
        QString FileName;
    };

    void Answer(const QStringList& names) { answers_.push_back(names); }
    void Cancel() { answers_.push_back({}); }

    QStringList Execute(const TFileDialogSettings& settings, const QString& fileName) override {
        Requests.push_back({settings, fileName});
        if (answers_.empty()) {
            return {};
        }
        QStringList answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<Request> Requests;

  private:
    std::deque<QStringList> answers_;
};

// Keeps what would have been shown instead of waiting for the user.
class TRecordingMessageBoxes : public TMessageBoxes {
  public:
    void ShowMessage(const QString& text) override { Notices.push_back(text); }
    void ShowFailure(const QString& text) override { Failures.push_back(text); }
    // Cancel when no answer is left, so that a question nobody expected loses nothing.
    TSaveAnswer AskToSave(const QString& text) override {
        Questions.push_back(text);
        if (Answers.empty())
            return TSaveAnswer::Cancel;
        const TSaveAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    QStringList Notices;
    QStringList Failures;
    QStringList Questions;
    std::deque<TSaveAnswer> Answers;
};

// The window's remembered settings in a fresh folder of their own while it lives, never the
// user's.
class TSettingsFolder {
  public:
    TSettingsFolder() {
        QStandardPaths::setTestModeEnabled(true);
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(QSettings::NativeFormat, scope, folder_.path());
    }
    const QTemporaryDir& Folder() const { return folder_; }

  private:
    QTemporaryDir folder_;
};

// The windows as start-up makes them, with answered dialogs, and a fresh folder for files.
struct TWindowFixture {
    TSettingsFolder Settings;
    TAnsweringFileDialogs Dialogs;
    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TForm1> Form = CreateForms(Dialogs, Boxes);
    QTemporaryDir Folder;

    QString Path(const QString& name) const { return Folder.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the test file %s", qPrintable(Path(name)));
        }
        return Path(name);
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A project whose board outline is width x height mils, with one part, one net and one text.
inline QByteArray Project(int widthMils, int heightMils) {
    const QByteArray w = QByteArray::number(widthMils * 25400);
    const QByteArray h = QByteArray::number(heightMils * 25400);
    return "[options]\r\nunits: mil\r\n[footprints]\r\nname: \"R\"\r\n[board]\r\n"
           "  corner: 1 0 0 0\r\n  corner: 2 " +
           w + " 0 0\r\n  corner: 3 " + w + " " + h + " 0\r\n  corner: 4 0 " + h +
           " 0\r\n[solder_mask_cutouts]\r\n[parts]\r\npart: R1\r\n"
           "  shape: \"R\"\r\n  pos: 1000 2000 0 90 0\r\n[nets]\r\nnet: \"N\"\r\n"
           "  pin: 0 R1 1\r\n    vtx: 0 0 0 0 5 6 0\r\n[texts]\r\n"
           "text: \"T\" 10 20 0 0 0 0 0\r\n[end]\r\n";
}

// A project whose board section has no outline corner.
inline QByteArray ProjectWithoutOutline() {
    return "[options]\r\n[footprints]\r\n[board]\r\n[solder_mask_cutouts]\r\n[parts]\r\n"
           "[nets]\r\n[texts]\r\n[end]\r\n";
}

}  // namespace zb::ui::test
