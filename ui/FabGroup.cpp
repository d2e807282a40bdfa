/*
 * Builds the checkable "Fab panel" group box from a TFabChoices, and reads one back through
 * Choices. Each length is a TLengthEdit shown in the group's current unit. SetUnit switches every
 * edit to a new unit and rewrites every unit caption from its saved pattern. UpdateControls
 * enables only the fields the choices would use, following the InUse rules of the TFabChoices
 * length table. Every edit, check box and combo change ends in Changed, and LengthsValid checks
 * only the fields that are enabled.
 */
#include "ui/FabGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zb::ui {

namespace {

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Whole millimetres as a Length, used for the upper bounds below.
Length Mm(int millimetres) {
    return Millimetres(millimetres);
}

}  // namespace

TFabGroup::TFabGroup(const TFabChoices& c, QWidget* parent)
    : QGroupBox(QStringLiteral("Fab panel"), parent) {
    setObjectName(QStringLiteral("FabGroup"));
    setCheckable(true);
    setChecked(c.On);

    FrameBox = new QComboBox(this);
    FrameBox->setObjectName(QStringLiteral("FrameBox"));
    FrameBox->addItems({QStringLiteral("Full frame"), QStringLiteral("Rails top and bottom"),
                        QStringLiteral("Rails left and right"), QStringLiteral("None")});
    // The combo index is the enum's value, so the item order must follow FrameKind, and Choices
    // casts the index back the same way.
    FrameBox->setCurrentIndex(static_cast<int>(c.Frame));
    // The bounds the command line sets for the same lengths.
    constexpr auto mm = TLengthUnit::Millimetres;
    FrameWidthEdit = AddLength("FrameWidthEdit", c.FrameWidthMm, mm, Mm(100));
    CutsBox = new QComboBox(this);
    CutsBox->setObjectName(QStringLiteral("CutsBox"));
    CutsBox->addItems({QStringLiteral("Tabs"), QStringLiteral("V-scores")});
    // The same index-to-enum rule applies to CutKind.
    CutsBox->setCurrentIndex(static_cast<int>(c.Cuts));
    ScoreWidthEdit = AddLength("ScoreWidthEdit", c.ScoreWidthMm, mm, Mm(10));
    // This is the only bound given in mils.
    GapEdit = AddLength("GapEdit", c.GapMm, mm, Mils(100000));
    TabWidthEdit = AddLength("TabWidthEdit", c.TabWidthMm, mm, Mm(100));
    TabClearanceEdit = AddLength("TabClearanceEdit", c.TabClearanceMm, mm, Mm(10));
    BitesBox = CheckBox(this, "BitesBox", "Mouse bites", c.Bites);
    BiteDrillEdit = AddLength("BiteDrillEdit", c.BiteDrillMils, TLengthUnit::Mils, Mm(10));
    BitePitchEdit = AddLength("BitePitchEdit", c.BitePitchMm, mm, Mm(10));
    BiteInsetEdit = AddLength("BiteInsetEdit", c.BiteInsetMm, mm, Mm(10));
    ToolingBox = CheckBox(this, "ToolingBox", "Tooling holes", c.ToolingHoles);
    ToolingDrillEdit = AddLength("ToolingDrillEdit", c.ToolingDrillMils, TLengthUnit::Mils, Mm(10));
    FiducialsBox = CheckBox(this, "FiducialsBox", "Fiducials", c.Fiducials);
    CopperEdit = AddLength("CopperEdit", c.FiducialCopperMm, mm, Mm(10));
    OpeningEdit = AddLength("OpeningEdit", c.FiducialOpeningMm, mm, Mm(10));
    ToolingOffsetEdit = AddLength("ToolingOffsetEdit", c.ToolingOffsetMm, mm, Mm(100));
    FiducialOffsetEdit = AddLength("FiducialOffsetEdit", c.FiducialOffsetMm, mm, Mm(100));
    LabelEdit = new QLineEdit(c.Label, this);
    LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
    LabelEdit->setPlaceholderText(QStringLiteral("none"));
    LabelEdit->setMaxLength(60);
    // The project's text lines quote the label, so a quote of its own cannot stand in it.
    LabelEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), LabelEdit));
    BuildLayout();

    // Turning the whole group on or off leaves the inner enabled states alone, so it only emits
    // Changed.
    connect(this, &QGroupBox::toggled, this, &TFabGroup::Changed);
    connect(FrameBox, &QComboBox::currentIndexChanged, this, &TFabGroup::UpdateControls);
    connect(CutsBox, &QComboBox::currentIndexChanged, this, &TFabGroup::UpdateControls);
    for (QCheckBox* box : {BitesBox, ToolingBox, FiducialsBox})
        connect(box, &QCheckBox::toggled, this, &TFabGroup::UpdateControls);
    for (TLengthEdit* edit : lengths_)
        connect(edit, &TLengthEdit::Changed, this, &TFabGroup::Changed);
    connect(LabelEdit, &QLineEdit::textChanged, this, &TFabGroup::Changed);
    // Sets the first enabled states and emits Changed once.
    UpdateControls();
}

