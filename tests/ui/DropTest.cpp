// Files handed to the window: dropped on it through the window system's path, or named on its
// command line.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "TestDoubles.h"
#include "ui/FileDrop.h"
#include "ui/JobGrid.h"
#include "ui/PushButton.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::ProjectWithoutOutline;
using zb::ui::test::TWindowFixture;

namespace {

// Turns the job into one list of cell texts per row, reading columns 0 to 2 of each row in that
// order. The tests expect a job that nothing was added to to read as a single row of three empty
// cells.
QList<QStringList> Rows(const zb::TJobList& job) {
    QList<QStringList> rows;
    for (std::size_t row = 0; row < job.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 3; ++column) {
            cells << QString::fromStdString(job.Cell(column, row));
        }
        rows << cells;
    }
    return rows;
}

// Builds drag data whose URL list holds each path as a local-file URL, in the given order. The
// returned temporary lives to the end of the full expression, so Drop(*FileUrls(paths), ...) keeps
// the data alive for the whole call.
std::unique_ptr<QMimeData> FileUrls(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data->setUrls(urls);
    return data;
}

}  // namespace

// Qt Test calls init before and cleanup after each test function, so each test starts with a fresh
// fixture, folder and window.
class TDropTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void dropOpensEachFileInOrder_data();
    void dropOpensEachFileInOrder();
    void dropStopsAtTheFirstErrorWithTheFailureReport_data();
    void dropStopsAtTheFirstErrorWithTheFailureReport();
    void dropLandsAnywhereOnTheWindow();
    void dragWithoutFilesIsRefused();
    void commandLineNamesBecomeAbsolute();
    void commandLineFilesOpenAsADrop();

  private:
    // Drags the data over the window at the point and drops it there, as the window system
    // delivers it; then lets the event loop open the files. Returns whether the drop was taken.
    bool Drop(const QMimeData& data, QPoint at);
    QString WriteJob();

    // Created in init and destroyed in cleanup; every test reaches the window, its folder and its
    // recorded Notices and Failures through it.
    std::unique_ptr<TWindowFixture> f_;
};

void TDropTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid());
    // The form must be shown to get a native window handle; Drop sends its events to that QWindow,
    // so the test stops here if there is none.
    f_->Form->show();
    QVERIFY(f_->Form->windowHandle() != nullptr);
}

void TDropTest::cleanup() {
    f_.reset();
}

bool TDropTest::Drop(const QMimeData& data, QPoint at) {
    QWindow* window = f_->Form->windowHandle();
    // The enter event goes first, as the window system sends it; if the window leaves it
    // unaccepted, no drop event is sent and the result is false.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // Without this flush the checks after Drop would still see the job as it was before the files
    // were handed over.
    QCoreApplication::sendPostedEvents();
    return drop.isAccepted();
}

// Relative paths, so that loading shows they are taken from the job file's folder.
QString TDropTest::WriteJob() {
    // Two rows with CRLF line ends; the second path is quoted because it holds a space. Their
    // cells are the jobA and jobB rows of the data table below.
    return f_->Write("job.zbq", "a.zbd,90,2\r\n\"my b.zbd\",0,1\r\n");
}

void TDropTest::dropOpensEachFileInOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QStringList>>("rows");  // path cells by file name in the folder
    QTest::addColumn<QStringList>("notices");      // "{none}" and "{txt}" stand for those files

    const QString outline = "File: {none} does not have a board outline.  It will not be added";
    const QString other = "File: {txt} is not a project (*.zbd) or job file (*.zbq)";
    const QStringList a{"a.zbd", "0", "1"}, jobA{"a.zbd", "90", "2"}, jobB{"my b.zbd", "0", "1"};
    // A lone project is added with the cells "0" and "1" after its path.
    QTest::newRow("one project") << QStringList{"a.zbd"} << QList<QStringList>{a} << QStringList{};
    QTest::newRow("one job") << QStringList{"job.zbq"} << QList<QStringList>{jobA, jobB}
                             << QStringList{};
    // A file that is neither kind adds no row, so the grid keeps its single empty row, and one
    // notice is recorded.
    QTest::newRow("other file only")
        << QStringList{"notes.txt"} << QList<QStringList>{{"", "", ""}} << QStringList{other};
    // Extensions match in any case, so JOB.ZBQ opens as a job and B.ZBD as a project. Rows and
    // notices follow the drop order: notes.txt comes before none.zbd, so its notice comes first.
    QTest::newRow("mixed, any case")
        << QStringList{"a.zbd", "notes.txt", "none.zbd", "JOB.ZBQ", "B.ZBD"}
        << QList<QStringList>{a, jobA, jobB, {"B.ZBD", "0", "1"}} << QStringList{other, outline};
}

