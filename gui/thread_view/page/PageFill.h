#pragma once
// How every page of the thread view holds its one child: in a horizontal box
// sizer, stretched over the page within a border of 5 pixels. The page
// starts as large as the child is made, and both may shrink with the window
// down to a small pane, so that the window fits a small screen.

#include <wx/gdicmn.h>

class wxWindow;

// The smallest a page's child may become.
inline const wxSize smallestPane(120, 80);

// Sets that sizer on page around child (replacing any earlier one), fits the
// page to the child's size and lets both shrink to a small pane.
void fillPage(wxWindow* page, wxWindow* child);
