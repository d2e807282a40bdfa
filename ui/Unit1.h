#pragma once

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combine/CombinedProject.h"
#include "job/JobList.h"
#include "ui/FileDialogs.h"
#include "ui/JobState.h"
#include "ui/MessageBoxes.h"
#include "ui/PanelDialog.h"
#include "ui/WindowPlacement.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;

namespace zb::ui {

class TButton;
class TClientArea;
class TForm2;
class TJobGrid;
class TJobTableModel;
class TPreviewWindow;
class TSpinEdit;

// The main window: the menu bar, the job grid with its popup menu, "Add File(s)", "Process", the
// three settings, "Preview", "Panel...", the status line and the four file dialogs. It owns the
// job and the combined project of the last run for the whole life of the program.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    TForm1(TFileDialogs& dialogs, TMessageBoxes& boxes, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The outer size the controls were placed for, without the menu bar and the status line,
    // which the window grows by.
    static constexpr QSize DesignedSize{674, 419};
    static constexpr int PathColumnWidth = 512;

    // Run once after creation, before the window is first shown: column width and centring.
    void FormCreate();
    // The repeat-count dialog, created after this window at start-up.
    void SetRepeatCountForm(TForm2* form) { form2_ = form; }
    TForm2* RepeatCountForm() const { return form2_; }

    TJobList& Job() { return job_; }
    const TCombinedProject& Project() const { return project_; }
    TJobTableModel& JobModel() const { return *model_; }

    // The notice; the job's commands show theirs through it.
    void ShowMessage(const std::string& text);
    // Runs a command; an error that escapes it becomes the failure report and the program goes
    // on. Every control and menu item runs its handler through here.
    void RunCommand(const std::function<void()>& command);

    // Event handlers. They raise errors freely; the controls call them through RunCommand.
    void Button3Click();
    void Button4Click();
    // The Save command after a completed run: the file written, empty when none was chosen.
    QString Button2Click();
    void DeleteItem1Click();
    void Up1Click();
    void Down1Click();
    void SaveBuild1Click();
    void LoadBuild1Click();
    void N01Click();
    void N901Click();
    void N11Click();
    void N2701Click();
    void SetRepeatCount1Click();
    void Button5Click();
    void Button6Click();
    // The menu bar's own commands.
    void NewJob1Click();
    void SaveJob1Click();  // to the job's file without asking; asks where there is none
    void Manual1Click();
    void About1Click();

    const TJobState& JobState() const { return state_; }
    // Before the job's unsaved changes would be lost: true to go on (saved or discarded),
    // false when the user cancels or saving did not happen.
    bool MayDiscardChanges();

    // How the boards are placed, as the "Panel..." dialog last left it.
    const TPanelSettings& PanelSettings() const { return panel_; }

    // Files handed to the window, dropped or named on its command line: opened in order once
    // the event loop gets to them, as one command.
    void HandFiles(const QStringList& paths);
    // The same with the names as bytes, as the command line gives them.
    void HandFiles(const std::vector<std::string>& paths);
    // Projects are added as "Add File(s)" adds them, job files loaded as "Load Job" loads them,
    // anything else, and a file that is not a regular one, gets a notice and the rest go on.
    void OpenFiles(const std::vector<std::string>& paths);

    // Opens the preview window; modally when empty. Tests look at the window through it.
    std::function<void(TPreviewWindow&)> ShowPreview;
    // Runs the "Panel..." dialog and returns its result; modally when empty.
    std::function<int(TPanelDialog&)> ShowPanelDialog;
    // Shows a text window (the manual, About); modally when empty.
    std::function<void(QDialog&)> ShowTextWindow;

    QMenuBar* MainMenu;
    QLabel* StatusLine;  // what the last command did, or why it did not
    TClientArea* ClientArea;

    // Controls, named as in the window's layout.
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label2;
    TJobGrid* StringGrid1;
    TButton* Button3;
    TButton* Button4;
    QLabel* Label8;
    TSpinEdit* SpinEdit1;
    QLabel* Label1;
    TSpinEdit* SpinEdit2;
    QLabel* Label3;
    TSpinEdit* SpinEdit3;
    TButton* Button5;
    TButton* Button6;

    QMenu* PopupMenu1;
    QAction* DeleteItem1;
    QAction* Move1;
    QAction* Up1;
    QAction* Down1;
    QAction* SaveBuild1;
    QAction* LoadBuild1;
    QAction* CreateRotatedVersion1;
    QAction* N01;
    QAction* N901;
    QAction* N11;
    QAction* N2701;
    QAction* SetRepeatCount1;

    // The menu bar's items: each runs the command of the button or popup item it names.
    QAction* NewJob1;
    QAction* OpenJob1;
    QAction* SaveJob1;
    QAction* SaveJobAs1;
    QAction* AddFiles1;
    QAction* Process1;
    QAction* Quit1;
    QAction* MoveUp1;
    QAction* MoveDown1;
    QAction* SetRepeatCount2;
    QAction* Preview1;
    QAction* Panel1;
    QAction* Manual1;
    QAction* About1;

    TFileDialog OpenDialog1;
    TFileDialog SaveDialog1;
    TFileDialog OpenDialog2;
    TFileDialog SaveDialog2;

  protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildPopupMenu();
    void BuildMainMenu();
    void BuildStatusLine();
    void PlaceGridColumns(QSize extra);
    void JobChanged();
    void UpdateCaption();
    void MarkUnreadableRows();
    void LoadJob(const std::string& path);
    void SaveJobTo(const std::string& path);
    void TrackCurrentCell();
    void Wire(QAction* action, void (TForm1::*handler)());
    void Wire(TButton* button, void (TForm1::*handler)());
    CombineSettings RunSettings() const;
    // Process's run and save; gives the status line's text.
    QString ProcessJob();

    TFileDialogs& dialogs_;
    TMessageBoxes& boxes_;
    TJobList job_;
    TCombinedProject project_;
    TPanelSettings panel_ = TPanelSettings::Load();
    std::unique_ptr<TJobTableModel> model_;  // after job_: it detaches from the list first
    TForm2* form2_ = nullptr;
    TOuterSizeKeeper outerSize_{DesignedSize};
    TJobState state_;
};

}  // namespace zb::ui
