/*
 * Builds the modal preview of a panel plan. DrawPanel fills the scene with the plan, the optional
 * fab panel and the layers shown. A view is fitted to the drawing area, the layer boxes stand
 * beside it, and below is a row with the panel size, Fit and Close. Toggling a layer box repaints
 * the scene, and Fit refits the view.
 */
#include "PreviewWindow.h"

#include <QCheckBox>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "FormStyle.h"
#include "LayerBoxes.h"
#include "PanelScene.h"
#include "PanelView.h"
#include "PushButton.h"

namespace zb::ui {

namespace {

// Preview buttons are TButtons of a fixed 75 x 25 size, so Enter presses only the focused one and
// never a default button.
TButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new TButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(75, 25);
    return button;
}

}  // namespace

TPreviewWindow::TPreviewWindow(const PanelPlan& plan, const std::optional<FabPanel>& fab,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Panel preview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);
    setFont(FormFont());
    resize(760, 560);

    Layers = new TLayerBoxes(this);
    // The layer boxes are disabled when no board of the plan has a Drawing, since they would have
    // nothing to show or hide.
    Layers->setEnabled(std::any_of(plan.Boards.begin(), plan.Boards.end(),
                                   [](const PlannedBoard& board) { return board.Drawing; }));
    Scene = new QGraphicsScene(this);
    DrawPanel(*Scene, plan, fab ? &*fab : nullptr, Layers->Shown());
    // An empty job still gets a drawing area to fit, a margin's width around the origin.
    Box outer = plan.Panel;
    // The fab panel's outer box widens the area so that its frame is not cut off at the edges.
    if (fab)
        outer.Include(fab->Outer);
    const QRectF panel = outer.Empty() ? QRectF(0, 0, 0, 0) : SceneRect(outer);
    QRectF drawing = panel.adjusted(-MarginMils, -MarginMils, MarginMils, MarginMils);
    // The lines naming the copies left over stand below the panel.
    if (!plan.Left.empty())
        drawing |= Scene->itemsBoundingRect();

    View = new TPanelView(Scene, drawing, this);
    SizeLabel = new QLabel(QString::fromStdString(PanelSizeText(plan)), this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    SizeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FitButton = MakeButton(this, "FitButton", "Fit");
    CloseButton = MakeButton(this, "CloseButton", "Close");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SizeLabel, 1);
    buttons->addWidget(FitButton);
    buttons->addWidget(CloseButton);
    auto* panes = new QHBoxLayout;
    panes->addWidget(View, 1);
    panes->addWidget(Layers);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    QWidget* previous = View;
    // Tab order runs from the view through each layer check box in turn, then Fit and Close; Close
    // takes the first focus.
    for (QCheckBox* box : Layers->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, FitButton);
    setTabOrder(FitButton, CloseButton);
    CloseButton->setFocus();

    connect(FitButton, &QPushButton::clicked, View, &TPanelView::Fit);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Layers, &TLayerBoxes::Changed, Scene, [this] { Scene->update(); });
}

}  // namespace zb::ui
