// "Panel...": the dialog, its remembered settings, and Process and Preview placing with them.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "TestDoubles.h"
#include "ui/FabGroup.h"
#include "ui/PanelDialog.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

namespace {

// Packing onto 1700 x 1100 mils, filled, with the outlines kept: four 800 x 500 boards.
TPanelSettings FilledPanel() {
    TPanelSettings s;
    s.Pack = true;
    s.Width = QStringLiteral("1700");
    s.Height = QStringLiteral("1100");
    // Millimetres false makes the width and height read as mils; two 800 x 500 boards side by side
    // take 1600 x 1000, which leaves room for a 2 x 2 grid of four.
    s.Millimetres = false;
    s.Fill = true;
    s.KeepOutlines = true;
    return s;
}

// Sets the dialog's controls as a user would and presses OK (or Cancel).
void Choose(TPanelDialog& dialog, const TPanelSettings& s, bool ok = true) {
    (s.Pack ? dialog.PackButton : dialog.ColumnsButton)->click();
    // The unit first: the lengths are typed in it.
    dialog.UnitBox->setCurrentIndex(s.Millimetres ? 0 : 1);
    dialog.WidthEdit->setText(s.Width);
    dialog.HeightEdit->setText(s.Height);
    dialog.TurnsBox->setChecked(s.AllowTurns);
    dialog.FillBox->setChecked(s.Fill);
    // The margin is kept as a length rather than text, so LengthText writes it in the dialog's
    // current unit, which the UnitBox line above has just set.
    dialog.MarginEdit->setText(LengthText(s.Margin, dialog.Unit()));
    dialog.OutlinesBox->setChecked(s.KeepOutlines);
    // The click closes the dialog with the matching result, which the hook in SetPanel returns to
    // the form.
    dialog.Buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

// Counts lines that start with two spaces and "corner:", the lines these tests count as kept
// outline corners; a rectangular outline gives four.
int CornerLines(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("  corner:");
    }));
}

}  // namespace

// Each test starts from a new window fixture made in init and destroyed in cleanup, so settings,
// files and form hooks do not carry over between tests.
class TPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void buttonStandsBesidePreview();
    void dialogEnablesWhatPlacementUses();
    void settingsAreRememberedBetweenSessions();
    void processPacksFillsAndKeepsOutlines();
    void noticeAndNothingWrittenWhenBoardsAreLeftOver();
    void unitSwitchingConvertsEveryLength();
    void previewStatusCountsExtraCopiesAndCoverage();

  private:
    void SetPanel(const TPanelSettings& settings, bool ok = true);

    std::unique_ptr<TWindowFixture> f_;
};

void TPanelTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid() && f_->Settings.Folder().isValid());
    f_->Form->show();
    // Waiting for activation makes clicks on the form's buttons land on a shown, focused window.
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TPanelTest::cleanup() {
    f_.reset();
}

// The hook replaces the modal run of the dialog: it fills the dialog through Choose and hands back
// its result. It holds settings by reference; the hook runs inside the click on Button6, while
// settings is still alive, and each call installs a new hook.
void TPanelTest::SetPanel(const TPanelSettings& settings, bool ok) {
    f_->Form->ShowPanelDialog = [&](TPanelDialog& dialog) {
        Choose(dialog, settings, ok);
        return dialog.result();
    };
    QTest::mouseClick(f_->Form->Button6, Qt::LeftButton);
}

void TPanelTest::buttonStandsBesidePreview() {
    TForm1& form = *f_->Form;
    QCOMPARE(form.Button6->text(), QStringLiteral("Panel..."));
    // Button5 spans x 384 to 459, so Button6 at 472 stands 13 pixels to its right on the same row.
    QCOMPARE(form.Button6->geometry(), QRect(472, 304, 75, 25));
    QCOMPARE(form.Button5->geometry(), QRect(384, 304, 75, 25));
    // Tab moves from Preview straight to Panel....
    QCOMPARE(form.Button5->nextInFocusChain(), form.Button6);
    QCOMPARE(form.PanelSettings(), TPanelSettings{});

    // The real modal path: the dialog opens over the window with the current settings.
    bool seen = false;
    // With the hook cleared, the form runs the real dialog. The zero-delay timer fires inside the
    // dialog's modal loop, reads it and rejects it so the click returns. seen stays false when no
    // dialog was found or Columns was not the choice shown.
    form.ShowPanelDialog = nullptr;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<TPanelDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr && dialog->ColumnsButton->isChecked();
        if (dialog != nullptr)
            dialog->reject();
    });
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    QVERIFY(seen);
}

