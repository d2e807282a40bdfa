// The main window's "Set Repeat Count" command, which drives the repeat-count dialog.
#include "IntegerSyntax.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "Unit2.h"

namespace zb::ui {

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
