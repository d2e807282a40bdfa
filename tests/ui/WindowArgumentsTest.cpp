// The window's command line, read before the toolkit: options, "--", names kept as bytes, and
// files that are no regular files refused with a notice.
#include <sys/stat.h>
#include <QTest>

#include "TestDoubles.h"
#include "ui/Unit1.h"
#include "ui/WindowArguments.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

class TWindowArgumentsTest : public QObject {
    Q_OBJECT

  private slots:
    void argumentsAreReadBeforeTheToolkit();
    void latin1NamesAreFound();
    void nonRegularFilesAreRefused();
};

void TWindowArgumentsTest::argumentsAreReadBeforeTheToolkit() {
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::string> Files;
        bool Help, Version;
        std::optional<std::string> Error;
    };
    const std::vector<Case> cases{
        {{"a.zbd", "/b/c.zbq"}, {"/w/a.zbd", "/b/c.zbq"}, false, false, {}},
        {{"--help", "a.zbd"}, {}, true, false, {}},
        {{"a.zbd", "--version"}, {}, false, true, {}},
        // The toolkit's own options are no options here.
        {{"-platform", "a.zbd"}, {}, false, false, "unknown option '-platform'"},
        {{"-reverse"}, {}, false, false, "unknown option '-reverse'"},
        {{"--", "-stylesheet", "--help"}, {"/w/-stylesheet", "/w/--help"}, false, false, {}},
        {{"-"}, {"/w/-"}, false, false, {}},
    };
    for (const Case& c : cases) {
        const TWindowArguments read = ReadWindowArguments(c.Arguments, "/w");
        QCOMPARE(read.Files, c.Files);
        QCOMPARE(read.Help, c.Help);
        QCOMPARE(read.Version, c.Version);
        QCOMPARE(read.Error, c.Error);
    }
    QVERIFY(WindowUsageText().starts_with("Usage: ZARuderodu "));
}

void TWindowArgumentsTest::latin1NamesAreFound() {
    TWindowFixture f;
    // "café.zbd" in Latin-1: no valid UTF-8, so any decoding to text and back would lose it.
    const std::string folder = f.Folder.path().toStdString();
    const std::string name = folder + "/caf\xe9.zbd";
    const QByteArray bytes = Project(100, 50);
    FILE* file = std::fopen(name.c_str(), "wb");
    QVERIFY(file != nullptr);
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fclose(file);
    f.Form->OpenFiles(ReadWindowArguments({"caf\xe9.zbd"}, folder).Files);
    QVERIFY2(f.Boxes.Failures.isEmpty(), qPrintable(f.Boxes.Failures.join(u'\n')));
    QCOMPARE(f.Form->Job().Cell(0, 0), name);
}

void TWindowArgumentsTest::nonRegularFilesAreRefused() {
    TWindowFixture f;
    const std::string fifo = f.Path("pipe.zbd").toStdString();
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    const std::string a = f.Write("a.zbd", Project(100, 50)).toStdString();
    // Opening the FIFO would wait for a writer for ever; the rest still open.
    f.Form->OpenFiles({fifo, "/dev/null", f.Folder.path().toStdString(), a});
    QCOMPARE(f.Boxes.Notices.size(), 3);
    QCOMPARE(f.Boxes.Notices[0],
             QString::fromStdString("File: " + fifo + " is not a regular file and was not opened"));
    QCOMPARE(f.Form->Job().RowCount(), 1u);
    QCOMPARE(f.Form->Job().Cell(0, 0), a);
    QVERIFY(NotRegularFileNotice(a) == std::nullopt);
    QVERIFY(NotRegularFileNotice(a + ".missing") == std::nullopt);  // its reader says so
}

QTEST_MAIN(TWindowArgumentsTest)
#include "WindowArgumentsTest.moc"
