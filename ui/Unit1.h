#pragma once

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "PanelDialog.h"
#include "WindowPlacement.h"
#include "combine/CombinedProject.h"
#include "job/JobList.h"

class QAction;
class QLabel;
class QMenu;

namespace zb::ui {

class TButton;
class TForm2;
class TJobGrid;
class TJobTableModel;
class TPreviewWindow;
class TSpinEdit;

// The main window: the job grid with its popup menu, "Add File(s)", "Process", the three
// settings, "Preview", "Panel..." and the four file dialogs. It owns the job and the combined
// project of the last run for the whole life of the program.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    TForm1(TFileDialogs& dialogs, TMessageBoxes& boxes, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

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
    void Button2Click();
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

    // How the boards are placed, as the "Panel..." dialog last left it.
    const TPanelSettings& PanelSettings() const { return panel_; }

    // Files handed to the window, dropped or named on its command line: opened in order once
    // the event loop gets to them, as one command.
    void HandFiles(const QStringList& paths);
    // Projects are added as "Add File(s)" adds them, job files loaded as "Load Job" loads them,
    // anything else gets a notice and the rest go on.
    void OpenFiles(const QStringList& paths);

    // Opens the preview window; modally when empty. Tests look at the window through it.
    std::function<void(TPreviewWindow&)> ShowPreview;
    // Runs the "Panel..." dialog and returns its result; modally when empty.
    std::function<int(TPanelDialog&)> ShowPanelDialog;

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

    TFileDialog OpenDialog1;
    TFileDialog SaveDialog1;
    TFileDialog OpenDialog2;
    TFileDialog SaveDialog2;

  protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildControls();
    void BuildPopupMenu();
    void TrackCurrentCell();
    void Wire(QAction* action, void (TForm1::*handler)());
    void Wire(TButton* button, void (TForm1::*handler)());
    CombineSettings RunSettings() const;

    TFileDialogs& dialogs_;
    TMessageBoxes& boxes_;
    TJobList job_;
    TCombinedProject project_;
    TPanelSettings panel_ = TPanelSettings::Load();
    std::unique_ptr<TJobTableModel> model_;  // after job_: it detaches from the list first
    TForm2* form2_ = nullptr;
    TOuterSizeKeeper outerSize_{DesignedSize};
};

}  // namespace zb::ui
