// The menu bar, the status line and the job's state: its caption, the question before unsaved
// changes are lost, New Job, Save Job to the job's own file, the manual and About.
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <set>

#include "combine/JobInputs.h"
#include "io/SameFile.h"
#include "job/GridFunctions.h"
#include "job/JobFile.h"
#include "ui/JobTableModel.h"
#include "ui/TextCodec.h"
#include "ui/Unit1.h"

namespace zb::ui {

namespace {

// The base title that UpdateCaption passes to state_.Caption, which adds the job's file and
// changed state to it. It matches the title the constructor sets, so the caption does not jump at
// the first change.
const char* const WindowCaption = "ZBD Combiner 0.20 - Job  Builder";

// Adds a named item with its shortcut. An empty key sequence, as for Set Repeat Count, Panel and
// About, leaves the item without one. The shortcut keeps Qt's default window context, so it works
// while the popup menu is closed.
QAction* MenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

// True only when the path names a regular file this process may read. stat follows links, so a
// link to a readable file counts, while a directory, a FIFO or a missing file does not.
bool Readable(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

}  // namespace

void TForm1::BuildMainMenu() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // The Part's window has no menu bar of its own on any desktop; it belongs to the window.
    MainMenu->setNativeMenuBar(false);

    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    NewJob1 = MenuItem(file, "NewJob1", "New Job", QKeySequence(Qt::CTRL | Qt::Key_N));
    OpenJob1 = MenuItem(file, "OpenJob1", "Load Job...", QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveJob1 = MenuItem(file, "SaveJob1", "Save Job", QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveJobAs1 = MenuItem(file, "SaveJobAs1", "Save Job As...",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    AddFiles1 = MenuItem(file, "AddFiles1", "Add File(s)...", QKeySequence(Qt::CTRL | Qt::Key_I));
    Process1 = MenuItem(file, "Process1", "Process...", QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    Quit1 = MenuItem(file, "Quit1", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    // This is the popup's own Delete action, already wired in BuildPopupMenu, so the Delete key
    // and both menus run one handler once.
    edit->addAction(DeleteItem1);
    MoveUp1 = MenuItem(edit, "MoveUp1", "Move Up", QKeySequence(Qt::CTRL | Qt::Key_Up));
    MoveDown1 = MenuItem(edit, "MoveDown1", "Move Down", QKeySequence(Qt::CTRL | Qt::Key_Down));
    // The popup's rotation submenu action, so Edit shows the same 0/90/180/270 items.
    edit->addAction(CreateRotatedVersion1);
    SetRepeatCount2 = MenuItem(edit, "SetRepeatCount2", "Set Repeat Count...", {});

    QMenu* view = MainMenu->addMenu(QStringLiteral("&View"));
    Preview1 = MenuItem(view, "Preview1", "Preview", QKeySequence(Qt::Key_F5));
    Panel1 = MenuItem(view, "Panel1", "Panel...", {});

    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    Manual1 = MenuItem(help, "Manual1", "Manual", QKeySequence(Qt::Key_F1));
    About1 = MenuItem(help, "About1", "About", {});

    Wire(NewJob1, &TForm1::NewJob1Click);
    // Load Job and Save Job As run the popup's handlers, so both menus behave alike.
    Wire(OpenJob1, &TForm1::LoadBuild1Click);
    Wire(SaveJob1, &TForm1::SaveJob1Click);
    Wire(SaveJobAs1, &TForm1::SaveBuild1Click);
    Wire(AddFiles1, &TForm1::Button3Click);
    Wire(Process1, &TForm1::Button4Click);
    // Quit closes without RunCommand, so closeEvent still asks about unsaved changes.
    connect(Quit1, &QAction::triggered, this, &QWidget::close);
    Wire(MoveUp1, &TForm1::Up1Click);
    Wire(MoveDown1, &TForm1::Down1Click);
    Wire(SetRepeatCount2, &TForm1::SetRepeatCount1Click);
    Wire(Preview1, &TForm1::Button5Click);
    Wire(Panel1, &TForm1::Button6Click);
    Wire(Manual1, &TForm1::Manual1Click);
    Wire(About1, &TForm1::About1Click);
}

void TForm1::BuildStatusLine() {
    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameShape(QFrame::StyledPanel);
    StatusLine->setFrameShadow(QFrame::Sunken);
    StatusLine->setContentsMargins(4, 1, 4, 1);
    StatusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the window.
    StatusLine->setMinimumWidth(1);
    // The ignored horizontal policy and the 1-pixel minimum let the layout cut a long message
    // instead of widening the window.
    StatusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Connected to the model's row insertions, removals and data changes, so every grid edit refreshes
// the state before the caption reads it.
void TForm1::JobChanged() {
    state_.Update(job_);
    UpdateCaption();
}

void TForm1::UpdateCaption() {
    setWindowTitle(state_.Caption(QString::fromLatin1(WindowCaption)));
}

// Rows whose project cannot be read are shown at once, not only when a run meets them.
void TForm1::MarkUnreadableRows() {
    // The set marks every row holding an unreadable path, but each name is listed once. For
    // example, rows a.zbd, b.zbd, a.zbd with a.zbd missing give the set {a.zbd} and the text
    // "a.zbd". An empty set is still passed, which clears earlier marks. The status line changes
    // only when something is missing.
    std::set<std::string> unreadable;
    QStringList names;
    for (std::size_t row = 0; row < job_.RowCount(); ++row) {
        const std::string& path = job_.Cell(TJobList::PathColumn, row);
        if (!path.empty() && !Readable(path) && unreadable.insert(path).second)
            names << QFileInfo(FromBytes(path)).fileName();
    }
    model_->SetUnreadable(unreadable);
    if (!names.isEmpty())
        StatusLine->setText(QStringLiteral("Missing or unreadable: ") +
                            names.join(QStringLiteral(", ")));
}

bool TForm1::MayDiscardChanges() {
    if (!state_.Changed())
        return true;
    const QString name = state_.File().empty() ? QStringLiteral("The new job")
                                               : QStringLiteral("The job ") +
                                                     QFileInfo(FromBytes(state_.File())).fileName();
    switch (boxes_.AskToSave(name + QStringLiteral(" has unsaved changes. Save them?"))) {
        case TSaveAnswer::Save:
            SaveJob1Click();
            return !state_.Changed();  // the save dialog may have been cancelled
        case TSaveAnswer::Discard:
            return true;
        case TSaveAnswer::Cancel:
            return false;
    }
    // Any answer other than the three handled above keeps the job, as Cancel does.
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool close = false;
    // When saving throws, RunCommand shows the failure, close stays false, and the window stays
    // open.
    RunCommand([this, &close] { close = MayDiscardChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void TForm1::NewJob1Click() {
    if (!MayDiscardChanges())
        return;
    // The job is cut down to one blank row rather than emptied, so the grid always has a row to
    // edit. state_.Started runs after these edits, so the blank job becomes the unchanged
    // baseline.
    while (job_.RowCount() > 1)
        job_.RemoveLastRow();
    job_.SetRow(0, TJobRow{});
    job_.SetCurrentRow(0);
    state_.Started(job_);
    UpdateCaption();
    StatusLine->setText(QStringLiteral("New job"));
}

void TForm1::SaveJob1Click() {
    if (state_.File().empty())
        SaveBuild1Click();
    else
        SaveJobTo(state_.File());
}

void TForm1::SaveJobTo(const std::string& path) {
    // Refuses to write over any project the job lists. A refusal or a failed write throws before
    // state_.Saved, so the job still counts as changed.
    RefuseOutputOverInput({path}, ProjectPathsOf(job_));
    SaveGridToFile(job_, path);
    state_.Saved(path, job_);
    UpdateCaption();
    StatusLine->setText(
        QStringLiteral("Saved %1: %2 rows").arg(FromBytes(path)).arg(job_.RowCount()));
}

void TForm1::LoadJob(const std::string& path) {
    // Read before loading, because the load replaces the rows it inspects.
    const bool ontoRows = !IsNewJob(job_);
    LoadGridFromFile(job_, path);
    state_.Loaded(path, job_, ontoRows);
    UpdateCaption();
    StatusLine->setText(
        QStringLiteral("Loaded %1: %2 rows").arg(FromBytes(path)).arg(job_.RowCount()));
    // Runs after the "Loaded" text, so a list of missing projects replaces it.
    MarkUnreadableRows();
}

namespace {

// A text in a window of its own, closed by "Close" or Esc.
void ShowText(TForm1& form, const QString& title, const QString& markdown,
              const std::function<void(QDialog&)>& show) {
    // The dialog lives on the stack as the form's child. The show hook lets a caller run it some
    // other way, and otherwise it runs modally.
    QDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("TextWindow"));
    dialog.setWindowTitle(title);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("Text"));
    text->setOpenExternalLinks(true);
    text->setMarkdown(markdown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button and Esc both reject the dialog, which ends exec.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
    dialog.resize(720, 560);
    if (show)
        show(dialog);
    else
        dialog.exec();
}

}  // namespace

void TForm1::Manual1Click() {
    // A Qt resource compiled into the program. When it cannot be opened, the fallback text points
    // to the man pages instead.
    QFile readme(QStringLiteral(":/zbcombine/README.md"));
    const QString text =
        readme.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(readme.readAll())
            : QStringLiteral("The manual is in `man ZARuderodu` and `man zbcombine`.");
    ShowText(*this, QStringLiteral("Manual"), text, ShowTextWindow);
}

void TForm1::About1Click() {
    // ZB_VERSION has to expand to a string literal for QStringLiteral to accept it.
    ShowText(
        *this, QStringLiteral("About"),
        QStringLiteral("**ZBD Combiner 0.20 - Job  Builder**\n\nZARuderodu %1: builds a job of "
                       "printed-circuit-board projects and combines it into one panel.\n\n"
                       "The command line `zbcombine` does the same without a window.")
            .arg(QStringLiteral(ZB_VERSION)),
        ShowTextWindow);
}

}  // namespace zb::ui
