/*
 * Builds the main window and runs FormCreate before handing it a repeat-count form that it
 * parents.
 */
#include "ui/Startup.h"

#include "ui/Unit2.h"

namespace zb::ui {

std::unique_ptr<TForm1> CreateForms(TFileDialogs& dialogs, TMessageBoxes& boxes) {
    auto form1 = std::make_unique<TForm1>(dialogs, boxes);
    form1->FormCreate();
    form1->SetRepeatCountForm(new TForm2(form1.get()));
    return form1;
}

}  // namespace zb::ui
