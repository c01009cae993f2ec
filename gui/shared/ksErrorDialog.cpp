#include "gui/shared/ksErrorDialog.h"

#include <algorithm>
#include <string_view>

#include "app/Translate.h"
#include "bbs/coe/MessageMarkup.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlwin.h>
#include <wx/statline.h>

const long ksErrorDialog::ID_BUTTON1 = wxNewId();
const long ksErrorDialog::ID_BUTTON2 = wxNewId();
const long ksErrorDialog::ID_HTMLWINDOW1 = wxNewId();
const long ksErrorDialog::ID_STATICLINE1 = wxNewId();

// clang-format off
wxBEGIN_EVENT_TABLE(ksErrorDialog, wxDialog)
wxEND_EVENT_TABLE()
    // clang-format on

    ksErrorDialog::ksErrorDialog(wxWindow* parent, wxWindowID id) {
  // No caption, system menu, close box or resize border: the report is
  // dismissed with its own button.
  Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "id");
  SetClientSize(wxSize(384, 229));
  // Under GTK the copy button's default width reaches past the OK button's
  // place; made first, it lies beneath, so OK stays whole and clickable.
  Button2 = new wxButton(this, ID_BUTTON2, tr("クリップボードにコピー(&C)"), wxPoint(168, 200),
                         wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON2");
  Button1 = new wxButton(this, ID_BUTTON1, tr("OK(&O)"), wxPoint(304, 200), wxDefaultSize, 0,
                         wxDefaultValidator, "ID_BUTTON1");
  HtmlWindow1 = new wxHtmlWindow(this, ID_HTMLWINDOW1, wxPoint(8, 8), wxSize(368, 176),
                                 wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
  StaticLine1 = new wxStaticLine(this, ID_STATICLINE1, wxPoint(8, 192), wxSize(368, 2),
                                 wxLI_HORIZONTAL, "ID_STATICLINE1");
  Connect(ID_BUTTON1, wxEVT_BUTTON, wxCommandEventHandler(ksErrorDialog::OnOkClick));
  Connect(ID_BUTTON2, wxEVT_BUTTON, wxCommandEventHandler(ksErrorDialog::OnCopyClick));
}

void ksErrorDialog::SetReport(const wxString& cause, const wxString& message,
                              const wxString& className, const wxString& operation,
                              const wxString& line) {
  const wxString heading = wxString::FromUTF8("えらー！");
  const wxString causeLabel = wxString::FromUTF8("   原因    : ");
  const wxString placeLabel = "           @ ";
  const wxString messageLabel = wxString::FromUTF8("メッセージ : ");
  const wxString place = className + "::" + operation + " (" + line + ")";
  // The texts come from failures, some of them named by a stranger's files
  // or a server's answer: they are shown as the text they are, and no longer
  // than any field of a thread page.
  const auto text = [](const wxString& plain) {
    wxString shown;
    BBS::Coe::MessageMarkup::appendEscaped(
        std::wstring_view(plain.wx_str(), std::min(plain.length(),
                                                   BBS::Coe::MessageMarkup::maxCharacters)),
        shown);
    return shown;
  };
  HtmlWindow1->SetPage("<font color=\"red\"><b>" + heading + "</b></font><br>\n" + causeLabel +
                       text(cause) + "<br>\n" + placeLabel + text(place) + "<br>\n" +
                       messageLabel + text(message) + "<br>\n");
  plainReport = heading + "\n" + causeLabel + cause + "\n" + placeLabel + place + "\n" +
                messageLabel + message + "\n";
}

void ksErrorDialog::ShowError(const wxString& cause, const wxString& message,
                              const wxString& className, const wxString& operation,
                              const wxString& line) {
  ksErrorDialog dialog(nullptr, -1);
  dialog.SetReport(cause, message, className, operation, line);
  dialog.ShowModal();
}

void ksErrorDialog::OnOkClick(wxCommandEvent&) { Close(false); }

void ksErrorDialog::OnCopyClick(wxCommandEvent&) { CopyToClipboard(plainReport); }

void ksErrorDialog::CopyToClipboard(const wxString& text) {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(text));  // the clipboard owns it
  wxTheClipboard->Close();
}