void TDropTest::dropOpensEachFileInOrder() {
    QFETCH(QStringList, names);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, notices);
    f_->Write("a.zbd", Project(100, 50));
    f_->Write("B.ZBD", Project(200, 80));
    f_->Write("none.zbd", ProjectWithoutOutline());
    f_->Write("notes.txt", "not a board");
    WriteJob();
    // JOB.ZBQ is a byte copy of job.zbq, so the upper-case name yields the same two rows, resolved
    // against the same folder.
    f_->Write("JOB.ZBQ", TWindowFixture::Read(f_->Path("job.zbq")));

    QStringList paths;
    for (const QString& name : names) {
        paths << f_->Path(name);
    }
    QVERIFY(Drop(*FileUrls(paths), f_->Form->StringGrid1->geometry().center()));

    // The table names files by their bare names; each is made into the folder path here. The empty
    // first cell of an untouched grid is left as it is.
    for (QStringList& row : rows) {
        if (!row.first().isEmpty()) {
            row.first() = f_->Path(row.first());
        }
    }
    QCOMPARE(Rows(f_->Form->Job()), rows);
    for (QString& notice : notices) {
        notice.replace("{none}", f_->Path("none.zbd")).replace("{txt}", f_->Path("notes.txt"));
    }
    QCOMPARE(f_->Boxes.Notices, notices);
    // None of these cases is a failure: refused files give notices only.
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TDropTest::dropStopsAtTheFirstErrorWithTheFailureReport_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("failureStart");
    // a.zbd opens, missing.zbd stops the drop, and b.zbd is never reached. Only the start of the
    // report is compared, and {dir} is replaced with the folder's path.
    QTest::newRow("missing project") << QStringList{"a.zbd", "missing.zbd", "b.zbd"}
                                     << "Cannot open file \"{dir}/missing.zbd\". ";
    QTest::newRow("missing job") << QStringList{"a.zbd", "missing.zbq", "b.zbd"}
                                 << "File not found.";
    // The place comes first: the file, and its line where there is one.
    QTest::newRow("text file as a project") << QStringList{"a.zbd", "notes.zbd", "b.zbd"}
                                            << "{dir}/notes.zbd: List index out of bounds (1)";
    QTest::newRow("board corner not a number")
        << QStringList{"a.zbd", "corner.zbd", "b.zbd"}
        << "{dir}/corner.zbd:4: 'x' is not a valid integer value.";
}

void TDropTest::dropStopsAtTheFirstErrorWithTheFailureReport() {
    QFETCH(QStringList, names);
    QFETCH(QString, failureStart);
    f_->Write("a.zbd", Project(100, 50));
    f_->Write("b.zbd", Project(100, 50));
    f_->Write("notes.zbd", "just some notes\n");
    // The fourth line holds the non-number that the "board corner" row expects to be named with
    // ":4:".
    f_->Write("corner.zbd",
              "[options]\r\n[board]\r\n  corner: 1 0 0 0 0\r\n  corner: 2 x 0 0 0\r\n"
              "[solder_mask_cutouts]\r\n");
    QStringList paths;
    for (const QString& name : names) {
        paths << f_->Path(name);
    }
    QVERIFY(Drop(*FileUrls(paths), f_->Form->StringGrid1->geometry().center()));

    // Only a.zbd's row is present: the file opened before the error is kept, and nothing after it
    // is added.
    QCOMPARE(Rows(f_->Form->Job()), QList<QStringList>{QStringList({f_->Path("a.zbd"), "0", "1"})});
    QCOMPARE(f_->Boxes.Failures.size(), 1);
    const QString failure = f_->Boxes.Failures.first();
    // replace changes failureStart in place before the prefix test. QVERIFY2 prints the actual
    // report when it does not match.
    QVERIFY2(failure.startsWith(failureStart.replace("{dir}", f_->Folder.path())),
             qPrintable(failure));
    // The program goes on: the next drop is taken as usual.
    QVERIFY(Drop(*FileUrls({f_->Path("b.zbd")}), f_->Form->StringGrid1->geometry().center()));
    // b.zbd's row is appended after a.zbd's, giving 2 rows.
    QCOMPARE(f_->Form->Job().RowCount(), 2u);
}

