#pragma once

#include <QString>
#include <QStringList>

namespace zb::ui {

enum class TFileDialogKind { Open, Save };

// What a file dialog of the window is set up with. The filter is one entry,
// "description|pattern".
struct TFileDialogSettings {
    QString Name;  // the dialog's name in the window, such as "OpenDialog1"
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Filter;
    QString DefaultExt;  // added to a typed name without extension; empty: none
    bool MultiSelect = false;
};

// Runs the window's file dialogs, so that tests can answer them.
class TFileDialogs {
  public:
    virtual ~TFileDialogs() = default;
    // Opens the dialog with fileName filled in; gives the chosen names, none on Cancel.
    virtual QStringList Execute(const TFileDialogSettings& settings, const QString& fileName) = 0;
};

// The Qt file dialog. Saving, it asks before an existing file is replaced; opening, it never
// insists that a typed name exists: a missing file is reported by the command that opens it.
class TQtFileDialogs : public TFileDialogs {
  public:
    QStringList Execute(const TFileDialogSettings& settings, const QString& fileName) override;
};

// "Zelboard projects|*.zbd" as Qt writes a name filter: "Zelboard projects (*.zbd)".
QString QtNameFilter(const QString& filter);

// One file dialog of the window: its settings and the name last chosen in it.
class TFileDialog {
  public:
    explicit TFileDialog(TFileDialogSettings settings) : settings_(std::move(settings)) {}

    const TFileDialogSettings& Settings() const { return settings_; }
    const QString& FileName() const { return fileName_; }

    // The chosen names, none on Cancel; the first one is remembered for the next opening.
    QStringList Execute(TFileDialogs& dialogs);

  private:
    TFileDialogSettings settings_;
    QString fileName_;
};

}  // namespace zb::ui