TLengthEdit* TFabGroup::AddLength(const char* name, const QString& stored, TLengthUnit storedUnit,
                                  Length most) {
    // The stored text is in the field's own unit, mm or mil. It is parsed into a Length so the
    // edit can show it in the group's unit.
    const std::optional<Length> value = ParseLength(stored, storedUnit);
    auto* edit = new TLengthEdit(name, value, {.Most = most}, unit_, this);
    // Text that does not parse is shown exactly as stored, rather than as an empty field.
    if (!value)
        edit->setText(stored);
    // Wide enough for eight digits such as "00000.00", plus a fixed allowance of 12.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
    lengths_.push_back(edit);
    return edit;
}

QLabel* TFabGroup::UnitLabel(const char* pattern) {
    auto* label = new QLabel(QString::fromLatin1(pattern).arg(UnitName(unit_)), this);
    // The pattern is kept because the label's text no longer has its %1, and SetUnit needs it to
    // put in the new unit's name.
    unitLabels_.emplace_back(label, QString::fromLatin1(pattern));
    return label;
}

void TFabGroup::SetUnit(TLengthUnit unit) {
    unit_ = unit;
    for (TLengthEdit* edit : lengths_)
        edit->SetUnit(unit);
    for (const auto& [label, pattern] : unitLabels_)
        label->setText(pattern.arg(UnitName(unit)));
}

bool TFabGroup::LengthsValid() const {
    // Disabled fields are not in use, so their text may be anything, as in TFabChoices::Valid.
    return std::all_of(lengths_.begin(), lengths_.end(),
                       [](const TLengthEdit* edit) { return !edit->isEnabled() || edit->Valid(); });
}

void TFabGroup::BuildLayout() {
    // "drill (mm) [0.6096]  pitch (mm) [1]": the fields of one feature on one row.
    const auto fields = [this](std::initializer_list<std::pair<const char*, TLengthEdit*>> list) {
        auto* row = new QHBoxLayout;
        for (const auto& [caption, edit] : list) {
            row->addWidget(UnitLabel(caption));
            row->addWidget(edit);
            row->addSpacing(6);
        }
        row->addStretch(1);
        return row;
    };
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Frame"), FrameBox);
    form->addRow(UnitLabel("Frame width (%1)"), FrameWidthEdit);
    form->addRow(QStringLiteral("Cuts"), CutsBox);
    form->addRow(UnitLabel("Score width (%1)"), ScoreWidthEdit);
    form->addRow(UnitLabel("Routed gap (%1)"), GapEdit);
    form->addRow(UnitLabel("Tab width (%1)"), TabWidthEdit);
    form->addRow(UnitLabel("Tab clearance (%1)"), TabClearanceEdit);
    form->addRow(BitesBox, fields({{"drill (%1)", BiteDrillEdit},
                                   {"pitch (%1)", BitePitchEdit},
                                   {"inset (%1)", BiteInsetEdit}}));
    form->addRow(ToolingBox,
                 fields({{"drill (%1)", ToolingDrillEdit}, {"offset (%1)", ToolingOffsetEdit}}));
    form->addRow(FiducialsBox,
                 fields({{"copper (%1)", CopperEdit}, {"opening (%1)", OpeningEdit}}));
    // The fiducials' offset gets its own row without a caption, beneath the fiducials.
    form->addRow(QString(), fields({{"offset (%1)", FiducialOffsetEdit}}));
    form->addRow(QStringLiteral("Label"), LabelEdit);
}

