#pragma once

#include <QString>

namespace zb::ui {

// The answers to the question before unsaved changes would be lost.
enum class TSaveAnswer { Save, Discard, Cancel };

// The two ways the program speaks to the user, behind an interface so that tests can read what
// was shown without a modal box waiting for them.
class TMessageBoxes {
  public:
    virtual ~TMessageBoxes() = default;
    // The notice: returns when the user has closed it.
    virtual void ShowMessage(const QString& text) = 0;
    // The failure report of an error; text is the message as shown, period included.
    virtual void ShowFailure(const QString& text) = 0;
    // The question before unsaved changes are lost: Save, Discard or Cancel (also Esc).
    virtual TSaveAnswer AskToSave(const QString& text) = 0;
};

// The modal boxes of the running program: the notice and a message box with the stop icon, both
// with the application title as caption.
class TQtMessageBoxes : public TMessageBoxes {
  public:
    void ShowMessage(const QString& text) override;
    void ShowFailure(const QString& text) override;
    TSaveAnswer AskToSave(const QString& text) override;
};

}  // namespace zb::ui
