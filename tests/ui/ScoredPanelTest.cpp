// Scored fab panels from the window: the "Fab panel" group's choice of cuts and its score width,
// remembered as the other fab choices are, the jobs that cannot be scored refused as the command
// line refuses them, and the scoring lines dashed across the preview.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "TestDoubles.h"
#include "base/Errors.h"
#include "ui/FabGroup.h"
#include "ui/preview/FabScene.h"
#include "ui/PanelDialog.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PreviewWindow.h"

using namespace zb::ui;
using zb::CutKind;
using zb::Length;
using zb::Millimetres;
using zb::ui::test::TWindowFixture;

namespace {

// These are default panel settings with the fab choices switched on, so a dialog opened on them
// shows the Fab panel group in use with its own defaults.
TPanelSettings Fab() {
    TPanelSettings s;
    s.FabChoices.On = true;
    return s;
}

QPushButton* Ok(const TPanelDialog& dialog) {
    return dialog.Buttons->button(QDialogButtonBox::Ok);
}

// ZB_EXAMPLES is a build-time folder. If a file is missing, qFatal ends the whole test run instead
// of failing one test.
QByteArray Example(const char* name) {
    QFile file(QStringLiteral(ZB_EXAMPLES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the example %s", name);
    return file.readAll();
}

// Collects every item tagged TFabPart::Score under FabPartKey. qgraphicsitem_cast gives null for a
// tagged item that is not a line, and it is still added, so the preview test's null check catches
// it.
QList<const QGraphicsLineItem*> Scores(const QGraphicsScene& scene) {
    QList<const QGraphicsLineItem*> lines;
    for (const QGraphicsItem* item : scene.items())
        if (item->data(FabPartKey).toInt() == static_cast<int>(TFabPart::Score))
            lines << qgraphicsitem_cast<const QGraphicsLineItem*>(item);
    return lines;
}

}  // namespace

class TScoredPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void scoresLeaveTheTabsOutAndTakeTheirWidth();
    void choiceIsRememberedByTheCommandLinesName();
    void processRefusesWhatCannotBeScored_data();
    void processRefusesWhatCannotBeScored();
    void processScoresAGridAndThePreviewDrawsEveryLine();

  private:
    // "Panel..." with a scored fab panel over the defaults, and OK.
    void SetScored(const QString& width);
    void SetJob(const QByteArray& board, int copies);

    // Made again for each test, so every test gets a new window, a settings folder and a file
    // folder.
    std::unique_ptr<TWindowFixture> f_;
};

void TScoredPanelTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    // Both temporary folders must exist, or the boards the test writes and the settings it saves
    // would have no place to go.
    QVERIFY(f_->Folder.isValid() && f_->Settings.Folder().isValid());
}

void TScoredPanelTest::cleanup() {
    // Destroys the window and removes its temporary folders before the next test's init builds new
    // ones.
    f_.reset();
}

void TScoredPanelTest::SetScored(const QString& width) {
    // The hook stands in for the user: it checks the fab group, picks V-scores, types the width
    // and clicks OK, then returns the dialog's result. `width` is captured by value because the
    // hook is kept on the form after this call returns.
    f_->Form->ShowPanelDialog = [=](TPanelDialog& dialog) {
        dialog.FabGroup->setChecked(true);
        // The combo index is taken from the CutKind value, so this depends on the box listing the
        // cuts in the enum's order.
        dialog.FabGroup->CutsBox->setCurrentIndex(static_cast<int>(CutKind::VScore));
        dialog.FabGroup->ScoreWidthEdit->setText(width);
        Ok(dialog)->click();
        return dialog.result();
    };
    f_->Form->Button6Click();
}

void TScoredPanelTest::SetJob(const QByteArray& board, int copies) {
    TForm1& form = *f_->Form;
    // The board is written into the test folder, and the first row's cells get its path, "0" and
    // the copy count, in columns 0, 1 and 2.
    form.Job().SetCell(0, 0, f_->Write("a.zbd", board).toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, std::to_string(copies));
}