// Scored boards touch and hold each other: the gap, the tabs and their bites are out of use.
void TFabGroup::UpdateControls() {
    // A frame width is used only when there is a frame.
    FrameWidthEdit->setEnabled(FrameBox->currentIndex() != static_cast<int>(FrameKind::None));
    const bool tabs = CutsBox->currentIndex() == static_cast<int>(CutKind::Tabs);
    ScoreWidthEdit->setEnabled(!tabs);
    for (QWidget* control :
         std::initializer_list<QWidget*>{GapEdit, TabWidthEdit, TabClearanceEdit, BitesBox})
        control->setEnabled(tabs);
    // Bite fields need both tabs and a checked bites box. With V-scores the box is disabled but
    // keeps its check, so switching back to tabs restores the fields.
    BiteDrillEdit->setEnabled(tabs && BitesBox->isChecked());
    BitePitchEdit->setEnabled(tabs && BitesBox->isChecked());
    BiteInsetEdit->setEnabled(tabs && BitesBox->isChecked());
    const bool framed = FrameBox->currentIndex() != static_cast<int>(FrameKind::None);
    ToolingDrillEdit->setEnabled(ToolingBox->isChecked());
    // Offsets are used only with a frame, as in the length table.
    ToolingOffsetEdit->setEnabled(ToolingBox->isChecked() && framed);
    CopperEdit->setEnabled(FiducialsBox->isChecked());
    OpeningEdit->setEnabled(FiducialsBox->isChecked());
    FiducialOffsetEdit->setEnabled(FiducialsBox->isChecked() && framed);
    // The enabled states decide which fields LengthsValid looks at, so listeners must check again.
    emit Changed();
}

TFabChoices TFabGroup::Choices() const {
    TFabChoices c;
    c.On = isChecked();
    c.Frame = static_cast<FrameKind>(FrameBox->currentIndex());
    constexpr auto mm = TLengthUnit::Millimetres;
    // StoredText writes each field in the unit its member name states, whatever unit is shown.
    c.FrameWidthMm = FrameWidthEdit->StoredText(mm);
    c.GapMm = GapEdit->StoredText(mm);
    c.TabWidthMm = TabWidthEdit->StoredText(mm);
    c.TabClearanceMm = TabClearanceEdit->StoredText(mm);
    c.Bites = BitesBox->isChecked();
    c.BiteDrillMils = BiteDrillEdit->StoredText(TLengthUnit::Mils);
    c.BitePitchMm = BitePitchEdit->StoredText(mm);
    c.BiteInsetMm = BiteInsetEdit->StoredText(mm);
    c.Cuts = static_cast<CutKind>(CutsBox->currentIndex());
    c.ScoreWidthMm = ScoreWidthEdit->StoredText(mm);
    c.ToolingHoles = ToolingBox->isChecked();
    c.ToolingDrillMils = ToolingDrillEdit->StoredText(TLengthUnit::Mils);
    c.Fiducials = FiducialsBox->isChecked();
    c.FiducialCopperMm = CopperEdit->StoredText(mm);
    c.FiducialOpeningMm = OpeningEdit->StoredText(mm);
    c.ToolingOffsetMm = ToolingOffsetEdit->StoredText(mm);
    c.FiducialOffsetMm = FiducialOffsetEdit->StoredText(mm);
    // Kept untrimmed. Settings and the refusal trim it when they use it.
    c.Label = LabelEdit->text();
    return c;
}

}  // namespace zb::ui
