#pragma once
// The window for writing a message to a thread: two empty panes, one above
// the other, in a splitter, and a status bar. Posting is not part of the
// program, so the window has no fields, commands or handlers yet.

#include <wx/frame.h>

class wxPanel;
class wxSplitterWindow;
class wxStatusBar;

class WritingWindow : public wxFrame {
 public:
  explicit WritingWindow(wxWindow* parent);

  // Identifiers, drawn once when the program starts; each control is named
  // after its identifier.
  static const long ID_PANEL1, ID_PANEL2, ID_PANEL3, ID_SPLITTERWINDOW1, ID_STATUSBAR1;

 private:
  wxPanel* outerPanel;
  wxSplitterWindow* splitter;
  wxPanel* upperPane;
  wxPanel* lowerPane;
  wxStatusBar* statusBar;

  wxDECLARE_EVENT_TABLE();
};
