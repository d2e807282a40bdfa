#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "combine/CombineJob.h"
#include "panel/fab/FabSettings.h"
#include "ui/FabChoices.h"
#include "ui/LengthEdit.h"
#include "ui/TypedLength.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zb::ui {

class TFabGroup;

// How Process and Preview place the boards, remembered between sessions.
struct TPanelSettings {
    bool Pack = false;  // "Pack"; else "Columns", the classic rule
    QString Width;      // as typed; empty for no limit
    QString Height;
    bool Millimetres = true;  // the dialog's one unit, the sides' too; else mils
    bool AllowTurns = false;
    bool Fill = false;
    Length Margin = 0;          // up to 100000 mils
    bool KeepOutlines = false;  // not under a fab panel, whose edge replaces the outlines
    // A fab panel packs, whatever the placement above says, and keeps it for when it is off.
    TFabChoices FabChoices;

    static TPanelSettings Load();
    void Save() const;
    // The packer's settings with "Pack" or a fab panel, nullopt with "Columns". A fab panel's
    // routed gap is both gaps. Raises Error when the fab panel's choices are not valid.
    std::optional<PanelPacking> Packing() const;
    // The fab panel's settings; nullopt when off. Raises Error as Packing does, and when the
    // command line would refuse them (TFabChoices::Refusal).
    std::optional<FabSettings> Fab() const;

    friend bool operator==(const TPanelSettings&, const TPanelSettings&) = default;
};

// "Only N of the M boards fit into the panel (W x H mm). Nothing was written."
QString NotAllFitNotice(std::size_t fitting, std::size_t total, std::int64_t width,
                        std::int64_t height);

// The "Panel..." dialog: placement, the panel's size, quarter turns, filling, the margin, the
// kept outlines and the fab panel, every length in the one unit chosen (mm or mils). OK is
// refused while a length in use is refused by its field or the fab panel's settings make no sense
// (the reason shown under the groups).
class TPanelDialog : public QDialog {
    Q_OBJECT

  public:
    explicit TPanelDialog(const TPanelSettings& settings, QWidget* parent = nullptr);

    TPanelSettings Settings() const;

    QRadioButton* ColumnsButton;
    QRadioButton* PackButton;
    TLengthEdit* WidthEdit;
    TLengthEdit* HeightEdit;
    QComboBox* UnitBox;
    QCheckBox* TurnsBox;
    QCheckBox* FillBox;
    TLengthEdit* MarginEdit;
    QCheckBox* OutlinesBox;
    TFabGroup* FabGroup;
    QLabel* FabProblem;  // why OK is refused for the fab panel's settings; hidden when none
    QDialogButtonBox* Buttons;

    // The dialog's own length fields; the fab panel's are FabGroup's.
    std::vector<TLengthEdit*> Lengths() const { return {WidthEdit, HeightEdit, MarginEdit}; }
    TLengthUnit Unit() const;

  private:
    void BuildLayout();
    void UnitChosen();
    void UpdateControls();
    void FabToggled(bool on);

    bool packWithoutFab_;  // the placement chosen for when the fab panel is off
    QLabel* marginLabel_;
};

}  // namespace zb::ui
