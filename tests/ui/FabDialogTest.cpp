// The "Fab panel" group of "Panel...": what its choices make, what it refuses, how it packs, and
// what is remembered of it.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "TestDoubles.h"
#include "base/Errors.h"
#include "ui/FabGroup.h"
#include "ui/PanelDialog.h"

using namespace zb::ui;
using zb::FabSettings;
using zb::FrameKind;
using zb::Length;
using zb::Millimetres;
using zb::Mils;

// Lets these types travel through QTest::addColumn and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(zb::ui::TFabChoices)
Q_DECLARE_METATYPE(std::optional<zb::FabSettings>)

namespace {

// Types a stored length into its field in the field's unit, as a user would read it off; what is
// no length is typed as it stands.
void Type(TLengthEdit* edit, const QString& stored, TLengthUnit storedUnit) {
    // The stored text is parsed in its own unit and rewritten in the field's unit, so a mil value
    // lands correctly in a field shown in another unit. Text that does not parse, such as "" or
    // ".", is typed unchanged, so the refusals can be reached.
    const std::optional<Length> length = ParseLength(stored, storedUnit);
    edit->setText(length ? LengthText(*length, edit->Unit()) : stored);
}

// Sets the group's controls as a user would.
void Choose(TFabGroup& group, const TFabChoices& c) {
    constexpr auto mm = TLengthUnit::Millimetres;
    group.setChecked(c.On);
    // Picks the frame by the enum's integer value, so this relies on FrameBox listing its items in
    // FrameKind's order.
    group.FrameBox->setCurrentIndex(static_cast<int>(c.Frame));
    Type(group.FrameWidthEdit, c.FrameWidthMm, mm);
    Type(group.GapEdit, c.GapMm, mm);
    Type(group.TabWidthEdit, c.TabWidthMm, mm);
    Type(group.TabClearanceEdit, c.TabClearanceMm, mm);
    Type(group.BiteInsetEdit, c.BiteInsetMm, mm);
    group.BitesBox->setChecked(c.Bites);
    Type(group.BiteDrillEdit, c.BiteDrillMils, TLengthUnit::Mils);
    Type(group.BitePitchEdit, c.BitePitchMm, mm);
    group.ToolingBox->setChecked(c.ToolingHoles);
    Type(group.ToolingDrillEdit, c.ToolingDrillMils, TLengthUnit::Mils);
    group.FiducialsBox->setChecked(c.Fiducials);
    Type(group.CopperEdit, c.FiducialCopperMm, mm);
    Type(group.OpeningEdit, c.FiducialOpeningMm, mm);
    // The label and both offsets are plain line edits, so their texts are set as they are, with no
    // unit conversion.
    group.LabelEdit->setText(c.Label);
    group.ToolingOffsetEdit->setText(c.ToolingOffsetMm);
    group.FiducialOffsetEdit->setText(c.FiducialOffsetMm);
}

// Default choices with only the group switched on; the rows below start from these and change
// single fields.
TFabChoices On() {
    TFabChoices c;
    c.On = true;
    return c;
}

// The tests read the OK button's enabled state as the dialog's verdict on what was typed.
QPushButton* Ok(const TPanelDialog& dialog) {
    return dialog.Buttons->button(QDialogButtonBox::Ok);
}

}  // namespace

// Each test builds its own TPanelDialog from a TPanelSettings value and inspects the widgets the
// dialog exposes, its Settings(), and the Fab() and Packing() results those settings produce.
class TFabDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void choicesRoundTripAndMakeTheirSettings_data();
    void choicesRoundTripAndMakeTheirSettings();
    void fabPanelPacksAndGivesThePlacementBack();
    void refusesALengthInUseThatIsNotAboveZero_data();
    void refusesALengthInUseThatIsNotAboveZero();
    void choicesAreRememberedAndBadStoredOnesReadAsDefaults();
    void refusesNonsenseWithTheCommandLinesReason_data();
    void refusesNonsenseWithTheCommandLinesReason();
};