void TPanelTest::dialogEnablesWhatPlacementUses() {
    TPanelDialog dialog(TPanelSettings{});
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    // Default settings choose columns; there the panel's width, turns, filling and margin stay
    // disabled, and only keeping outlines can be set.
    QVERIFY(dialog.ColumnsButton->isChecked());
    QVERIFY(!dialog.WidthEdit->isEnabled() && !dialog.TurnsBox->isEnabled() &&
            !dialog.FillBox->isEnabled() && !dialog.MarginEdit->isEnabled());
    QVERIFY(dialog.OutlinesBox->isEnabled());

    dialog.PackButton->setChecked(true);
    QVERIFY(dialog.WidthEdit->isEnabled() && dialog.TurnsBox->isEnabled());
    // Filling needs both sides; a side of zero is refused, an empty one means no limit.
    QVERIFY(!dialog.FillBox->isEnabled());
    dialog.WidthEdit->setText("100");
    QVERIFY(!dialog.FillBox->isEnabled());
    QVERIFY(ok->isEnabled());
    // Zero counts as a given side, so filling is offered, yet OK is refused until the height is a
    // positive length.
    dialog.HeightEdit->setText("0");
    QVERIFY(dialog.FillBox->isEnabled());
    QVERIFY(!ok->isEnabled());
    dialog.HeightEdit->setText("80.5");
    QVERIFY(ok->isEnabled());
    // What a field cannot take stays as typed, marked, and OK is refused.
    QTest::keyClicks(dialog.WidthEdit, "-x");
    QCOMPARE(dialog.WidthEdit->text(), QStringLiteral("100-x"));
    // The refusal is a dynamic "refused" property on the edit, cleared again once its text reads
    // as a length.
    QVERIFY(dialog.WidthEdit->property("refused").toBool());
    QVERIFY(!ok->isEnabled());
    dialog.WidthEdit->setText("100");
    QVERIFY(!dialog.WidthEdit->property("refused").toBool());
    QVERIFY(ok->isEnabled());

    const auto packing = dialog.Settings().Packing();
    QVERIFY(packing.has_value());
    // In millimetres, the unit at first here, 100 becomes 100,000,000 and 80.5 becomes 80,500,000:
    // one million length units per millimetre.
    QCOMPARE(*packing->PanelWidth, std::int64_t{100'000'000});
    QCOMPARE(*packing->PanelHeight, std::int64_t{80'500'000});
    // Another unit shows the same lengths in it.
    dialog.UnitBox->setCurrentIndex(1);
    // Index 1 is mils: 100 mm / 0.0254 = 3937.007..., shown to two decimals, while the stored
    // width stays 100,000,000.
    QCOMPARE(dialog.WidthEdit->text(), QStringLiteral("3937.01"));
    QCOMPARE(*dialog.Settings().Packing()->PanelWidth, std::int64_t{100'000'000});
    // Default settings, in columns, give no packing at all.
    QVERIFY(!TPanelSettings{}.Packing().has_value());
}

void TPanelTest::settingsAreRememberedBetweenSessions() {
    TPanelSettings chosen = FilledPanel();
    chosen.AllowTurns = true;
    // One mil is 25,400 units (0.0254 mm at a million units per mm), so this margin is 25 mils.
    chosen.Margin = 25 * 25400;
    SetPanel(chosen);
    QCOMPARE(f_->Form->PanelSettings(), chosen);
    // Cancel changes nothing.
    SetPanel(TPanelSettings{}, false);
    QCOMPARE(f_->Form->PanelSettings(), chosen);

    // The next session starts with them.
    f_->Form = CreateForms(f_->Dialogs, f_->Boxes);
    QCOMPARE(f_->Form->PanelSettings(), chosen);
    // The settings are remembered through a file written under the fixture's settings folder.
    QVERIFY(QFile::exists(f_->Settings.Folder().filePath("zbcombine/window.conf")));
}

