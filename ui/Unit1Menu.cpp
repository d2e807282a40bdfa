// The commands of the job grid's popup menu.
#include "base/IntegerSyntax.h"
#include "combine/JobInputs.h"
#include "io/SameFile.h"
#include "job/GridFunctions.h"
#include "ui/SpinEdit.h"
#include "ui/TextCodec.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace zb::ui {

void TForm1::DeleteItem1Click() {
    DeleteGridRow(job_, job_.CurrentRow());
}
void TForm1::Up1Click() {
    MoveGridRowUp(job_, job_.CurrentRow());
}
void TForm1::Down1Click() {
    MoveGridRowDown(job_, job_.CurrentRow());
}

void TForm1::SaveBuild1Click() {
    const QStringList names = SaveDialog2.Execute(dialogs_);
    if (!names.isEmpty()) {
        SaveJobTo(ToBytes(names.first()));
    }
}

// The rows of the file are appended to the job as it stands; unsaved changes are offered to be
// saved first, since afterwards the job is the loaded file's.
void TForm1::LoadBuild1Click() {
    if (!MayDiscardChanges())
        return;
    const QStringList names = OpenDialog2.Execute(dialogs_);
    if (!names.isEmpty()) {
        LoadJob(ToBytes(names.first()));
    }
}

void TForm1::N01Click() {
    SetRotation(job_, job_.CurrentRow(), "0");
}
void TForm1::N901Click() {
    SetRotation(job_, job_.CurrentRow(), "90");
}
void TForm1::N11Click() {
    SetRotation(job_, job_.CurrentRow(), "180");
}
void TForm1::N2701Click() {
    SetRotation(job_, job_.CurrentRow(), "270");
}

// "Set Repeat Count": the count of the current row, through the repeat-count dialog.
void TForm1::SetRepeatCount1Click() {
    if (form2_ == nullptr) {
        return;
    }
    const std::size_t row = job_.CurrentRow();
    // A cell that is no whole number fails here, before the dialog opens.
    form2_->SpinEdit1->SetValue(StrToInt(job_.Cell(TJobList::CountColumn, row)));
    if (form2_->ShowModal() != TForm2::mrOk) {
        return;
    }
    // The window takes no input while the dialog is open, so the current row is still row.
    job_.SetCell(TJobList::CountColumn, job_.CurrentRow(), IntToStr(form2_->SpinEdit1->Value()));
}

}  // namespace zb::ui
