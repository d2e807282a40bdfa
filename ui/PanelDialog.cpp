/*
 * Keeps the Panel dialog's choices between sessions, turns them into the packer's and fab panel's
 * settings, and builds the dialog that edits them. Load and Save go through the window settings
 * store. The dialog starts from a TPanelSettings and reruns UpdateControls after every edit to set
 * enabled states and the OK button. Settings reads a new TPanelSettings back out of the controls.
 * Pack and the fab panel are tied: while the fab panel is on, Pack is forced, and the placement
 * chosen before is kept in packWithoutFab_ so it can be restored and saved.
 */
#include "ui/PanelDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Errors.h"
#include "combine/PanelPlan.h"
#include "ui/FabGroup.h"
#include "ui/FormStyle.h"
#include "ui/WindowSettings.h"

namespace zb::ui {

// Missing keys fall back to Columns, empty sides, millimetres (any stored unit but "mils" means
// mm) and every option off.
TPanelSettings TPanelSettings::Load() {
    const auto owned = WindowSettings();
    const QSettings& store = *owned;
    TPanelSettings s;
    s.Pack = store.value("Panel/Placement").toString() == QLatin1String("Pack");
    s.Width = store.value("Panel/Width").toString();
    s.Height = store.value("Panel/Height").toString();
    s.Millimetres = store.value("Panel/Unit", "mm").toString() != QLatin1String("mils");
    s.AllowTurns = store.value("Panel/AllowTurns", false).toBool();
    s.Fill = store.value("Panel/Fill", false).toBool();
    // The margin was once kept in whole mils.
    const Length mostMargin = Mils(100000);
    // A stored "Panel/MarginNm" is taken as the Length itself and wins. Otherwise the older
    // whole-mils "Panel/Margin" is converted with Mils. Either way the result is clamped to
    // 0..100000 mils.
    s.Margin = std::clamp<Length>(store.contains("Panel/MarginNm")
                                      ? store.value("Panel/MarginNm").toLongLong()
                                      : Mils(store.value("Panel/Margin", 0).toInt()),
                                  0, mostMargin);
    s.KeepOutlines = store.value("Panel/KeepOutlines", false).toBool();
    s.FabChoices = TFabChoices::Load(store);
    return s;
}

void TPanelSettings::Save() const {
    const auto owned = WindowSettings();
    QSettings& store = *owned;
    store.setValue("Panel/Placement", Pack ? "Pack" : "Columns");
    store.setValue("Panel/Width", Width);
    store.setValue("Panel/Height", Height);
    store.setValue("Panel/Unit", Millimetres ? "mm" : "mils");
    store.setValue("Panel/AllowTurns", AllowTurns);
    store.setValue("Panel/Fill", Fill);
    // Only the new key is written, as a 64-bit QVariant, so the whole Length survives the round
    // trip.
    store.setValue("Panel/MarginNm", QVariant::fromValue<qlonglong>(Margin));
    store.setValue("Panel/KeepOutlines", KeepOutlines);
    FabChoices.Save(store);
}

// Columns without a fab panel gives nullopt, and a fab panel packs even with Pack off. The sides
// are converted from their typed text in the chosen unit.
std::optional<PanelPacking> TPanelSettings::Packing() const {
    if (!Pack && !FabChoices.On)
        return std::nullopt;
    PanelPacking packing;
    packing.Margin = Margin;
    packing.PanelWidth = SideUnits(Width, Millimetres);
    packing.PanelHeight = SideUnits(Height, Millimetres);
    packing.AllowTurns = AllowTurns;
    packing.Fill = Fill;
    if (FabChoices.On)
        packing.HorizontalGap = packing.VerticalGap = FabChoices.RoutedGap();
    return packing;
}

std::optional<FabSettings> TPanelSettings::Fab() const {
    // Either side typed counts as a panel given. Refusal weighs that and the margin against the
    // fab choices before any settings are returned.
    const bool panelGiven = !Width.isEmpty() || !Height.isEmpty();
    if (const auto refusal = FabChoices.Refusal(panelGiven, Margin))
        throw Error(*refusal);
    return FabChoices.Settings();
}

// For example, fitting 3 and total 5 gives "Only 3 of the 5 boards fit into the panel (...)", with
// both sides printed through MillimetresText.
QString NotAllFitNotice(std::size_t fitting, std::size_t total, std::int64_t width,
                        std::int64_t height) {
    return QStringLiteral(
               "Only %1 of the %2 boards fit into the panel (%3 x %4 mm). Nothing was "
               "written.")
        .arg(fitting)
        .arg(total)
        .arg(QString::fromStdString(MillimetresText(width)),
             QString::fromStdString(MillimetresText(height)));
}

// packWithoutFab_ starts from the stored placement, so a fab panel saved as on still remembers
// whether Columns or Pack was chosen without it.
TPanelDialog::TPanelDialog(const TPanelSettings& settings, QWidget* parent)
    : QDialog(parent), packWithoutFab_(settings.Pack) {
    setObjectName(QStringLiteral("PanelDialog"));
    setWindowTitle(QStringLiteral("Panel"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFont(FormFont());

    ColumnsButton = new QRadioButton(QStringLiteral("Columns"), this);
    PackButton = new QRadioButton(QStringLiteral("Pack"), this);
    (settings.Pack ? PackButton : ColumnsButton)->setChecked(true);

    const TLengthUnit unit = settings.Millimetres ? TLengthUnit::Millimetres : TLengthUnit::Mils;
    // A side that ParseLength rejects is still put into the field as typed, so the field can show
    // and refuse it instead of dropping it. The field allows empty text and at most 10000000 mils.
    const auto sideEdit = [this, unit](const char* name, const QString& text) {
        const std::optional<Length> value = ParseLength(text, unit);
        auto* edit =
            new TLengthEdit(name, value, {.MayBeEmpty = true, .Most = Mils(10000000)}, unit, this);
        if (!value)
            edit->setText(text);
        edit->setPlaceholderText(QStringLiteral("no limit"));
        return edit;
    };
    WidthEdit = sideEdit("WidthEdit", settings.Width);
    HeightEdit = sideEdit("HeightEdit", settings.Height);
    UnitBox = new QComboBox(this);
    UnitBox->setObjectName(QStringLiteral("UnitBox"));
    UnitBox->addItems({UnitName(TLengthUnit::Millimetres), UnitName(TLengthUnit::Mils)});
    UnitBox->setCurrentIndex(settings.Millimetres ? 0 : 1);
    TurnsBox = new QCheckBox(QStringLiteral("Allow quarter turns"), this);
    TurnsBox->setChecked(settings.AllowTurns);
    FillBox = new QCheckBox(QStringLiteral("Fill the panel"), this);
    FillBox->setChecked(settings.Fill);
    MarginEdit = new TLengthEdit("MarginEdit", settings.Margin,
                                 {.MayBeZero = true, .Most = Mils(100000)}, unit, this);
    OutlinesBox = new QCheckBox(QStringLiteral("Keep board outlines"), this);
    OutlinesBox->setChecked(settings.KeepOutlines);
    FabGroup = new TFabGroup(settings.FabChoices, this);
    FabProblem = new QLabel(this);
    FabProblem->setObjectName(QStringLiteral("FabProblem"));
    FabProblem->setWordWrap(true);
    FabGroup->SetUnit(unit);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BuildLayout();

    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each edit of a length field or the fab group reruns UpdateControls, which keeps OK and the
    // problem line current.
    for (TLengthEdit* edit : Lengths())
        connect(edit, &TLengthEdit::Changed, this, &TPanelDialog::UpdateControls);
    connect(UnitBox, &QComboBox::currentIndexChanged, this, &TPanelDialog::UnitChosen);
    connect(PackButton, &QRadioButton::toggled, this, &TPanelDialog::UpdateControls);
    connect(FabGroup, &QGroupBox::toggled, this, &TPanelDialog::FabToggled);
    connect(FabGroup, &TFabGroup::Changed, this, &TPanelDialog::UpdateControls);
    // These are run by hand because the controls were set before their signals were connected.
    // FabToggled applies the forced Pack, and UpdateControls sets the first enabled states and OK.
    FabToggled(FabGroup->isChecked());
    UpdateControls();
}

// The fab panel beside the placement, so that the dialog stays low enough for small screens.
void TPanelDialog::BuildLayout() {
    auto* placement = new QHBoxLayout;
    placement->addWidget(ColumnsButton);
    placement->addWidget(PackButton);
    placement->addStretch(1);
    auto* size = new QHBoxLayout;
    size->addWidget(WidthEdit);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(HeightEdit);
    size->addWidget(UnitBox);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Placement"), placement);
    form->addRow(QStringLiteral("Panel size"), size);
    form->addRow(QString(), TurnsBox);
    form->addRow(QString(), FillBox);
    marginLabel_ = new QLabel(this);
    form->addRow(marginLabel_, MarginEdit);
    form->addRow(QString(), OutlinesBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(FabGroup, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(FabProblem);
    layout->addWidget(Buttons);
    // Sets every field's unit and the margin label's first text; the label is kept in marginLabel_
    // for this rewrite.
    UnitChosen();
}

TLengthUnit TPanelDialog::Unit() const {
    // Index 0 is millimetres and 1 is mils, in the order the items are added in the constructor.
    return UnitBox->currentIndex() == 0 ? TLengthUnit::Millimetres : TLengthUnit::Mils;
}

// Every length of the dialog, the fab panel's too, is shown again in the unit chosen.
void TPanelDialog::UnitChosen() {
    const TLengthUnit unit = Unit();
    for (TLengthEdit* edit : Lengths())
        edit->SetUnit(unit);
    FabGroup->SetUnit(unit);
    marginLabel_->setText(QStringLiteral("Margin (%1)").arg(UnitName(unit)));
}

// A fab panel is always packed: "Pack" is shown chosen while it is on, and the placement chosen
// before comes back when it is turned off.
void TPanelDialog::FabToggled(bool on) {
    if (on) {
        // The choice is remembered before Pack is forced. For example, Columns, fab on, fab off
        // gives Columns again.
        packWithoutFab_ = PackButton->isChecked();
        PackButton->setChecked(true);
    } else {
        (packWithoutFab_ ? PackButton : ColumnsButton)->setChecked(true);
    }
    ColumnsButton->setEnabled(!on);
}

// The packer's settings mean nothing to the column rule, filling needs both sides, and a fab
// panel's edge stands in for the boards' outlines.
void TPanelDialog::UpdateControls() {
    const bool pack = PackButton->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{WidthEdit, HeightEdit, UnitBox, TurnsBox, MarginEdit})
        control->setEnabled(pack);
    // Fill needs packing and both sides typed; the text only has to be non-empty here, not valid.
    const bool bothSides = !WidthEdit->text().isEmpty() && !HeightEdit->text().isEmpty();
    FillBox->setEnabled(pack && bothSides);
    const auto valid = [](const TLengthEdit* edit) { return edit->Valid(); };
    const std::vector<TLengthEdit*> own = Lengths();
    OutlinesBox->setEnabled(!FabGroup->isChecked());
    // The fab panel's settings are checked as the command line checks them, and the reason shown.
    const TFabChoices fab = FabGroup->Choices();
    // The problem is computed only when the fab choices are valid on their own. Invalid choices
    // already disable OK through fab.Valid, so the label stays hidden. A margin the field refuses
    // counts as 0.
    const QString problem =
        fab.Valid() ? fab.Problem(!WidthEdit->text().isEmpty() || !HeightEdit->text().isEmpty(),
                                  MarginEdit->Value().value_or(0))
                    : QString();
    FabProblem->setText(problem);
    FabProblem->setVisible(!problem.isEmpty());
    // The dialog's length fields must be valid only when packing, and the fab group's lengths only
    // while it is checked. The fab choices must be valid with no problem in every case.
    Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled((!pack || std::all_of(own.begin(), own.end(), valid)) &&
                     (!FabGroup->isChecked() || FabGroup->LengthsValid()) && fab.Valid() &&
                     problem.isEmpty());
}

TPanelSettings TPanelDialog::Settings() const {
    TPanelSettings s;
    // Under a fab panel the saved placement is the one from before it, not the forced Pack, so
    // turning the panel off later restores the user's choice.
    s.Pack = FabGroup->isChecked() ? packWithoutFab_ : PackButton->isChecked();
    s.Millimetres = Unit() == TLengthUnit::Millimetres;
    s.Width = WidthEdit->StoredText(Unit());
    s.Height = HeightEdit->StoredText(Unit());
    s.AllowTurns = TurnsBox->isChecked();
    // A checked box greyed out by Columns or a missing side is saved as off.
    s.Fill = FillBox->isChecked() && FillBox->isEnabled();
    s.Margin = MarginEdit->Value().value_or(0);
    s.KeepOutlines = OutlinesBox->isChecked();
    s.FabChoices = FabGroup->Choices();
    return s;
}

}  // namespace zb::ui
