#pragma once

#include <QDialog>
#include <optional>

#include "combine/PanelPlan.h"
#include "panel/fab/FabPanel.h"

class QGraphicsScene;
class QLabel;
class QListWidget;

namespace zb::ui {

class TButton;
class TLayerBoxes;
class TPanelView;

// The panel preview: the plan drawn as the command line's picture, its size in mils and mm,
// "Fit" and "Close". Modal; it shows the plan and changes nothing. A fab panel around the plan is
// drawn beneath its boards. Boards with drawings show their layers, each hidden or shown by its
// check box beside the view; the copies left over are listed beside it, readable at any zoom.
// The status line gives the copies, the size, the share covered and the fab panel's parts.
// "3 copies, 1 of them extra; 71.3 % covered; fab: 8 tabs, 40 bites, 3 tooling holes, 3
// fiducials".
QString PreviewSummary(const PanelPlan& plan, const FabPanel* fab);

class TPreviewWindow : public QDialog {
    Q_OBJECT

  public:
    explicit TPreviewWindow(const PanelPlan& plan, QWidget* parent = nullptr)
        : TPreviewWindow(plan, std::nullopt, parent) {}
    TPreviewWindow(const PanelPlan& plan, const std::optional<FabPanel>& fab,
                   QWidget* parent = nullptr);

    static constexpr int MarginMils = 50;  // around the panel, as in the picture

    QGraphicsScene* Scene;
    TPanelView* View;
    TLayerBoxes* Layers;        // enabled when a board has a drawing
    QListWidget* LeftOverList;  // shown only when copies are left over
    QLabel* SizeLabel;
    QLabel* SummaryLabel;  // copies, share covered, the fab panel's tabs, holes and marks
    TButton* FitButton;
    TButton* CloseButton;
};

}  // namespace zb::ui