void TPanelTest::processPacksFillsAndKeepsOutlines() {
    TForm1& form = *f_->Form;
    // One job row holds the written 800 x 500 project, rotation 0 and one copy; filling makes up
    // the other three.
    form.Job().SetCell(0, 0, f_->Write("a.zbd", Project(800, 500)).toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, "1");
    SetPanel(FilledPanel());
    const QString out = f_->Path("out.zbd");
    f_->Dialogs.Answer({out});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QVERIFY2(f_->Boxes.Notices.isEmpty(), qPrintable(f_->Boxes.Notices.join("|")));
    const QByteArray written = TWindowFixture::Read(out);
    // A part prefixed D_ and none prefixed E_ is this test's check that four copies, and no fifth,
    // were written.
    QVERIFY(written.contains("part: D_R1\r\n"));
    QVERIFY(!written.contains("part: E_R1"));
    // Every copy's four outline corners are kept.
    QCOMPARE(CornerLines(form.Project().Board.Lines()), 16);

    // The preview shows the same four, the extra ones in the second colour, on the fab panel.
    TPreviewWindow* shown = nullptr;
    QList<bool> extras;
    form.ShowPreview = [&](TPreviewWindow& window) {
        shown = &window;
        // Items come in ascending stacking order, and only board items are kept, one per copy.
        for (const QGraphicsItem* item : window.Scene->items(Qt::AscendingOrder)) {
            if (item->type() == TBoardItem::Type)
                extras << static_cast<const TBoardItem*>(item)->Extra();
        }
        // 1700 x 0.0254 = 43.18 mm and 1100 x 0.0254 = 27.94 mm.
        QCOMPARE(window.SizeLabel->text(),
                 QStringLiteral("1700.00 x 1100.00 mils (43.180 x 27.940 mm)"));
    };
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QVERIFY(shown != nullptr);
    // Only the first board is the copy asked for; the three filled in are marked extra.
    QCOMPARE(extras, (QList<bool>{false, true, true, true}));

    // Back to the columns: the classic run, one board, no outline corners kept once unticked.
    TPanelSettings columns;
    SetPanel(columns);
    f_->Dialogs.Answer({out});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    // No B_ part means a single board was written; default settings leave outlines unticked, so no
    // corner lines remain.
    QVERIFY(!TWindowFixture::Read(out).contains("part: B_R1"));
    QCOMPARE(CornerLines(form.Project().Board.Lines()), 0);
}

