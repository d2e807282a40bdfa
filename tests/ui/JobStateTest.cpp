// The job's state in the window: the caption with the job file's name and "*", the question
// before unsaved changes are lost (closing, New Job, Load Job) and each of its answers, Save Job
// to the job's own file, the status line after Process.
#include <QCloseEvent>
#include <QLabel>
#include <QTest>

#include "TestDoubles.h"
#include "ui/JobTableModel.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

namespace {

const QString Caption = QStringLiteral("ZBD Combiner 0.20 - Job  Builder");

}  // namespace

class TJobStateTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void captionNamesTheJobFileAndItsChanges();
    void closingAsksWhileChangesAreUnsaved_data();
    void closingAsksWhileChangesAreUnsaved();
    void newAndLoadAskFirst_data();
    void newAndLoadAskFirst();
    void saveWritesToTheJobsOwnFile();
    void processSaysWhatItWroteOrWhyNot();

  private:
    // A saved job of two rows, then a change: the state every question starts from.
    QString ChangedJob();

    std::unique_ptr<TWindowFixture> f_;
};

void TJobStateTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    f_->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TJobStateTest::cleanup() {
    f_.reset();
}

QString TJobStateTest::ChangedJob() {
    TForm1& form = *f_->Form;
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 50)), f_->Write("b.zbd", Project(80, 40))});
    form.Button3Click();
    const QString job = f_->Path("demo.zbq");
    f_->Dialogs.Answer({job});
    form.SaveJobAs1->trigger();
    form.N901->trigger();
    return job;
}

void TJobStateTest::captionNamesTheJobFileAndItsChanges() {
    TForm1& form = *f_->Form;
    QCOMPARE(form.windowTitle(), Caption);
    // Rows added to a new job: changed, but there is no file to name yet.
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 50)), f_->Write("b.zbd", Project(80, 40))});
    form.Button3Click();
    QVERIFY(form.JobState().Changed());
    QCOMPARE(form.windowTitle(), Caption);

    f_->Dialogs.Answer({f_->Path("demo.zbq")});
    form.SaveJobAs1->trigger();
    QCOMPARE(form.windowTitle(), "demo.zbq - " + Caption);
    // Every kind of change shows, and going back to the saved rows takes the mark away (the
    // current row stays where it is, so a second move down swaps the two rows back).
    const std::vector<std::pair<QAction*, QAction*>> changes{
        {form.N901, form.N01}, {form.Down1, form.Down1}, {form.MoveDown1, form.MoveDown1}};
    for (const auto& [change, back] : changes) {
        change->trigger();
        QCOMPARE(form.windowTitle(), "demo.zbq* - " + Caption);
        back->trigger();
        QCOMPARE(form.windowTitle(), "demo.zbq - " + Caption);
    }
    form.JobModel().setData(form.JobModel().index(0, 2), "3");
    QCOMPARE(form.windowTitle(), "demo.zbq* - " + Caption);
    form.DeleteItem1->trigger();
    QCOMPARE(form.windowTitle(), "demo.zbq* - " + Caption);

    // Loaded into a new job, the job is the file's.
    form.NewJob1Click();  // unanswered: Cancel, nothing happens
    QCOMPARE(form.Job().RowCount(), 1u);
    QCOMPARE(form.windowTitle(), "demo.zbq* - " + Caption);
    f_->Boxes.Answers = {TSaveAnswer::Discard};
    form.NewJob1Click();
    QCOMPARE(form.windowTitle(), Caption);
    f_->Dialogs.Answer({f_->Path("demo.zbq")});
    form.OpenJob1->trigger();
    QCOMPARE(form.windowTitle(), "demo.zbq - " + Caption);
    QCOMPARE(form.Job().RowCount(), 2u);
}

void TJobStateTest::closingAsksWhileChangesAreUnsaved_data() {
    QTest::addColumn<TSaveAnswer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("file");  // the job file afterwards
    const QByteArray saved = "a.zbd,0,1\r\nb.zbd,0,1\r\n";
    QTest::newRow("Save") << TSaveAnswer::Save << true << QByteArray("a.zbd,90,1\r\nb.zbd,0,1\r\n");
    QTest::newRow("Discard") << TSaveAnswer::Discard << true << saved;
    QTest::newRow("Cancel") << TSaveAnswer::Cancel << false << saved;
}

