#include "gui/writing/WritingWindow.h"

#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

const long WritingWindow::ID_PANEL1 = wxNewId();
const long WritingWindow::ID_PANEL2 = wxNewId();
const long WritingWindow::ID_PANEL3 = wxNewId();
const long WritingWindow::ID_SPLITTERWINDOW1 = wxNewId();
const long WritingWindow::ID_STATUSBAR1 = wxNewId();

namespace {
const wxSize clientSize(509, 359);
}

WritingWindow::WritingWindow(wxWindow* parent) {
  Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
         "wxID_ANY");
  SetClientSize(clientSize);
  // The panel's place does not last: as the frame's only child it is laid
  // over the whole client area.
  outerPanel =
      new wxPanel(this, ID_PANEL1, wxPoint(72, 304), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  splitter = new wxSplitterWindow(outerPanel, ID_SPLITTERWINDOW1, wxPoint(40, 152),
                                  wxSize(400, 112), wxSP_3D, "ID_SPLITTERWINDOW1");
  splitter->SetMinimumPaneSize(10);
  upperPane = new wxPanel(splitter, ID_PANEL2, wxPoint(78, 15), wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL2");
  lowerPane = new wxPanel(splitter, ID_PANEL3, wxPoint(141, 72), wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL3");
  splitter->SplitHorizontally(upperPane, lowerPane);
  statusBar = new wxStatusBar(this, ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  const int fieldWidths[] = {-10};
  const int fieldStyles[] = {wxSB_NORMAL};
  statusBar->SetFieldsCount(1, fieldWidths);
  statusBar->SetStatusStyles(1, fieldStyles);
  SetStatusBar(statusBar);
  // The status bar's height comes out of the client area; setting the size
  // once more gives the panes their full area above the bar.
  SetClientSize(clientSize);
}

// The window handles no events of its own.
// clang-format off
wxBEGIN_EVENT_TABLE(WritingWindow, wxFrame)
wxEND_EVENT_TABLE()