void TDropTest::dropLandsAnywhereOnTheWindow() {
    const QString a = f_->Write("a.zbd", Project(100, 50));
    TForm1& form = *f_->Form;
    // The grid, a label, a button, and a point 2 pixels in from the bottom-right corner. All must
    // take the drop.
    const QPoint places[] = {form.StringGrid1->geometry().center(),
                             form.Label9->geometry().center(), form.Button4->geometry().center(),
                             QPoint(form.width() - 2, form.height() - 2)};
    for (const QPoint& at : places) {
        QVERIFY(Drop(*FileUrls({a}), at));
    }
    // The same file dropped four times is expected as four rows, not merged into one.
    QCOMPARE(form.Job().RowCount(), 4u);
    QVERIFY(f_->Boxes.Notices.isEmpty() && f_->Boxes.Failures.isEmpty());
}

void TDropTest::dragWithoutFilesIsRefused() {
    QMimeData text;
    // The path is carried only as plain text, not as a URL, so the enter event is refused and no
    // drop follows.
    text.setText(f_->Write("a.zbd", Project(100, 50)));
    QVERIFY(!Drop(text, f_->Form->StringGrid1->geometry().center()));
    QCOMPARE(Rows(f_->Form->Job()), QList<QStringList>{QStringList({"", "", ""})});
    QVERIFY(f_->Boxes.Notices.isEmpty() && f_->Boxes.Failures.isEmpty());
}

void TDropTest::commandLineNamesBecomeAbsolute() {
    const QStringList arguments{"ZARuderodu", "a.zbd", "/boards/b.zbq", "sub/../c.txt", "./d.zbd"};
    // The first argument is skipped. Relative names are joined onto the folder without
    // normalising, so "sub/../c.txt" stays as it is. Absolute names are kept unchanged.
    QCOMPARE(CommandLineFiles(arguments, "/work"),
             (QStringList{"/work/a.zbd", "/boards/b.zbq", "/work/sub/../c.txt", "/work/./d.zbd"}));
    // With "/" as the folder the result has a single slash, not "//a.zbd".
    QCOMPARE(CommandLineFiles({"ZARuderodu", "a.zbd"}, "/"), QStringList{"/a.zbd"});
    // Only the first argument given means no files.
    QCOMPARE(CommandLineFiles({"ZARuderodu"}, "/work"), QStringList{});
}

void TDropTest::commandLineFilesOpenAsADrop() {
    f_->Write("a.zbd", Project(100, 50));
    WriteJob();
    f_->Write("notes.txt", "not a board");
    // HandFiles takes the same list a drop would give, and its effect waits for the event loop.
    f_->Form->HandFiles(
        CommandLineFiles({"ZARuderodu", "job.zbq", "notes.txt", "a.zbd"}, f_->Folder.path()));
    QCOMPARE(f_->Form->Job().RowCount(), 1u);  // nothing before the event loop gets to it
    // Flushes the posted events that open the handed files.
    QCoreApplication::sendPostedEvents();
    // The job's rows come first, in argument order. notes.txt adds only a notice. a.zbd then adds
    // its own row with the lone-project cells.
    QCOMPARE(Rows(f_->Form->Job()), (QList<QStringList>{{f_->Path("a.zbd"), "90", "2"},
                                                        {f_->Path("my b.zbd"), "0", "1"},
                                                        {f_->Path("a.zbd"), "0", "1"}}));
    QCOMPARE(f_->Boxes.Notices, QStringList{"File: " + f_->Path("notes.txt") +
                                            " is not a project (*.zbd) or job file (*.zbq)"});
}

QTEST_MAIN(TDropTest)
#include "DropTest.moc"