void TFabDialogTest::choicesRoundTripAndMakeTheirSettings_data() {
    QTest::addColumn<TFabChoices>("choices");
    QTest::addColumn<std::optional<FabSettings>>("fab");
    QTest::addColumn<Length>("gap");

    // Off gives no fab settings and no packing, so the gap column is never read for this row.
    QTest::newRow("off") << TFabChoices{} << std::optional<FabSettings>() << Length{0};
    // The group's defaults are the fab panel's own.
    QTest::newRow("defaults") << On() << std::optional(FabSettings{}) << zb::FabGap;

    TFabChoices rails = On();
    rails.Frame = FrameKind::RailsTopBottom;
    rails.FrameWidthMm = "7.5";
    rails.GapMm = "2.4";
    rails.TabWidthMm = "3.25";
    rails.BiteDrillMils = "20";
    rails.BitePitchMm = "0.8";
    rails.ToolingDrillMils = "125";
    rails.FiducialCopperMm = "1.5";
    rails.FiducialOpeningMm = "3";
    rails.Label = " Lot 7 rev B ";
    rails.ToolingOffsetMm = "2";
    rails.FiducialOffsetMm = "3.5";
    rails.TabClearanceMm = "0.5";
    rails.BiteInsetMm = "0.2";
    // The pairs show how millimetre texts map to Length values, a millimetre being 1'000'000
    // units: "7.5" becomes 7'500'000 and "0.8" becomes 800'000. Mil texts become Mils(...). The
    // gap "2.4" is not part of FabSettings and appears only as the packing's gap of 2'400'000.
    FabSettings railsFab{FrameKind::RailsTopBottom,
                         7'500'000,
                         3'250'000,
                         zb::MouseBites{Mils(20), 800'000},
                         Mils(125),
                         zb::FiducialSize{1'500'000, Millimetres(3)},
                         "Lot 7 rev B",
                         2'000'000,
                         3'500'000};
    railsFab.TabClearance = 500'000;
    railsFab.BiteInset = 200'000;
    QTest::newRow("rails, every length its own, label trimmed")
        << rails << std::optional(railsFab) << Length{2'400'000};

    // What is switched off is kept as typed, even where it would be refused in use.
    TFabChoices plain = On();
    plain.Frame = FrameKind::RailsLeftRight;
    plain.Bites = false;
    plain.BiteDrillMils = "0";
    plain.Fiducials = false;
    plain.FiducialOpeningMm = "";
    FabSettings plainFab;
    // The expected settings keep the defaults but drop the switched-off bites and fiducials, so
    // the "0" drill and the empty opening cause no refusal.
    plainFab.Frame = FrameKind::RailsLeftRight;
    plainFab.Bites.reset();
    plainFab.Fiducials.reset();
    QTest::newRow("side rails, plain tabs, no fiducials")
        << plain << std::optional(plainFab) << zb::FabGap;

    TFabChoices bare = On();
    bare.Frame = FrameKind::None;
    bare.FrameWidthMm = "";
    bare.ToolingHoles = false;
    FabSettings bareFab;
    // The empty frame width is accepted because there is no frame. The expected settings keep the
    // default width and drop only the tooling hole.
    bareFab.Frame = FrameKind::None;
    bareFab.ToolingHole.reset();
    QTest::newRow("no frame, no tooling holes") << bare << std::optional(bareFab) << zb::FabGap;
}

void TFabDialogTest::choicesRoundTripAndMakeTheirSettings() {
    QFETCH(TFabChoices, choices);
    QFETCH(std::optional<FabSettings>, fab);
    QFETCH(Length, gap);
    TPanelSettings settings;
    settings.FabChoices = choices;

    // A dialog opened on the settings gives them back as they were.
    TPanelDialog shown(settings);
    // Opening a dialog on these settings and reading them back must reproduce them exactly,
    // including texts that are switched off.
    QCOMPARE(shown.Settings(), settings);
    QVERIFY(Ok(shown)->isEnabled());

    // Typed into a fresh dialog, they are the same and make the fab panel's settings.
    TPanelDialog typed(TPanelSettings{});
    // Choose fills a default dialog field by field, as a user would, so the typed path is checked
    // as well as the opened one.
    Choose(*typed.FabGroup, choices);
    QVERIFY(Ok(typed)->isEnabled());
    const TPanelSettings s = typed.Settings();
    QCOMPARE(s.FabChoices, choices);
    QVERIFY(s.Fab() == fab);
    const std::optional<zb::PanelPacking> packing = s.Packing();
    // A packing exists exactly when the fab panel is on, and both of its gaps are then the fab
    // gap.
    QCOMPARE(packing.has_value(), choices.On);
    if (packing) {
        QCOMPARE(packing->HorizontalGap, std::optional(gap));
        QCOMPARE(packing->VerticalGap, std::optional(gap));
    }
}

void TFabDialogTest::fabPanelPacksAndGivesThePlacementBack() {
    TPanelDialog dialog(TPanelSettings{});
    // A fresh dialog starts on Columns with the fab panel off.
    QVERIFY(dialog.ColumnsButton->isChecked() && !dialog.FabGroup->isChecked());
    QVERIFY(dialog.FabGroup->isCheckable());
    QCOMPARE(dialog.FabGroup->title(), QStringLiteral("Fab panel"));

    // On, the dialog shows it packing: the packer's controls open, the outlines ignored.
    dialog.FabGroup->setChecked(true);
    // Turning the fab panel on checks Pack and locks the Columns button.
    QVERIFY(dialog.PackButton->isChecked() && !dialog.ColumnsButton->isEnabled());
    QVERIFY(dialog.WidthEdit->isEnabled() && dialog.TurnsBox->isEnabled());
    QVERIFY(!dialog.OutlinesBox->isEnabled());
    // The placement kept is the one chosen; the packer runs all the same.
    QVERIFY(!dialog.Settings().Pack);
    QVERIFY(dialog.Settings().Packing().has_value());

    dialog.FabGroup->setChecked(false);
    QVERIFY(dialog.ColumnsButton->isChecked() && dialog.ColumnsButton->isEnabled());
    QVERIFY(dialog.OutlinesBox->isEnabled() && !dialog.WidthEdit->isEnabled());
    QVERIFY(!dialog.Settings().Packing().has_value());

    // Pack chosen before stays chosen, with the run's gaps again once the fab panel is off.
    dialog.PackButton->click();
    dialog.FabGroup->setChecked(true);
    dialog.FabGroup->setChecked(false);
    QVERIFY(dialog.PackButton->isChecked());
    QVERIFY(!dialog.Settings().Packing()->HorizontalGap.has_value());

    // A dialog opened on a fab panel over Columns shows Pack, and gives Columns back.
    TPanelSettings fab;
    fab.FabChoices = On();
    TPanelDialog reopened(fab);
    QVERIFY(reopened.PackButton->isChecked() && !reopened.ColumnsButton->isEnabled());
    // The settings given back still hold Columns (Pack false), as stored, even though the dialog
    // shows Pack.
    QCOMPARE(reopened.Settings(), fab);
}

void TFabDialogTest::refusesALengthInUseThatIsNotAboveZero_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");    // in the error that stops a run
    QTest::addColumn<QString>("unused");  // the control that takes the length out of use
    QTest::newRow("frame width") << "FrameWidthEdit"
                                 << "0"
                                 << "frame width"
                                 << "FrameBox";
    // The gap and the tab width have no switch that takes them out of use, so these rows skip the
    // out-of-use checks.
    QTest::newRow("routed gap") << "GapEdit"
                                << ""
                                << "routed gap"
                                << "";
    QTest::newRow("tab width") << "TabWidthEdit"
                               << "."
                               << "tab width"
                               << "";
    QTest::newRow("bite drill") << "BiteDrillEdit"
                                << "0"
                                << "mouse bites' drill"
                                << "BitesBox";
    QTest::newRow("bite pitch") << "BitePitchEdit"
                                << "0.000"
                                << "mouse bites' pitch"
                                << "BitesBox";
    QTest::newRow("tooling drill") << "ToolingDrillEdit"
                                   << ""
                                   << "tooling holes' drill"
                                   << "ToolingBox";
    QTest::newRow("copper") << "CopperEdit"
                            << "0"
                            << "fiducials' copper"
                            << "FiducialsBox";
    QTest::newRow("opening") << "OpeningEdit"
                             << ""
                             << "fiducials' opening"
                             << "FiducialsBox";
}