void TPanelTest::noticeAndNothingWrittenWhenBoardsAreLeftOver() {
    TForm1& form = *f_->Form;
    form.Job().SetCell(0, 0, f_->Write("a.zbd", Project(800, 500)).toStdString());
    form.Job().SetCell(1, 0, "0");
    // Two copies are asked for. The 25.4 x 15 mm panel is 1000 x about 590.55 mils, so it holds
    // one 800 x 500 board: a second would need 1600 mils across or 1000 down.
    form.Job().SetCell(2, 0, "2");
    TPanelSettings small = FilledPanel();
    small.Width = QStringLiteral("25.4");
    small.Height = QStringLiteral("15");
    small.Millimetres = true;
    SetPanel(small);
    const QString notice =
        "Only 1 of the 2 boards fit into the panel (25.400 x 15.000 mm). Nothing was written.";

    // Comparing the request count before and after shows that Process asks for no file when boards
    // are left over.
    const auto before = f_->Dialogs.Requests.size();
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Notices, QStringList{notice});
    QCOMPARE(f_->Dialogs.Requests.size(), before);  // no save dialog
    QVERIFY(!QFile::exists(f_->Path("out.zbd")));

    // The preview gives the same notice, then shows what fits and lists what does not beside
    // the view, apart from the drawing and its zoom; the status line counts them.
    QStringList leftOver;
    QStringList texts;
    QString summary;
    form.ShowPreview = [&](TPreviewWindow& window) {
        for (int row = 0; row < window.LeftOverList->count(); ++row)
            leftOver << window.LeftOverList->item(row)->text();
        QVERIFY(!window.LeftOverList->isHidden());
        for (const QGraphicsItem* item : window.Scene->items(Qt::AscendingOrder)) {
            if (const auto* text = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
                texts << text->text();
        }
        summary = window.SummaryLabel->text();
    };
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    // Preview gives the same notice again, so it appears twice in the list.
    QCOMPARE(f_->Boxes.Notices, (QStringList{notice, notice}));
    QCOMPARE(leftOver, QStringList{"Does not fit: B_ a.zbd"});
    // The left-over list is a widget beside the view, not text in the scene.
    QVERIFY(!texts.contains("Does not fit: B_ a.zbd"));
    QVERIFY2(summary.startsWith("1 copy, 1 left over; "), qPrintable(summary));
    // Left-over boards produce a notice, not a failure.
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TPanelTest::unitSwitchingConvertsEveryLength() {
    TPanelSettings s;
    s.Pack = true;
    s.Width = QStringLiteral("130");
    // Two million units is 2 mm.
    s.Margin = 2 * 1'000'000;
    s.FabChoices.On = true;
    TPanelDialog dialog(s);
    // mm at first, the drills too; the captions name the unit.
    QCOMPARE(dialog.UnitBox->currentText(), QStringLiteral("mm"));
    // The bite drill of 0.6096 mm is exactly 24 mils (24 x 0.0254).
    QCOMPARE(dialog.FabGroup->BiteDrillEdit->text(), QStringLiteral("0.6096"));
    std::vector<TLengthEdit*> all = dialog.Lengths();
    for (TLengthEdit* edit : dialog.FabGroup->Lengths())
        all.push_back(edit);
    std::vector<std::optional<zb::Length>> before;
    for (const TLengthEdit* edit : all)
        before.push_back(edit->Value());

    dialog.UnitBox->setCurrentIndex(1);
    // 130 / 0.0254 = 5118.11 and 2 / 0.0254 = 78.74; the frame width of 196.85 mils is 5 mm.
    QCOMPARE(dialog.WidthEdit->text(), QStringLiteral("5118.11"));  // 130 mm, not 130 mils
    QCOMPARE(dialog.MarginEdit->text(), QStringLiteral("78.74"));
    QCOMPARE(dialog.FabGroup->BiteDrillEdit->text(), QStringLiteral("24"));
    QCOMPARE(dialog.FabGroup->FrameWidthEdit->text(), QStringLiteral("196.85"));
    // Once mils are chosen, no caption still names millimetres.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(QLatin1String("(mm)")), qPrintable(label->text()));
    // Back and forth changes no length by rounding what was shown.
    dialog.UnitBox->setCurrentIndex(0);
    dialog.UnitBox->setCurrentIndex(1);
    // Reading 5118.11 mils back would give 129.999994 mm, so equal values show the lengths are
    // carried as stored, not parsed back from the shown text.
    for (std::size_t i = 0; i < all.size(); ++i)
        QCOMPARE(all[i]->Value(), before[i]);
    const TPanelSettings chosen = dialog.Settings();
    QVERIFY(!chosen.Millimetres);
    // The settings now say mils, yet the width stays 130 mm, 130,000,000 units.
    QCOMPARE(*chosen.Packing()->PanelWidth, zb::Length{130'000'000});
    QCOMPARE(chosen.Packing()->Margin, zb::Length{2'000'000});
    QCOMPARE(chosen.FabChoices, s.FabChoices);
}

void TPanelTest::previewStatusCountsExtraCopiesAndCoverage() {
    TForm1& form = *f_->Form;
    form.Job().SetCell(0, 0, f_->Write("a.zbd", Project(800, 500)).toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, "1");
    SetPanel(FilledPanel());
    QString summary;
    bool listShown = true;
    QStringList names;
    form.ShowPreview = [&](TPreviewWindow& window) {
        summary = window.SummaryLabel->text();
        listShown = !window.LeftOverList->isHidden();
        for (const QGraphicsItem* item : window.Scene->items(Qt::AscendingOrder)) {
            if (item->type() == TBoardItem::Type)
                names << static_cast<const TBoardItem*>(item)->FileName();
        }
    };
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    // Four 800 x 500 boards on 1700 x 1100 mils.
    QCOMPARE(summary, QStringLiteral("4 copies, 3 of them extra; 85.6 % covered"));
    // With nothing left over, the list stays hidden.
    QVERIFY(!listShown);
    // The extra copies say so on their boards.
    names.sort();
    QCOMPARE(names, (QStringList{"a.zbd", "a.zbd (extra)", "a.zbd (extra)", "a.zbd (extra)"}));
}

QTEST_MAIN(TPanelTest)
#include "PanelTest.moc"
