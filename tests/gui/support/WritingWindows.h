#pragma once
// Finds the writing windows that are open, and their fields, for the GUI
// tests of writing to a thread.

#include <wx/textctrl.h>

#include <vector>

class WritingWindow;

namespace WritingWindows {

// Every writing window that is open: not closed, nor waiting to be deleted.
std::vector<WritingWindow*> open();

// The field of window named name (ID_WRITE_NAME, ...).
wxTextCtrl& field(WritingWindow& window, const char* name);

// A click on "書き込む", as the button sends it.
void clickSubmit(WritingWindow& window);

// Destroys every writing window still open, without asking.
void closeAll();

}  // namespace WritingWindows