void TScoredPanelTest::scoresLeaveTheTabsOutAndTakeTheirWidth() {
    TPanelDialog dialog(Fab());
    TFabGroup& group = *dialog.FabGroup;
    // With Fab() the group opens on tabs, so only the tab lengths are enabled.
    QCOMPARE(group.CutsBox->currentText(), QStringLiteral("Tabs"));
    QVERIFY(!group.ScoreWidthEdit->isEnabled() && group.TabWidthEdit->isEnabled());

    group.CutsBox->setCurrentIndex(static_cast<int>(CutKind::VScore));
    QCOMPARE(group.CutsBox->currentText(), QStringLiteral("V-scores"));
    // Scored boards touch: no gap, no tabs, no bites to set.
    for (QWidget* unused : std::initializer_list<QWidget*>{
             group.GapEdit, group.TabWidthEdit, group.TabClearanceEdit, group.BitesBox,
             group.BiteDrillEdit, group.BitePitchEdit, group.BiteInsetEdit})
        QVERIFY2(!unused->isEnabled(), qPrintable(unused->objectName()));
    QVERIFY(group.ScoreWidthEdit->isEnabled() && group.FrameWidthEdit->isEnabled());
    // A gap or tab no scored panel uses stops nothing.
    group.GapEdit->setText(QString());
    // A 1 mm tab width, which the tabs check refuses further down, is left here to show that a
    // scored panel ignores it.
    group.TabWidthEdit->setText(QStringLiteral("1"));
    group.ScoreWidthEdit->setText(QStringLiteral("0.25"));
    QVERIFY(Ok(dialog)->isEnabled());
    QVERIFY(dialog.FabProblem->isHidden());

    const TPanelSettings s = dialog.Settings();
    zb::FabSettings expected;  // the tabs' own as the command line leaves them
    expected.Cuts = CutKind::VScore;
    // 0.25 mm typed gives 250'000, the length in nanometres, as the typed-length test reads
    // millimetres.
    expected.ScoreWidth = 250'000;
    QVERIFY(s.Fab() == std::optional(expected));
    // Both gaps come out as zero rather than unset, because scored boards touch.
    QCOMPARE(s.Packing()->HorizontalGap, std::optional<Length>(0));
    QCOMPARE(s.Packing()->VerticalGap, std::optional<Length>(0));
    // A dialog opened on them shows them again.
    TPanelDialog reopened(s);
    // A dialog rebuilt from the saved settings must give back equal settings, so nothing is lost
    // on reopening.
    QCOMPARE(reopened.Settings(), s);
    QVERIFY(reopened.FabGroup->ScoreWidthEdit->isEnabled());

    // The command line's bounds: above 0 and up to 10 mm.
    for (const char* refused : {"0", "", "10.5"}) {
        group.ScoreWidthEdit->setText(QLatin1String(refused));
        QVERIFY2(!Ok(dialog)->isEnabled(), refused);
    }
    group.ScoreWidthEdit->setText(QStringLiteral("10"));
    QVERIFY(Ok(dialog)->isEnabled());
    // Settings that got past the dialog stop the run, naming the length.
    group.ScoreWidthEdit->setText(QStringLiteral("0"));
    QString message;
    try {
        // Fab() reads the width again and throws zb::Error, so a zero width that skips the
        // disabled OK button still stops a run. The message quotes the text as it was typed.
        dialog.Settings().Fab();
    } catch (const zb::Error& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    QCOMPARE(message,
             QStringLiteral("The fab panel's score width \"0\" is not a number above zero"));

    // Back to tabs, the width is out of use and the tabs' lengths count again.
    group.CutsBox->setCurrentIndex(static_cast<int>(CutKind::Tabs));
    QVERIFY(!group.ScoreWidthEdit->isEnabled() && group.GapEdit->isEnabled());
    // The gap emptied for the scored panel now counts again, and it keeps OK disabled.
    QVERIFY(!Ok(dialog)->isEnabled());  // the empty gap
    group.GapEdit->setText(QStringLiteral("2"));
    // With the gap filled, the 1 mm tab width set earlier is the next problem, and the message
    // names the width needed.
    QCOMPARE(dialog.FabProblem->text(),
             QStringLiteral("Tabs of 1.000 mm are too narrow to hold a board: set the tab width "
                            "to 2 mm or more."));
}

void TScoredPanelTest::choiceIsRememberedByTheCommandLinesName() {
    TPanelSettings s = Fab();
    s.FabChoices.Cuts = CutKind::VScore;
    s.FabChoices.ScoreWidthMm = QStringLiteral("0.3");
    // Save and Load must make a full round trip through the fixture's settings folder before the
    // raw keys are checked.
    s.Save();
    QCOMPARE(TPanelSettings::Load(), s);

    // The store's organisation and application names must be the same ones the settings use, or
    // these reads would find nothing.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zbcombine"),
                    QStringLiteral("window"));
    // The cut is stored by its lower-case name, "vscore", not by its enum number.
    QCOMPARE(store.value("Panel/Fab/Cuts").toString(), QStringLiteral("vscore"));
    QCOMPARE(store.value("Panel/Fab/ScoreWidthMm").toString(), QStringLiteral("0.3"));
    // Writes a cut name that is not known and a negative width, to check what Load does with
    // values it cannot accept.
    store.setValue("Panel/Fab/Cuts", "laser");
    store.setValue("Panel/Fab/ScoreWidthMm", "-1");
    // sync writes the values out, so the QSettings that Load opens sees them.
    store.sync();
    const TFabChoices loaded = TPanelSettings::Load().FabChoices;
    // A cut that is not known falls back to tabs, and a width that is not valid falls back to
    // "0.1".
    QCOMPARE(loaded.Cuts, CutKind::Tabs);
    QCOMPARE(loaded.ScoreWidthMm, QStringLiteral("0.1"));
}

