#pragma once

#include <memory>

#include "ui/Unit1.h"

namespace zb::ui {

// The windows in start-up order: the main window, its FormCreate, then the repeat-count dialog,
// created hidden and owned by the main window. Nothing is shown yet.
std::unique_ptr<TForm1> CreateForms(TFileDialogs& dialogs, TMessageBoxes& boxes);

}  // namespace zb::ui
