#include "ui/Unit1.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/CombineJob.h"
#include "combine/CopyMerge.h"
#include "combine/JobInputs.h"
#include "combine/PanelPlan.h"
#include "drawing/BoardDrawing.h"
#include "io/SameFile.h"
#include "job/GridFunctions.h"
#include "panel/PanelRun.h"
#include "panel/fab/FabPanel.h"
#include "ui/CellEditors.h"
#include "ui/ClientArea.h"
#include "ui/FileDrop.h"
#include "ui/FormStyle.h"
#include "ui/JobGrid.h"
#include "ui/JobTableModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/TextCodec.h"
#include "ui/Unit2.h"
#include "ui/WindowArguments.h"
#include "ui/preview/PreviewWindow.h"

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

QLabel* MakeLabel(TClientArea* area, const char* name, const char* text, int left, int top,
                  TAnchor anchor) {
    auto* label = new QLabel(QString::fromLatin1(text), area);
    label->setObjectName(QString::fromLatin1(name));
    area->Anchor(label, QRect(QPoint(left, top), label->sizeHint()), anchor);
    return label;
}

TSpinEdit* MakeSpinEdit(TClientArea* area, const char* name, QRect place, std::int32_t minValue,
                        std::int32_t maxValue, std::int32_t start) {
    auto* edit = new TSpinEdit(area);
    edit->setObjectName(QString::fromLatin1(name));
    area->Anchor(edit, place, TAnchor::Bottom);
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
    ClientArea = new TClientArea(DesignedSize, this);
    BuildControls();
    BuildPopupMenu();
    BuildMainMenu();
    BuildStatusLine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ClientArea, 1);
    layout->addWidget(StatusLine);
    // The menu bar and the status line add to the designed size; the controls keep their places.
    outerSize_ = TOuterSizeKeeper(
        DesignedSize + QSize(0, MainMenu->sizeHint().height() + StatusLine->sizeHint().height()));
    outerSize_.Apply(*this);
    TrackCurrentCell();
    state_.Started(job_);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_.get(), signal, this, &TForm1::JobChanged);
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, &TForm1::JobChanged);
}

TForm1::~TForm1() {
    StringGrid1->setModel(nullptr);
}

