#include "FabGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <initializer_list>
#include <tuple>

namespace zb::ui {

namespace {

// Drills are whole mils, as the drill file writes them; millimetres take three decimals.
QLineEdit* LengthEdit(QWidget* parent, const char* name, const QString& text, bool millimetres) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    const QString pattern =
        millimetres ? QStringLiteral("\\d{0,4}(\\.\\d{0,3})?") : QStringLiteral("\\d{0,5}");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 12);
    return edit;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// "drill [24] mil  pitch [1] mm": the fields of one feature, each with its unit behind it.
QHBoxLayout* Fields(
    QWidget* parent,
    std::initializer_list<std::tuple<const char*, QLineEdit*, const char*>> fields) {
    auto* row = new QHBoxLayout;
    for (const auto& [caption, edit, unit] : fields) {
        row->addWidget(new QLabel(QString::fromLatin1(caption), parent));
        row->addWidget(edit);
        row->addWidget(new QLabel(QString::fromLatin1(unit), parent));
        row->addSpacing(6);
    }
    row->addStretch(1);
    return row;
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
    FrameBox->setCurrentIndex(static_cast<int>(c.Frame));
    FrameWidthEdit = LengthEdit(this, "FrameWidthEdit", c.FrameWidthMm, true);
    GapEdit = LengthEdit(this, "GapEdit", c.GapMm, true);
    TabWidthEdit = LengthEdit(this, "TabWidthEdit", c.TabWidthMm, true);
    TabClearanceEdit = LengthEdit(this, "TabClearanceEdit", c.TabClearanceMm, true);
    BitesBox = CheckBox(this, "BitesBox", "Mouse bites", c.Bites);
    BiteDrillEdit = LengthEdit(this, "BiteDrillEdit", c.BiteDrillMils, false);
    BitePitchEdit = LengthEdit(this, "BitePitchEdit", c.BitePitchMm, true);
    BiteInsetEdit = LengthEdit(this, "BiteInsetEdit", c.BiteInsetMm, true);
    ToolingBox = CheckBox(this, "ToolingBox", "Tooling holes", c.ToolingHoles);
    ToolingDrillEdit = LengthEdit(this, "ToolingDrillEdit", c.ToolingDrillMils, false);
    FiducialsBox = CheckBox(this, "FiducialsBox", "Fiducials", c.Fiducials);
    CopperEdit = LengthEdit(this, "CopperEdit", c.FiducialCopperMm, true);
    OpeningEdit = LengthEdit(this, "OpeningEdit", c.FiducialOpeningMm, true);
    LabelEdit = new QLineEdit(c.Label, this);
    LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
    LabelEdit->setPlaceholderText(QStringLiteral("none"));
    LabelEdit->setMaxLength(60);
    // The project's text lines quote the label, so a quote of its own cannot stand in it.
    LabelEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), LabelEdit));
    BuildLayout();

    connect(this, &QGroupBox::toggled, this, &TFabGroup::Changed);
    connect(FrameBox, &QComboBox::currentIndexChanged, this, &TFabGroup::UpdateControls);
    for (QCheckBox* box : {BitesBox, ToolingBox, FiducialsBox})
        connect(box, &QCheckBox::toggled, this, &TFabGroup::UpdateControls);
    for (QLineEdit* edit :
         {FrameWidthEdit, GapEdit, TabWidthEdit, TabClearanceEdit, BiteDrillEdit, BitePitchEdit,
          BiteInsetEdit, ToolingDrillEdit, CopperEdit, OpeningEdit})
        connect(edit, &QLineEdit::textChanged, this, &TFabGroup::Changed);
    UpdateControls();
}

void TFabGroup::BuildLayout() {
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Frame"), FrameBox);
    form->addRow(QStringLiteral("Frame width (mm)"), FrameWidthEdit);
    form->addRow(QStringLiteral("Routed gap (mm)"), GapEdit);
    form->addRow(QStringLiteral("Tab width (mm)"), TabWidthEdit);
    form->addRow(QStringLiteral("Tab clearance (mm)"), TabClearanceEdit);
    form->addRow(BitesBox, Fields(this, {{"drill", BiteDrillEdit, "mil"},
                                         {"pitch", BitePitchEdit, "mm"},
                                         {"inset", BiteInsetEdit, "mm"}}));
    form->addRow(ToolingBox, Fields(this, {{"drill", ToolingDrillEdit, "mil"}}));
    form->addRow(FiducialsBox,
                 Fields(this, {{"copper", CopperEdit, "mm"}, {"opening", OpeningEdit, "mm"}}));
    form->addRow(QStringLiteral("Label"), LabelEdit);
}

void TFabGroup::UpdateControls() {
    FrameWidthEdit->setEnabled(FrameBox->currentIndex() != static_cast<int>(FrameKind::None));
    BiteDrillEdit->setEnabled(BitesBox->isChecked());
    BitePitchEdit->setEnabled(BitesBox->isChecked());
    BiteInsetEdit->setEnabled(BitesBox->isChecked());
    ToolingDrillEdit->setEnabled(ToolingBox->isChecked());
    CopperEdit->setEnabled(FiducialsBox->isChecked());
    OpeningEdit->setEnabled(FiducialsBox->isChecked());
    emit Changed();
}

TFabChoices TFabGroup::Choices() const {
    TFabChoices c;
    c.On = isChecked();
    c.Frame = static_cast<FrameKind>(FrameBox->currentIndex());
    c.FrameWidthMm = FrameWidthEdit->text();
    c.GapMm = GapEdit->text();
    c.TabWidthMm = TabWidthEdit->text();
    c.TabClearanceMm = TabClearanceEdit->text();
    c.Bites = BitesBox->isChecked();
    c.BiteDrillMils = BiteDrillEdit->text();
    c.BitePitchMm = BitePitchEdit->text();
    c.BiteInsetMm = BiteInsetEdit->text();
    c.ToolingHoles = ToolingBox->isChecked();
    c.ToolingDrillMils = ToolingDrillEdit->text();
    c.Fiducials = FiducialsBox->isChecked();
    c.FiducialCopperMm = CopperEdit->text();
    c.FiducialOpeningMm = OpeningEdit->text();
    c.Label = LabelEdit->text();
    return c;
}

}  // namespace zb::ui
