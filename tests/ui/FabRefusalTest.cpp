// Fab settings that the command line refuses are refused by the window too, by the same check:
// stored settings that never went through the dialog stop Process and Preview before anything is
// read or written, and the dialog refuses them with the same reason.
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TestDoubles.h"
#include "panel/fab/FabSettingsCheck.h"
#include "ui/PanelDialog.h"
#include "ui/Startup.h"
#include "ui/preview/PreviewWindow.h"

using namespace zb::ui;
using zb::Length;
using zb::Millimetres;
using zb::ui::test::TWindowFixture;

Q_DECLARE_METATYPE(zb::ui::TPanelSettings)

namespace {

TPanelSettings Fab() {
    TPanelSettings s;
    s.FabChoices.On = true;
    return s;
}

}  // namespace

class TFabRefusalTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void processAndPreviewRefuseAsTheCommandLine_data();
    void processAndPreviewRefuseAsTheCommandLine();

  private:
    std::unique_ptr<TWindowFixture> f_;
};

void TFabRefusalTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid() && f_->Settings.Folder().isValid());
}

void TFabRefusalTest::cleanup() {
    f_.reset();
}

void TFabRefusalTest::processAndPreviewRefuseAsTheCommandLine_data() {
    QTest::addColumn<TPanelSettings>("settings");
    QTest::addColumn<QString>("refusal");
    // The command line: "--frame-width takes a length above 0 and up to 100 mm, ..., not '200mm'".
    TPanelSettings frame = Fab();
    frame.FabChoices.FrameWidthMm = QStringLiteral("200");
    QTest::newRow("frame of 200 mm")
        << frame << "The frame's width takes a length above 0 and up to 100 mm, not 200 mm.";
    // The command line: "--margin does not go with --fab".
    TPanelSettings margin = Fab();
    margin.Margin = Millimetres(1);
    QTest::newRow("margin with the fab panel")
        << margin
        << "The margin does not go with a fab panel, whose frame takes its place: set the margin "
           "to 0.";
    // The command line: "the tabs (--tab-width 0.5mm) are narrower than the mouse bites' drill
    // (--mouse-bites 24mil@1mm, the default)".
    TPanelSettings tab = Fab();
    tab.FabChoices.TabWidthMm = QStringLiteral("0.5");
    QTest::newRow("tab under its drill")
        << tab
        << "The tabs of 0.5 mm are narrower than the mouse bites' drill (24 mil at 1 mm): set a "
           "wider tab or a smaller drill.";
}

void TFabRefusalTest::processAndPreviewRefuseAsTheCommandLine() {
    QFETCH(TPanelSettings, settings);
    QFETCH(QString, refusal);
    // As a former session left them, past the dialog.
    settings.Save();
    f_->Form = CreateForms(f_->Dialogs, f_->Boxes);
    TForm1& form = *f_->Form;
    QCOMPARE(form.PanelSettings(), settings);
    // A board that cannot be read: the refusal comes before any board is.
    form.Job().SetCell(0, 0, f_->Path("missing.zbd").toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, "1");

    const QString out = f_->Path("out.zbd");
    f_->Dialogs.Answer({out});
    form.RunCommand([&] { form.Button4Click(); });
    QCOMPARE(f_->Boxes.Failures, QStringList{refusal});
    QCOMPARE(form.StatusLine->text(), "Nothing was written: " + refusal);
    QCOMPARE(f_->Dialogs.Requests.size(), 0u);
    QVERIFY(!QFile::exists(out));

    int shown = 0;
    form.ShowPreview = [&](TPreviewWindow&) { ++shown; };
    form.RunCommand([&] { form.Button5Click(); });
    QCOMPARE(shown, 0);
    QCOMPARE(f_->Boxes.Failures, (QStringList{refusal, refusal}));

    // The dialog refuses them with the same reason.
    const TPanelDialog dialog(settings);
    QVERIFY(!dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QCOMPARE(dialog.FabProblem->text(), refusal);
}

QTEST_MAIN(TFabRefusalTest)
#include "FabRefusalTest.moc"
