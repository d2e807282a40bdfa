#pragma once

#include <QGroupBox>
#include <vector>

#include "ui/FabChoices.h"
#include "ui/LengthEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zb::ui {

// The "Fab panel" group of the "Panel..." dialog: checked, Process and Preview make a panel a
// board house can route, with a frame, tabs (or the boards scored apart), holes, fiducials and a
// label around the packed boards. A length's field is enabled while the panel uses it. Every length
// is shown in the dialog's one unit (mm at first); the choices keep each in its own stored unit.
class TFabGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit TFabGroup(const TFabChoices& choices, QWidget* parent = nullptr);

    TFabChoices Choices() const;

    // Shows every length, and the unit in every caption, in this unit.
    void SetUnit(TLengthUnit unit);
    // The length fields, each of which follows the unit.
    const std::vector<TLengthEdit*>& Lengths() const { return lengths_; }
    // Every length field in use takes what it holds.
    bool LengthsValid() const;

    QComboBox* FrameBox;  // in FrameKind's order
    TLengthEdit* FrameWidthEdit;
    QComboBox* CutsBox;  // in CutKind's order
    TLengthEdit* ScoreWidthEdit;
    TLengthEdit* GapEdit;
    TLengthEdit* TabWidthEdit;
    TLengthEdit* TabClearanceEdit;
    TLengthEdit* BiteInsetEdit;
    QCheckBox* BitesBox;
    TLengthEdit* BiteDrillEdit;
    TLengthEdit* BitePitchEdit;
    QCheckBox* ToolingBox;
    TLengthEdit* ToolingDrillEdit;
    QCheckBox* FiducialsBox;
    TLengthEdit* CopperEdit;
    TLengthEdit* OpeningEdit;
    TLengthEdit* ToolingOffsetEdit;
    TLengthEdit* FiducialOffsetEdit;
    QLineEdit* LabelEdit;

  signals:
    // Any choice changed, the group's check included.
    void Changed();

  private:
    void BuildLayout();
    void UpdateControls();
    // A length field kept in `stored` text of `storedUnit`, joined to the unit switching.
    TLengthEdit* AddLength(const char* name, const QString& stored, TLengthUnit storedUnit,
                           Length most);
    // A caption whose "%1" names the unit.
    QLabel* UnitLabel(const char* pattern);

    TLengthUnit unit_ = TLengthUnit::Millimetres;
    std::vector<TLengthEdit*> lengths_;
    std::vector<std::pair<QLabel*, QString>> unitLabels_;
};

}  // namespace zb::ui