void TScoredPanelTest::processRefusesWhatCannotBeScored_data() {
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QString>("failure");
    // Each row is a board and the exact failure text that both Process and Preview must show for
    // it.
    QTest::newRow("older numbering")
        << test::Project(800, 500)
        << "The boards are of the layout program's older version, which has no scribing layer "
           "to score them on: save them in its newer version, or choose tabs to cut.";
    QTest::newRow("not a rectangle")
        << Example("rgb-badge.zbd")
        << "The board A_ (a.zbd) is not a rectangle, and a score runs straight across the "
           "panel: choose tabs to cut.";
}

// Worded for the dialog, and neither Process nor Preview gets past it.
void TScoredPanelTest::processRefusesWhatCannotBeScored() {
    QFETCH(QByteArray, board);
    QFETCH(QString, failure);
    TForm1& form = *f_->Form;
    // Two copies of the board are used, so the job does hold a panel to score.
    SetJob(board, 2);
    SetScored(QStringLiteral("0.1"));
    QCOMPARE(form.PanelSettings().FabChoices.Cuts, CutKind::VScore);

    // A save name is queued for the file dialog. Because no dialog request is made, the refusal
    // comes before any file name is asked for.
    f_->Dialogs.Answer({f_->Path("out.zbd")});
    form.RunCommand([&] { form.Button4Click(); });
    QCOMPARE(f_->Boxes.Failures, QStringList{failure});
    QCOMPARE(f_->Dialogs.Requests.size(), 0u);
    // The queued name is never written, so nothing is left half done.
    QVERIFY(!QFile::exists(f_->Path("out.zbd")));

    int shown = 0;
    // The hook counts the previews that open, so a refusal shows up as zero.
    form.ShowPreview = [&](TPreviewWindow&) { ++shown; };
    form.RunCommand([&] { form.Button5Click(); });
    QCOMPARE(shown, 0);
    // The same failure is recorded a second time, once for Process and once for Preview.
    QCOMPARE(f_->Boxes.Failures, (QStringList{failure, failure}));
}

void TScoredPanelTest::processScoresAGridAndThePreviewDrawsEveryLine() {
    TForm1& form = *f_->Form;
    SetJob(Example("motor-driver.zbd"), 4);
    SetScored(QStringLiteral("0.2"));
    const QString out = f_->Path("out.zbd");
    f_->Dialogs.Answer({out});
    // Button4Click is called directly here, and any failure it reports is still collected in
    // Boxes.Failures, which the next line prints when it is not empty.
    form.Button4Click();
    QVERIFY2(f_->Boxes.Failures.isEmpty(), qPrintable(f_->Boxes.Failures.join("|")));
    const QByteArray written = TWindowFixture::Read(out);
    // Counts the lines in the output that match this exact record, so the preview further down can
    // be checked against the same number.
    const qsizetype lines = written.count("line: 2 0 6 200000 -1\r\n");
    QVERIFY2(lines >= 4, written.constData());  // at least the four boards' outer edges
    QVERIFY(!written.contains("PNL-MB"));

    int shown = 0;
    form.ShowPreview = [&](TPreviewWindow& window) {
        ++shown;
        const QList<const QGraphicsLineItem*> scores = Scores(*window.Scene);
        // The preview must draw exactly as many score lines as the output file holds.
        QCOMPARE(scores.size(), lines);
        // Each dashed over the boards, from one edge of the panel to the other.
        QRectF panel;
        // The panel's rectangle is the bounding box of the item tagged as the edge. If there were
        // several, the last one found would win.
        for (const QGraphicsItem* item : window.Scene->items())
            if (item->data(FabPartKey).toInt() == static_cast<int>(TFabPart::Edge))
                panel = item->boundingRect();
        QVERIFY(!panel.isEmpty());
        for (const QGraphicsLineItem* score : scores) {
            QVERIFY(score != nullptr);
            QCOMPARE(score->pen().style(), Qt::DashLine);
            // Above zero, the default z value, so the dashes are drawn over items left at the
            // default.
            QVERIFY(score->zValue() > 0);
            const QLineF l = score->line();
            // A line with equal x ends is vertical and must span from the panel's top to its
            // bottom. Any other line must be horizontal and span from its left to its right.
            if (l.x1() == l.x2()) {
                QCOMPARE(qMin(l.y1(), l.y2()), panel.top());
                QCOMPARE(qMax(l.y1(), l.y2()), panel.bottom());
            } else {
                QCOMPARE(l.y1(), l.y2());
                QCOMPARE(qMin(l.x1(), l.x2()), panel.left());
                QCOMPARE(qMax(l.x1(), l.x2()), panel.right());
            }
        }
    };
    form.Button5Click();
    // One preview opens, so the checks inside the hook ran once.
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TScoredPanelTest)
#include "ScoredPanelTest.moc"
