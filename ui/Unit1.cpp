#include "Unit1.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <vector>

#include "FileDrop.h"
#include "FormStyle.h"
#include "JobGrid.h"
#include "JobTableModel.h"
#include "PreviewWindow.h"
#include "PushButton.h"
#include "SpinEdit.h"
#include "TextCodec.h"
#include "Unit2.h"
#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/CombineJob.h"
#include "combine/PanelPlan.h"
#include "job/GridFunctions.h"
#include "panel/fab/FabPanel.h"

namespace zb::ui {

namespace {

const char* const HeightNotice =
    "Your maximum height is too small to accomodate one or more of your boards.  Process "
    "terminated";

TFileDialogSettings DialogSettings(const char* name, TFileDialogKind kind, const char* filter,
                                   const char* defaultExt, bool multiSelect = false) {
    return {QString::fromLatin1(name), kind, QString::fromLatin1(filter),
            QString::fromLatin1(defaultExt), multiSelect};
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, std::int32_t minValue,
                        std::int32_t maxValue, std::int32_t start) {
    auto* edit = new TSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    edit->SetMinValue(minValue);
    edit->SetMaxValue(maxValue);
    edit->SetValue(start);
    return edit;
}

}  // namespace

TForm1::TForm1(TFileDialogs& dialogs, TMessageBoxes& boxes, QWidget* parent)
    : QWidget(parent),
      OpenDialog1(DialogSettings("OpenDialog1", TFileDialogKind::Open, "Zelboard projects|*.zbd",
                                 "zbd", true)),
      SaveDialog1(
          DialogSettings("SaveDialog1", TFileDialogKind::Save, "Zelboard Projects|*.zbd", "zbd")),
      OpenDialog2(
          DialogSettings("OpenDialog2", TFileDialogKind::Open, "Zelboard combiner job|*.zbq", "")),
      SaveDialog2(DialogSettings("SaveDialog2", TFileDialogKind::Save,
                                 "Zelboard Combiner Job|*.zbq", "zbq")),
      dialogs_(dialogs),
      boxes_(boxes),
      model_(std::make_unique<TJobTableModel>(job_)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZBD Combiner 0.20 - Job  Builder"));
    setFont(FormFont());
    setAcceptDrops(true);
    outerSize_.Apply(*this);
    BuildControls();
    BuildPopupMenu();
    TrackCurrentCell();
}

TForm1::~TForm1() {
    StringGrid1->setModel(nullptr);
}

void TForm1::BuildControls() {
    Label9 = MakeLabel(this, "Label9", "Name and path of file to combine", 0, 8);
    Label10 = MakeLabel(this, "Label10", "Rotation (DEG)", 512, 8);
    Label2 = MakeLabel(this, "Label2", "Qty", 600, 8);

    StringGrid1 = new TJobGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(0, 24, 665, 257);
    StringGrid1->setModel(model_.get());

    Button3 = new TButton(QStringLiteral("Add File(s)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(8, 296, 75, 25);
    Button4 = new TButton(QStringLiteral("Process"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(8, 352, 75, 25);

    Label8 = MakeLabel(this, "Label8", "Vertical Gap (mils)", 112, 288);
    SpinEdit1 = MakeSpinEdit(this, "SpinEdit1", QRect(112, 304, 121, 22), 0, 100000, 100);
    Label1 = MakeLabel(this, "Label1", "Horizontal Gap (mils)", 112, 328);
    SpinEdit2 = MakeSpinEdit(this, "SpinEdit2", QRect(112, 344, 121, 22), 0, 100000, 100);
    Label3 = MakeLabel(this, "Label3", "Max Board Height (mils)", 248, 288);
    SpinEdit3 = MakeSpinEdit(this, "SpinEdit3", QRect(248, 304, 121, 22), 0, 0, 0);
    Button5 = new TButton(QStringLiteral("Preview"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(384, 304, 75, 25);
    Button6 = new TButton(QStringLiteral("Panel..."), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(472, 304, 75, 25);

    setTabOrder(StringGrid1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, SpinEdit1);
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, SpinEdit3);
    setTabOrder(SpinEdit3, Button5);
    setTabOrder(Button5, Button6);
    StringGrid1->setFocus();

    Wire(Button3, &TForm1::Button3Click);
    Wire(Button4, &TForm1::Button4Click);
    Wire(Button5, &TForm1::Button5Click);
    Wire(Button6, &TForm1::Button6Click);
}

void TForm1::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto submenu = [](QMenu* menu, const char* name, const char* caption) {
        QMenu* sub = menu->addMenu(QString::fromLatin1(caption));
        sub->menuAction()->setObjectName(QString::fromLatin1(name));
        return sub;
    };
    DeleteItem1 = item(PopupMenu1, "DeleteItem1", "Delete Item");
    QMenu* move = submenu(PopupMenu1, "Move1", "Move");
    Move1 = move->menuAction();
    Up1 = item(move, "Up1", "Up");
    Down1 = item(move, "Down1", "Down");
    SaveBuild1 = item(PopupMenu1, "SaveBuild1", "Save Job");
    LoadBuild1 = item(PopupMenu1, "LoadBuild1", "Load Job");
    QMenu* rotation = submenu(PopupMenu1, "CreateRotatedVersion1", "Set Rotation");
    CreateRotatedVersion1 = rotation->menuAction();
    N01 = item(rotation, "N01", "0");
    N901 = item(rotation, "N901", "90");
    N11 = item(rotation, "N11", "180");
    N2701 = item(rotation, "N2701", "270");
    SetRepeatCount1 = item(PopupMenu1, "SetRepeatCount1", "Set Repeat Count");

    Wire(DeleteItem1, &TForm1::DeleteItem1Click);
    Wire(Up1, &TForm1::Up1Click);
    Wire(Down1, &TForm1::Down1Click);
    Wire(SaveBuild1, &TForm1::SaveBuild1Click);
    Wire(LoadBuild1, &TForm1::LoadBuild1Click);
    Wire(N01, &TForm1::N01Click);
    Wire(N901, &TForm1::N901Click);
    Wire(N11, &TForm1::N11Click);
    Wire(N2701, &TForm1::N2701Click);
    Wire(SetRepeatCount1, &TForm1::SetRepeatCount1Click);

    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
}

// The grid's current cell and the job's current row follow each other: a click or an arrow key
// moves the row, and the list moves the cell when it removes the row the cell stood in.
void TForm1::TrackCurrentCell() {
    StringGrid1->setCurrentIndex(model_->index(0, 0));
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) {
                    return;
                }
                const auto row = static_cast<std::size_t>(current.row());
                if (row < job_.RowCount() && row != job_.CurrentRow()) {
                    job_.SetCurrentRow(row);
                }
            });
    connect(model_.get(), &TJobTableModel::CurrentRowMoved, this, [this](int row) {
        const QModelIndex current = StringGrid1->currentIndex();
        if (!current.isValid() || current.row() != row) {
            StringGrid1->setCurrentIndex(
                model_->index(row, current.isValid() ? current.column() : 0));
        }
    });
}

void TForm1::Wire(QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TForm1::Wire(TButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TForm1::FormCreate() {
    StringGrid1->setColumnWidth(0, PathColumnWidth);
    // The layout's own position is never used: the window starts centred on the primary screen,
    // at a negative position on a screen smaller than the window.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    move(CentredPosition(screen, outerSize_.Designed()));
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        outerSize_.ApplyOnceFramed(*this);
    }
    return QWidget::event(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// The drop is taken at once and its files opened afterwards, so that the program the files
// came from need not wait while a notice is open.
void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(*event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    HandFiles(files);
}

void TForm1::HandFiles(const QStringList& paths) {
    QMetaObject::invokeMethod(
        this, [this, paths] { RunCommand([this, &paths] { OpenFiles(paths); }); },
        Qt::QueuedConnection);
}

void TForm1::OpenFiles(const QStringList& paths) {
    const NoticeCallback notice = [this](const std::string& text) { ShowMessage(text); };
    for (const QString& path : paths) {
        switch (KindOfHandedFile(path)) {
            case THandedFileKind::Project:
                AddProjectFiles(job_, {ToBytes(QDir::toNativeSeparators(path))}, notice);
                break;
            case THandedFileKind::Job:
                LoadGridFromFile(job_, ToBytes(path));
                break;
            case THandedFileKind::Other:
                boxes_.ShowMessage(NotAProjectOrJobNotice(path));
                break;
        }
    }
}

void TForm1::ShowMessage(const std::string& text) {
    boxes_.ShowMessage(FromBytes(text));
}

void TForm1::RunCommand(const std::function<void()>& command) {
    // Nothing may escape into Qt's event loop; zb::Error is a std::exception with the message.
    try {
        command();
    } catch (const std::exception& error) {
        boxes_.ShowFailure(FromBytes(FailureReportText(error.what())));
    } catch (...) {
        boxes_.ShowFailure(FromBytes(FailureReportText("Unknown error")));
    }
}

void TForm1::Button3Click() {
    const QStringList names = OpenDialog1.Execute(dialogs_);
    if (names.isEmpty()) {
        return;
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        paths.push_back(ToBytes(QDir::toNativeSeparators(name)));
    }
    AddProjectFiles(job_, paths, [this](const std::string& text) { ShowMessage(text); });
}

// A fab panel packs with its routed gap and keeps its frame free along the edges.
CombineSettings TForm1::RunSettings() const {
    CombineSettings settings(SpinEdit1->Value(), SpinEdit2->Value(), SpinEdit3->Value());
    settings.Pack = panel_.Packing();
    if (const std::optional<FabSettings> fab = panel_.Fab())
        return FabCombineSettings(settings, *fab);
    return settings;
}

void TForm1::Button4Click() {
    const std::optional<FabSettings> fab = panel_.Fab();
    const CombineSettings settings = RunSettings();
    // The fab panel's lines come first, so that a panel that cannot be made stops the run before
    // the last run's project is touched.
    PanelAdditions additions;
    if (fab) {
        // With the drawings, for the tabs to keep clear of what is on the boards.
        const PanelPlan plan = MakePanelPlan(job_, settings, {}, PlanDetail::Drawings);
        if (plan.AllFit())
            additions = FabAdditions(plan, MakeFabPanel(plan, settings, *fab));
    }
    // The fab panel's edge is the outline; the boards' own would be routed twice.
    project_.KeepOutlines = panel_.KeepOutlines && !fab;
    const WalkOutcome outcome = CombinePanel(job_, settings, project_);
    if (!outcome.Completed) {
        ShowMessage(HeightNotice);
        return;
    }
    if (!outcome.AllFit()) {
        boxes_.ShowMessage(NotAllFitNotice(outcome.JobCopies - outcome.Left.size(),
                                           outcome.JobCopies, outcome.Panel.Width,
                                           outcome.Panel.Height));
        return;
    }
    if (fab)
        AddPanelLines(project_, additions);
    Button2Click();
}

// The run's placement only: nothing is merged or written, and the combined project stays. When
// copies are left over, the notice comes first and the preview then names them.
void TForm1::Button5Click() {
    const std::optional<FabSettings> fab = panel_.Fab();
    const CombineSettings settings = RunSettings();
    const PanelPlan plan = MakePanelPlan(job_, settings, {}, PlanDetail::Drawings);
    if (!plan.Completed) {
        ShowMessage(HeightNotice);
        return;
    }
    if (!plan.AllFit()) {
        boxes_.ShowMessage(NotAllFitNotice(plan.JobCopies - plan.Left.size(), plan.JobCopies,
                                           plan.Panel.Width(), plan.Panel.Height()));
    }
    // As Process, the fab panel only around a plan that holds every copy.
    std::optional<FabPanel> panel;
    if (fab && plan.AllFit())
        panel = MakeFabPanel(plan, settings, *fab);
    TPreviewWindow window(plan, panel, this);
    if (ShowPreview) {
        ShowPreview(window);
    } else {
        window.exec();
    }
}

void TForm1::Button6Click() {
    TPanelDialog dialog(panel_, this);
    const int result = ShowPanelDialog ? ShowPanelDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) {
        return;
    }
    panel_ = dialog.Settings();
    panel_.Save();
}

void TForm1::Button2Click() {
    const QStringList names = SaveDialog1.Execute(dialogs_);
    if (!names.isEmpty()) {
        WriteCombinedProject(project_, ToBytes(names.first()));
    }
}

}  // namespace zb::ui