void TJobStateTest::closingAsksWhileChangesAreUnsaved() {
    QFETCH(TSaveAnswer, answer);
    QFETCH(bool, closes);
    QFETCH(QByteArray, file);
    const QString job = ChangedJob();
    f_->Boxes.Answers = {answer};
    // As the window manager's close button asks.
    QCloseEvent close;
    QApplication::sendEvent(f_->Form.get(), &close);
    QCOMPARE(close.isAccepted(), closes);
    QCOMPARE(f_->Boxes.Questions, QStringList{"The job demo.zbq has unsaved changes. Save them?"});
    QCOMPARE(TWindowFixture::Read(job).replace(f_->Folder.path().toUtf8() + "/", ""), file);
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TJobStateTest::newAndLoadAskFirst_data() {
    QTest::addColumn<bool>("load");  // else New Job
    QTest::addColumn<TSaveAnswer>("answer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("saved");  // the change reached the job file
    // Loading appends the file's rows to the job as it stands.
    QTest::newRow("New, Save") << false << TSaveAnswer::Save << 1 << true;
    QTest::newRow("New, Discard") << false << TSaveAnswer::Discard << 1 << false;
    QTest::newRow("New, Cancel") << false << TSaveAnswer::Cancel << 2 << false;
    QTest::newRow("Load, Save") << true << TSaveAnswer::Save << 4 << true;
    QTest::newRow("Load, Discard") << true << TSaveAnswer::Discard << 4 << false;
    QTest::newRow("Load, Cancel") << true << TSaveAnswer::Cancel << 2 << false;
}

void TJobStateTest::newAndLoadAskFirst() {
    QFETCH(bool, load);
    QFETCH(TSaveAnswer, answer);
    QFETCH(int, rows);
    QFETCH(bool, saved);
    TForm1& form = *f_->Form;
    const QString job = ChangedJob();
    const std::size_t dialogs = f_->Dialogs.Requests.size();
    f_->Boxes.Answers = {answer};
    f_->Dialogs.Answer({job});
    (load ? form.OpenJob1 : form.NewJob1)->trigger();
    QCOMPARE(f_->Boxes.Questions.size(), 1);
    QCOMPARE(form.Job().RowCount(), std::size_t(rows));
    QCOMPARE(TWindowFixture::Read(job).contains(",90,"), saved);
    // Cancel opens no dialog; Save writes to the job's file without asking where.
    QCOMPARE(f_->Dialogs.Requests.size(), dialogs + (load && answer != TSaveAnswer::Cancel));
    // Nothing unsaved is left unmarked.
    QCOMPARE(form.windowTitle().contains(u'*'), form.JobState().Changed());
}

void TJobStateTest::saveWritesToTheJobsOwnFile() {
    TForm1& form = *f_->Form;
    // Without a file yet, Save Job asks where.
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 50))});
    form.Button3Click();
    const QString job = f_->Path("first.zbq");
    f_->Dialogs.Answer({job});
    form.SaveJob1->trigger();
    QCOMPARE(f_->Dialogs.Requests.back().Settings.Name, QStringLiteral("SaveDialog2"));
    const std::size_t asked = f_->Dialogs.Requests.size();
    form.N2701->trigger();
    form.SaveJob1->trigger();
    QCOMPARE(f_->Dialogs.Requests.size(), asked);
    QVERIFY(TWindowFixture::Read(job).contains(",270,"));
    QCOMPARE(form.windowTitle(), "first.zbq - " + Caption);
    // Save Job As... and the popup menu's Save Job always ask.
    std::size_t expected = asked;
    for (QAction* ask : {form.SaveJobAs1, form.SaveBuild1}) {
        f_->Dialogs.Cancel();
        ask->trigger();
        QCOMPARE(f_->Dialogs.Requests.size(), ++expected);
        QCOMPARE(f_->Dialogs.Requests.back().Settings.Name, QStringLiteral("SaveDialog2"));
    }
}

void TJobStateTest::processSaysWhatItWroteOrWhyNot() {
    TForm1& form = *f_->Form;
    f_->Dialogs.Answer(
        {f_->Write("a.zbd", Project(1000, 500)), f_->Write("b.zbd", Project(400, 300))});
    form.Button3Click();
    form.Job().SetCell(2, 1, "2");
    const QString out = f_->Path("panel.zbd");
    f_->Dialogs.Answer({out});
    form.Button4Click();
    // Three boards in a column: 1000 mils wide, 500 + 300 + 300 and two gaps of 100 high.
    QCOMPARE(form.StatusLine->text(), "Wrote " + out + ": 3 boards, 25.400 x 33.020 mm");

    f_->Dialogs.Cancel();
    form.Button4Click();
    QCOMPARE(form.StatusLine->text(), QStringLiteral("Nothing was written: no file was chosen"));

    form.SpinEdit3->setText("400");
    form.Button4Click();
    QVERIFY(form.StatusLine->text().startsWith(
        "Nothing was written: Your maximum height is too small"));

    form.Job().SetCell(2, 1, "x");
    form.SpinEdit3->setText("0");
    form.RunCommand([&] { form.Button4Click(); });
    QCOMPARE(form.StatusLine->text(),
             QStringLiteral("Nothing was written: 'x' is not a valid integer value."));
}

QTEST_MAIN(TJobStateTest)
#include "JobStateTest.moc"
