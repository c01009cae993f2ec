#pragma once
// The error report: a small fixed dialog showing, as an HTML page, a red
// heading, the cause, the place in the program (class, operation, line) and
// a message. ShowError is the entry for the rest of the program; it must run
// on the GUI thread (code without windows goes through uiRequests()).

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxHtmlWindow;
class wxStaticLine;

class ksErrorDialog : public wxDialog {
 public:
  ksErrorDialog(wxWindow* parent, wxWindowID id);

  // Builds the report page from the five texts, unescaped, and shows it.
  void SetReport(const wxString& cause, const wxString& message, const wxString& className,
                 const wxString& operation, const wxString& line);

  // Shows the report modally and returns when the user has dismissed it.
  static void ShowError(const wxString& cause, const wxString& message, const wxString& className,
                        const wxString& operation, const wxString& line);

  static const long ID_BUTTON1;
  static const long ID_BUTTON2;
  static const long ID_HTMLWINDOW1;
  static const long ID_STATICLINE1;

 private:
  void OnOkClick(wxCommandEvent& event);
  void OnCopyClick(wxCommandEvent& event);
  // Places text on the system clipboard, if it can be opened.
  void CopyToClipboard(const wxString& text);

  wxButton* Button1;
  wxButton* Button2;
  wxHtmlWindow* HtmlWindow1;
  wxStaticLine* StaticLine1;
  // The report as plain text, one piece per line, for the copy button.
  wxString plainReport;

  wxDECLARE_EVENT_TABLE();
};
