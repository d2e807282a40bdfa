// The window's two save dialogs ask before replacing a file, and neither may replace a project
// of the job.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TestDoubles.h"
#include "ui/PushButton.h"
#include "ui/Unit1.h"

using namespace zb::ui;
using namespace zb::ui::test;

// init makes the fixture but does not show the form; bothAskBeforeReplacing runs the real Qt file
// dialogs, while the other tests answer through the fixture's dialogs.
class TSaveDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { f_ = std::make_unique<TWindowFixture>(); }
    void cleanup() { f_.reset(); }
    void bothAskBeforeReplacing();
    void neitherReplacesAProjectOfTheJob();
    void aJobWithoutCopiesIsRefused();
    void processLeavesTheJobFileOfTheJob();

  private:
    std::unique_ptr<TWindowFixture> f_;
};

namespace {

// Chooses `path` in the open save dialog and answers its question with `answer`; gives the
// question asked, empty when none was.
QString ChooseAndAnswer(const QString& path, QMessageBox::StandardButton answer,
                        TFileDialogs& dialogs, const TFileDialogSettings& settings,
                        QStringList& chosen) {
    QString asked;
    // The outer timer fires inside the file dialog's modal loop and selects the path. The inner
    // timer is queued before accept, so it runs inside the replace question's own loop if accept
    // asks one. With no box it returns and asked stays empty.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        dialog->selectFile(path);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked = box->text();
            box->button(answer)->click();
        });
        static_cast<QDialog*>(dialog)->accept();  // Save pressed
        // Still open when the answer was No.
        if (QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
    // Execute blocks until the dialog closes and gives the chosen paths, empty when the dialog was
    // rejected.
    chosen = dialogs.Execute(settings, QString());
    return asked;
}

}  // namespace

void TSaveDialogsTest::bothAskBeforeReplacing() {
    TForm1& form = *f_->Form;
    TQtFileDialogs dialogs;
    for (const TFileDialogSettings& settings :
         {form.SaveDialog1.Settings(), form.SaveDialog2.Settings()}) {
        // An existing file named with the dialog's default extension and holding "kept".
        const QString existing = f_->Write("existing." + settings.DefaultExt, "kept");
        QStringList chosen;
        const QString asked = ChooseAndAnswer(existing, QMessageBox::No, dialogs, settings, chosen);
        QVERIFY2(asked.contains("already exists"), qPrintable(settings.Name + ": " + asked));
        // Answering No keeps the dialog open; the helper then rejects it, so nothing is chosen.
        QVERIFY2(chosen.isEmpty(), qPrintable(settings.Name));
        QVERIFY(!ChooseAndAnswer(existing, QMessageBox::Yes, dialogs, settings, chosen).isEmpty());
        QCOMPARE(chosen, QStringList{existing});
        // A new name is taken without a question.
        const QString fresh = f_->Path("fresh." + settings.DefaultExt);
        QVERIFY(ChooseAndAnswer(fresh, QMessageBox::No, dialogs, settings, chosen).isEmpty());
        QCOMPARE(chosen, QStringList{fresh});
        // The dialogs only choose a name; the file keeps its content whatever was answered.
        QCOMPARE(TWindowFixture::Read(existing), QByteArray("kept"));
    }
}

void TSaveDialogsTest::neitherReplacesAProjectOfTheJob() {
    TForm1& form = *f_->Form;
    const QByteArray project = Project(100, 50);
    const QString a = f_->Write("a.zbd", project);
    f_->Dialogs.Answer({a});
    // Button3, answered with a, puts a into the job.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    const QString expected =
        "The panel would replace its own input \"" + a + "\"; choose another file.";
    f_->Dialogs.Answer({a});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    // Process refuses the job's own project as output, and SaveBuild1 refuses it below with the
    // same failure.
    QCOMPARE(f_->Boxes.Failures, QStringList{expected});
    f_->Dialogs.Answer({a});
    form.SaveBuild1->trigger();
    QCOMPARE(f_->Boxes.Failures, (QStringList{expected, expected}));
    // a keeps its bytes.
    QCOMPARE(TWindowFixture::Read(a), project);
}

void TSaveDialogsTest::aJobWithoutCopiesIsRefused() {
    TForm1& form = *f_->Form;
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 50))});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    // A count of zero in the only row leaves the job with no copies.
    form.Job().SetCell(2, 0, "0");
    f_->Dialogs.Answer({f_->Path("out.zbd")});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Failures, QStringList{"The job has no copies."});
    // The refusal comes before any save dialog.
    QCOMPARE(f_->Dialogs.Requests.size(), 1u);  // the open dialog only
    QVERIFY(!QFile::exists(f_->Path("out.zbd")));
}

// The job file the job was saved to or loaded from is an input of Process as its projects are;
// Save Job onto it stays what it is for.
void TSaveDialogsTest::processLeavesTheJobFileOfTheJob() {
    TForm1& form = *f_->Form;
    const QString a = f_->Write("a.zbd", Project(100, 50));
    f_->Dialogs.Answer({a});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    const QString job = f_->Path("job.zbq");
    f_->Dialogs.Answer({job});
    form.SaveBuild1->trigger();
    QVERIFY(f_->Boxes.Failures.isEmpty());
    const QByteArray saved = TWindowFixture::Read(job);
    // The saved job starts with the project's path, rotation 0 and count 1.
    QVERIFY(saved.startsWith(a.toUtf8() + ",0,1"));
    const QString expected =
        "The panel would replace its own input \"" + job + "\"; choose another file.";
    f_->Dialogs.Answer({job});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Failures, QStringList{expected});
    QCOMPARE(TWindowFixture::Read(job), saved);
    // Save Job onto its own file is allowed: no new failure, and the same job writes the same
    // bytes.
    form.SaveJob1->trigger();
    QCOMPARE(f_->Boxes.Failures, QStringList{expected});
    QCOMPARE(TWindowFixture::Read(job), saved);

    // Loaded into a new job, the file loaded is the job's.
    form.NewJob1Click();
    const QString loaded = f_->Write("loaded.zbq", saved);
    f_->Dialogs.Answer({loaded});
    form.OpenJob1->trigger();
    // The loaded file gives a job of one row.
    QCOMPARE(form.Job().RowCount(), 1u);
    f_->Dialogs.Answer({loaded});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Failures.size(), 2);
    QCOMPARE(f_->Boxes.Failures.last(),
             "The panel would replace its own input \"" + loaded + "\"; choose another file.");
    QCOMPARE(TWindowFixture::Read(loaded), saved);
    // Another name is written.
    f_->Dialogs.Answer({f_->Path("panel.zbd")});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    // A name that is not an input adds no failure and is written.
    QCOMPARE(f_->Boxes.Failures.size(), 2);
    QVERIFY(QFile::exists(f_->Path("panel.zbd")));
}

QTEST_MAIN(TSaveDialogsTest)
#include "SaveDialogsTest.moc"
