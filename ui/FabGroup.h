#pragma once

#include <QGroupBox>

#include "FabChoices.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zb::ui {

// The "Fab panel" group of the "Panel..." dialog: checked, Process and Preview make a panel a
// board house can route, with a frame, tabs, holes, fiducials and a label around the packed
// boards. A length's field is enabled while the panel uses it.
class TFabGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit TFabGroup(const TFabChoices& choices, QWidget* parent = nullptr);

    TFabChoices Choices() const;

    QComboBox* FrameBox;  // in FrameKind's order
    QLineEdit* FrameWidthEdit;
    QLineEdit* GapEdit;
    QLineEdit* TabWidthEdit;
    QLineEdit* TabClearanceEdit;
    QLineEdit* BiteInsetEdit;
    QCheckBox* BitesBox;
    QLineEdit* BiteDrillEdit;
    QLineEdit* BitePitchEdit;
    QCheckBox* ToolingBox;
    QLineEdit* ToolingDrillEdit;
    QCheckBox* FiducialsBox;
    QLineEdit* CopperEdit;
    QLineEdit* OpeningEdit;
    QLineEdit* LabelEdit;

  signals:
    // Any choice changed, the group's check included.
    void Changed();

  private:
    void BuildLayout();
    void UpdateControls();
};

}  // namespace zb::ui
