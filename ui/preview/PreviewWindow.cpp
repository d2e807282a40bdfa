/*
 * Builds the modal panel preview: the plan and any fab panel are drawn into one scene, shown in a
 * TPanelView fitted to the panel plus a margin, beside a pane of layer check boxes and a list of
 * left-over copies, above a row with the size, the summary and the buttons. PreviewSummary builds
 * the summary line from counts in the plan and the fab panel. The layer boxes' shown set goes to
 * the drawn items through DrawPanel, so a change of the boxes needs only a repaint of the scene.
 */
#include "ui/preview/PreviewWindow.h"

#include <QCheckBox>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/FormStyle.h"
#include "ui/PushButton.h"
#include "ui/preview/LayerBoxes.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PanelView.h"

namespace zb::ui {

namespace {

// Every button gets the same fixed 75 by 25 pixel size, whatever its caption.
TButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new TButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(75, 25);
    return button;
}

// The singular is used only for exactly one: 1 gives "1 copy", while 0 and 2 give "0 copies" and
// "2 copies".
QString Counted(std::size_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

}  // namespace

QString PreviewSummary(const PanelPlan& plan, const FabPanel* fab) {
    // Counts the boards marked Extra among all planned boards, for a clause such as "3 copies, 1
    // of them extra".
    const auto extra = static_cast<std::size_t>(std::count_if(
        plan.Boards.begin(), plan.Boards.end(), [](const PlannedBoard& b) { return b.Extra; }));
    QString text = Counted(plan.Boards.size(), "copy", "copies");
    if (extra > 0)
        text += QStringLiteral(", %1 of them extra").arg(extra);
    // Each clause is added only when it has something to say: none for left-over copies when there
    // are none, and no covered share when the panel box is empty.
    if (!plan.Left.empty())
        text += QStringLiteral(", %1 left over").arg(plan.Left.size());
    if (!plan.Panel.Empty())
        text += QStringLiteral("; %1 % covered").arg(QString::fromStdString(CoveredText(plan)));
    // fab is null when the window was opened without a fab panel; then the fab clause is left out.
    if (fab) {
        text += QStringLiteral("; fab: ") + Counted(fab->Tabs.size(), "tab", "tabs") +
                QStringLiteral(", ") + Counted(fab->Bites.size(), "bite", "bites") +
                QStringLiteral(", ") +
                Counted(fab->ToolingHoles.size(), "tooling hole", "tooling holes") +
                QStringLiteral(", ") + Counted(fab->Fiducials.size(), "fiducial", "fiducials");
    }
    return text;
}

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

    // The boxes are disabled when no board has a drawing, since there are then no layers to hide
    // or show.
    Layers = new TLayerBoxes(this);
    Layers->setEnabled(std::any_of(plan.Boards.begin(), plan.Boards.end(),
                                   [](const PlannedBoard& board) { return board.Drawing; }));
    Scene = new QGraphicsScene(this);
    // The items get the boxes' shown set and read it as they paint, so the connection at the end
    // only has to repaint the scene.
    DrawPanel(*Scene, plan, fab ? &*fab : nullptr, Layers->Shown());
    // An empty job still gets a drawing area to fit, a margin's width around the origin.
    Box outer = plan.Panel;
    if (fab)
        outer.Include(fab->Outer);
    // An empty outer box becomes a zero rect at the origin, which the margin turns into a 100 by
    // 100 mil square around it; a 1000 by 500 mil panel gives a 1100 by 600 mil drawing.
    const QRectF panel = outer.Empty() ? QRectF(0, 0, 0, 0) : SceneRect(outer);
    QRectF drawing = panel.adjusted(-MarginMils, -MarginMils, MarginMils, MarginMils);

    View = new TPanelView(Scene, drawing, this);
    SizeLabel = new QLabel(QString::fromStdString(PanelSizeText(plan)), this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    SizeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SummaryLabel = new QLabel(PreviewSummary(plan, fab ? &*fab : nullptr), this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LeftOverList = new QListWidget(this);
    LeftOverList->setObjectName(QStringLiteral("LeftOverList"));
    for (const LeftOverBoard& board : plan.Left)
        LeftOverList->addItem(LeftOverText(board));
    LeftOverList->setVisible(!plan.Left.empty());
    LeftOverList->setMaximumWidth(220);
    FitButton = MakeButton(this, "FitButton", "Fit");
    CloseButton = MakeButton(this, "CloseButton", "Close");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SizeLabel);
    buttons->addSpacing(12);
    buttons->addWidget(SummaryLabel, 1);
    buttons->addWidget(FitButton);
    buttons->addWidget(CloseButton);
    auto* panes = new QHBoxLayout;
    panes->addWidget(View, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(Layers);
    side->addWidget(LeftOverList, 1);
    panes->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    // Tab goes from the view through each check box directly under the layer pane, in the order
    // findChildren lists them, then to Fit and Close.
    QWidget* previous = View;
    for (QCheckBox* box : Layers->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, FitButton);
    setTabOrder(FitButton, CloseButton);
    CloseButton->setFocus();

    connect(FitButton, &QPushButton::clicked, View, &TPanelView::Fit);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Scene is the connection's context, so the connection ends when the scene is destroyed.
    connect(Layers, &TLayerBoxes::Changed, Scene, [this] { Scene->update(); });
}

}  // namespace zb::ui