void TFabDialogTest::refusesALengthInUseThatIsNotAboveZero() {
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(QString, unused);
    TPanelSettings on;
    on.FabChoices = On();
    TPanelDialog dialog(on);
    // Found by object name, so the "edit" column must match the field's objectName.
    auto* field = dialog.findChild<QLineEdit*>(edit);
    QVERIFY(field != nullptr && field->isEnabled());
    QVERIFY(Ok(dialog)->isEnabled());

    field->setText(value);
    QVERIFY(!Ok(dialog)->isEnabled());
    // Settings that got past the dialog (a hand-edited store) stop the run, naming the length.
    const TPanelSettings bad = dialog.Settings();
    QString message;
    // Either call may throw; the first zb::Error's text is kept. If neither throws, message stays
    // empty and the check below fails.
    try {
        bad.Packing();
        bad.Fab();
    } catch (const zb::Error& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    // For example, a frame width typed as "0" must appear as: fab panel's frame width "0".
    QVERIFY2(message.contains("fab panel's " + name + " \"" + value + "\""), qPrintable(message));

    // Out of use, the length is neither looked at nor editable.
    if (unused == QLatin1String("FrameBox")) {
        // FrameBox is a combo box, so None is picked there; the other switches are checkboxes,
        // found by name.
        dialog.FabGroup->FrameBox->setCurrentIndex(static_cast<int>(FrameKind::None));
    } else if (!unused.isEmpty()) {
        dialog.findChild<QCheckBox*>(unused)->setChecked(false);
    }
    if (!unused.isEmpty()) {
        QVERIFY(!field->isEnabled() && Ok(dialog)->isEnabled());
        QVERIFY(dialog.Settings().Fab().has_value());
        // The refused text stays in the field unchanged while it is out of use.
        QCOMPARE(field->text(), value);
    }
    // Off, none of the fab panel's lengths counts.
    dialog.FabGroup->setChecked(false);
    QVERIFY(Ok(dialog)->isEnabled());
    QVERIFY(!field->isEnabled());
}

void TFabDialogTest::choicesAreRememberedAndBadStoredOnesReadAsDefaults() {
    // Holds the settings store for this test while Save and Load run.
    const test::TSettingsFolder folder;
    TPanelSettings s;
    s.Pack = false;
    s.KeepOutlines = true;
    // Braced in TFabChoices's member order: on, frame, the lengths, switches and label, then the
    // two offsets.
    s.FabChoices = {true,  FrameKind::RailsLeftRight,
                    "6.5", "3",
                    "4",   false,
                    "30",  "1.2",
                    true,  "100",
                    false, "0.8",
                    "1.6", "Lot 9",
                    "2.5", "4"};
    s.Save();
    // Saving and loading must give back every field, including Pack and KeepOutlines.
    QCOMPARE(TPanelSettings::Load(), s);

    // Opens the same store directly; the reads below pass only if Save wrote under these names.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zbcombine"),
                    QStringLiteral("window"));
    // The frame by the name the command line gives it.
    QCOMPARE(store.value("Panel/Fab/Frame").toString(), QStringLiteral("rails-lr"));
    // An unknown frame name, a negative gap, a non-number and a zero length, each written behind
    // the dialog's back.
    store.setValue("Panel/Fab/Frame", "round");
    store.setValue("Panel/Fab/GapMm", "-1");
    store.setValue("Panel/Fab/BiteDrillMils", "abc");
    store.setValue("Panel/Fab/FiducialCopperMm", "0");
    // Written to the store before Load reads it back.
    store.sync();
    const TFabChoices loaded = TPanelSettings::Load().FabChoices;
    // Each bad value reads back as its default: a Full frame, "2", "24" and "1".
    QCOMPARE(loaded.Frame, FrameKind::Full);
    QCOMPARE(loaded.GapMm, QStringLiteral("2"));
    QCOMPARE(loaded.BiteDrillMils, QStringLiteral("24"));
    QCOMPARE(loaded.FiducialCopperMm, QStringLiteral("1"));
    QCOMPARE(loaded.TabWidthMm, QStringLiteral("4"));  // the good ones stay
    QCOMPARE(loaded.Label, QStringLiteral("Lot 9"));
    // After the bad values are replaced by defaults, the loaded choices pass their own check.
    QVERIFY(loaded.Valid());
}