void TForm1::BuildControls() {
    TClientArea* area = ClientArea;
    // The headings over the count and rotation columns follow them as the path column widens.
    Label9 = MakeLabel(area, "Label9", "Name and path of file to combine", 0, 8, TAnchor::Fixed);
    Label10 = MakeLabel(area, "Label10", "Rotation (DEG)", 512, 8, TAnchor::Right);
    Label2 = MakeLabel(area, "Label2", "Qty", 600, 8, TAnchor::Right);

    StringGrid1 = new TJobGrid(area);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(model_.get());
    StringGrid1->setItemDelegate(new TCellEditors(StringGrid1));
    area->Anchor(StringGrid1, QRect(0, 24, 665, 257), TAnchor::Grow);

    const auto button = [area](const char* name, const char* caption, QRect place) {
        auto* made = new TButton(QString::fromLatin1(caption), area);
        made->setObjectName(QString::fromLatin1(name));
        area->Anchor(made, place, TAnchor::Bottom);
        return made;
    };
    Button3 = button("Button3", "Add File(s)", QRect(8, 296, 75, 25));
    Button4 = button("Button4", "Process", QRect(8, 352, 75, 25));

    Label8 = MakeLabel(area, "Label8", "Vertical Gap (mils)", 112, 288, TAnchor::Bottom);
    SpinEdit1 = MakeSpinEdit(area, "SpinEdit1", QRect(112, 304, 121, 22), 0, 100000, 100);
    Label1 = MakeLabel(area, "Label1", "Horizontal Gap (mils)", 112, 328, TAnchor::Bottom);
    SpinEdit2 = MakeSpinEdit(area, "SpinEdit2", QRect(112, 344, 121, 22), 0, 100000, 100);
    Label3 = MakeLabel(area, "Label3", "Max Board Height (mils)", 248, 288, TAnchor::Bottom);
    SpinEdit3 = MakeSpinEdit(area, "SpinEdit3", QRect(248, 304, 121, 22), 0, 0, 0);
    Button5 = button("Button5", "Preview", QRect(384, 304, 75, 25));
    Button6 = button("Button6", "Panel...", QRect(472, 304, 75, 25));
    connect(area, &TClientArea::Placed, this, &TForm1::PlaceGridColumns);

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

    // The menu bar's shortcuts, shown here as well; they act here only while this menu is open,
    // where the menu bar's items do not, so that no key is claimed twice.
    const auto shortcut = [](QAction* action, const QKeySequence& keys) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
    };
    shortcut(Up1, QKeySequence(Qt::CTRL | Qt::Key_Up));
    shortcut(Down1, QKeySequence(Qt::CTRL | Qt::Key_Down));
    shortcut(SaveBuild1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    shortcut(LoadBuild1, QKeySequence(Qt::CTRL | Qt::Key_O));
    // The very item of the Edit menu, so the key stays the window's.
    DeleteItem1->setShortcut(QKeySequence(Qt::Key_Delete));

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

void TForm1::PlaceGridColumns(QSize extra) {
    StringGrid1->setColumnWidth(0, PathColumnWidth + extra.width());
}

void TForm1::FormCreate() {
    PlaceGridColumns(ClientArea->Extra());
    // The layout's own position is never used: the window starts centred on the primary screen,
    // at a negative position on a screen smaller than the window.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    move(CentredPosition(screen, outerSize_.Designed()));
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        // The controls' places are for the designed outer size, frame included, so the client
        // area's designed size is known once the window system tells the frame; it is set
        // first, so that its smallest size does not hold the window wider than designed.
        const QSize frame = frameGeometry().size() - size();
        if (!outerSize_.Fitted() && !frame.isNull()) {
            ClientArea->SetDesignedSize(DesignedSize - frame);
            layout()->activate();
            outerSize_.ApplyOnceFramed(*this);
        }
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
    std::vector<std::string> bytes;
    for (const QString& path : paths)
        bytes.push_back(ToBytes(QDir::toNativeSeparators(path)));
    HandFiles(bytes);
}

void TForm1::HandFiles(const std::vector<std::string>& paths) {
    QMetaObject::invokeMethod(
        this, [this, paths] { RunCommand([this, &paths] { OpenFiles(paths); }); },
        Qt::QueuedConnection);
}

void TForm1::OpenFiles(const std::vector<std::string>& paths) {
    const NoticeCallback notice = [this](const std::string& text) { ShowMessage(text); };
    for (const std::string& path : paths) {
        // A FIFO or device would block the window before it could answer.
        if (const auto refused = NotRegularFileNotice(path)) {
            ShowMessage(*refused);
            continue;
        }
        switch (KindOfHandedFile(FromBytes(path))) {
            case THandedFileKind::Project:
                AddProjectFiles(job_, {path}, notice);
                break;
            case THandedFileKind::Job:
                LoadJob(path);
                break;
            case THandedFileKind::Other:
                boxes_.ShowMessage(NotAProjectOrJobNotice(FromBytes(path)));
                break;
        }
    }
    MarkUnreadableRows();
}

void TForm1::ShowMessage(const std::string& text) {
    boxes_.ShowMessage(FromBytes(text));
}

void TForm1::RunCommand(const std::function<void()>& command) {
    // Nothing may escape into Qt's event loop; zb::Error is a std::exception with the message.
    try {
        command();
    } catch (const std::exception& error) {
        boxes_.ShowFailure(FromBytes(PlacedReportText(error)));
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
    MarkUnreadableRows();
}

// A fab panel packs with its routed gap and keeps its frame free along the edges; settings the
// command line would refuse stop the run here, with its refusal.
CombineSettings TForm1::RunSettings() const {
    CombineSettings settings(SpinEdit1->Value(), SpinEdit2->Value(), SpinEdit3->Value());
    settings.Pack = panel_.Packing();
    return zb::RunSettings(settings, panel_.Fab());
}

// Whatever stops the run, the status line says why; what was written, it says too.
void TForm1::Button4Click() {
    try {
        StatusLine->setText(ProcessJob());
    } catch (const std::exception& error) {
        StatusLine->setText(QStringLiteral("Nothing was written: ") +
                            FromBytes(FailureReportText(error.what())));
        throw;
    }
}

QString TForm1::ProcessJob() {
    // As the command line: an empty panel is never offered for saving.
    RefuseJobWithoutCopies(job_);
    const std::optional<FabSettings> fab = panel_.Fab();
    const CombineSettings settings = RunSettings();
    // The fab panel's lines come first, so that a panel that cannot be made stops the run before
    // the last run's project is touched.
    std::optional<PreparedPanel> prepared;
    if (fab)
        prepared = PreparePanel(job_, settings, fab, BoardDrawer(), FabWording::Window);
    const FabPanel* fabPanel = prepared && prepared->Fab ? &*prepared->Fab : nullptr;
    // The fab panel's edge is the outline; the boards' own would be routed twice.
    project_.KeepOutlines = panel_.KeepOutlines && !fab;
    project_.Clear();
    std::size_t copies = 0;
    Box boards;
    const auto merge = [&](const PlacedInstance& instance) {
        MergeInstance(project_, instance);
        ++copies;
        const TBoardExtents& e = instance.Extents;
        boards.Include(Box{e.MinX + instance.Offset.X, e.MinY + instance.Offset.Y,
                           e.MaxX + instance.Offset.X, e.MaxY + instance.Offset.Y});
    };
    const WalkOutcome outcome = WalkMerging(job_, settings, merge);
    if (!outcome.Completed) {
        ShowMessage(HeightNotice);
        return QStringLiteral("Nothing was written: ") + QString::fromLatin1(HeightNotice);
    }
    if (!outcome.AllFit()) {
        const QString notice =
            NotAllFitNotice(outcome.JobCopies - outcome.Left.size(), outcome.JobCopies,
                            outcome.Panel.Width, outcome.Panel.Height);
        boxes_.ShowMessage(notice);
        return notice;
    }
    if (prepared)
        AddPanelLines(project_, prepared->Additions);
    const Size panel = fabPanel        ? fabPanel->Outer.Sides()
                       : settings.Pack ? outcome.Panel
                                       : boards.Sides();
    const QString written = Button2Click();
    if (written.isEmpty())
        return QStringLiteral("Nothing was written: no file was chosen");
    return QStringLiteral("Wrote %1: %2 boards, %3 x %4 mm")
        .arg(written)
        .arg(copies)
        .arg(QString::fromStdString(MillimetresText(panel.Width)),
             QString::fromStdString(MillimetresText(panel.Height)));
}

// The run's placement only: nothing is merged or written, and the combined project stays. When
// copies are left over, the notice comes first and the preview then names them.
void TForm1::Button5Click() {
    const std::optional<FabSettings> fab = panel_.Fab();
    const CombineSettings settings = RunSettings();
    // As Process, the fab panel only around a plan that holds every copy.
    const PreparedPanel prepared =
        PreparePanel(job_, settings, fab, DrawShared, FabWording::Window);
    const PanelPlan& plan = prepared.Plan;
    if (!plan.Completed) {
        ShowMessage(HeightNotice);
        return;
    }
    if (!plan.AllFit()) {
        boxes_.ShowMessage(NotAllFitNotice(plan.JobCopies - plan.Left.size(), plan.JobCopies,
                                           plan.Panel.Width(), plan.Panel.Height()));
    }
    TPreviewWindow window(plan, prepared.Fab, this);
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

QString TForm1::Button2Click() {
    const QStringList names = SaveDialog1.Execute(dialogs_);
    if (names.isEmpty())
        return {};
    const std::string path = ToBytes(names.first());
    // The job's own file is an input too: the panel over it would lose the job.
    std::vector<std::string> inputs = ProjectPathsOf(job_);
    if (!state_.File().empty())
        inputs.push_back(state_.File());
    RefuseOutputOverInput({path}, inputs);
    WriteCombinedProject(project_, path);
    return names.first();
}

}  // namespace zb::ui
