#pragma once
// How every page of the thread view holds its one child: in a horizontal box
// sizer, stretched over the page within a border of 5 pixels.

class wxWindow;

// Sets that sizer on page around child (replacing any earlier one), fits the
// page to it and takes the page's size hints from it.
void fillPage(wxWindow* page, wxWindow* child);