// Generates main, which runs the class's private slots in the order they are declared, including
// the two defined below.
QTEST_MAIN(TFabDialogTest)
void TFabDialogTest::refusesNonsenseWithTheCommandLinesReason_data() {
    QTest::addColumn<TFabChoices>("choices");
    // Empty except in the no-frame row, which needs a panel size to be refused.
    QTest::addColumn<QString>("width");  // of the panel
    QTest::addColumn<QString>("reason");

    TFabChoices tab = On();
    tab.TabWidthMm = "1";
    // Lengths are echoed with three decimals, so "1" reads as 1.000 mm, under the 2 mm minimum.
    QTest::newRow("tab") << tab << QString()
                         << "Tabs of 1.000 mm are too narrow to hold a board: set the tab width "
                            "to 2 mm or more.";
    // The command line's checks between its options come first, as there.
    TFabChoices drill = On();
    // 0.5 mm is also under the 2 mm minimum of the row above, yet the drill's reason is the one
    // expected.
    drill.TabWidthMm = "0.5";
    QTest::newRow("tab under its drill")
        << drill << QString()
        << "The tabs of 0.5 mm are narrower than the mouse bites' drill (24 mil at 1 mm): set a "
           "wider tab or a smaller drill.";
    TFabChoices frame = On();
    frame.FrameWidthMm = "200";
    QTest::newRow("frame past its range")
        << frame << QString()
        << "The frame's width takes a length above 0 and up to 100 mm, not 200 mm.";
    TFabChoices pitch = On();
    // The default drill of 24 mil is wider than a 0.5 mm pitch.
    pitch.BitePitchMm = "0.5";
    QTest::newRow("pitch under its drill")
        << pitch << QString()
        << "The mouse bites take a pitch larger than the drill, not 24 mil at 0.5 mm.";
    TFabChoices gap = On();
    // 0.1 mm is under the 1 mm router.
    gap.GapMm = "0.1";
    QTest::newRow("gap") << gap << QString()
                         << "The routed gap of 0.100 mm is narrower than the smallest router, 1 "
                            "mm: set the routed gap to 1 mm or more.";
    TFabChoices clamps = On();
    // 2 mm is inside the 3 mm the clamps cover.
    clamps.FiducialOffsetMm = "2";
    QTest::newRow("clamps") << clamps << QString()
                            << "Fiducials 2.000 mm from the panel's edge lie under a conveyor's "
                               "clamps; 3 mm is clear: set the fiducials' offset to 3 mm or more.";
    TFabChoices none = On();
    none.Frame = FrameKind::None;
    // Tooling holes and fiducials are switched off along with the frame.
    none.ToolingHoles = none.Fiducials = false;
    QTest::newRow("no frame with a panel")
        << none << QStringLiteral("300")
        << "Without a frame the panel is the boards' own box: choose a frame or leave the "
           "panel's size empty.";
    TFabChoices euro = On();
    // The euro sign has no Latin-1 code.
    euro.Label = QStringLiteral("5 \u20AC");
    QTest::newRow("label") << euro << QString()
                           << "The label holds a character that the project's Latin-1 text "
                              "cannot write: type the label in Latin-1 characters.";
}

// The check is the command line's, worded for the dialog's fields; fixed, OK is given back.
void TFabDialogTest::refusesNonsenseWithTheCommandLinesReason() {
    QFETCH(TFabChoices, choices);
    QFETCH(QString, width);
    QFETCH(QString, reason);
    TPanelDialog dialog(TPanelSettings{});
    QVERIFY(Ok(dialog)->isEnabled());
    // A fresh dialog has nothing to refuse, so the problem label starts empty.
    QVERIFY(dialog.FabProblem->text().isEmpty());
    Choose(*dialog.FabGroup, choices);
    // Setting an empty text clears any panel width, so only the no-frame row sets a size.
    dialog.WidthEdit->setText(width);
    QVERIFY(!Ok(dialog)->isEnabled());
    QCOMPARE(dialog.FabProblem->text(), reason);
    QVERIFY(!dialog.FabProblem->isHidden());
    // Back to the defaults with no width, the problem is gone, OK comes back and the label is
    // hidden again.
    Choose(*dialog.FabGroup, On());
    dialog.WidthEdit->clear();
    QVERIFY(Ok(dialog)->isEnabled());
    QVERIFY(dialog.FabProblem->isHidden());
}

#include "FabDialogTest.moc"
