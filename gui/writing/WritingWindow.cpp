/*
 * Lays out a frame with the name and mail fields over the message, fills them from the preferences
 * and hands the typed text to the manager to post. The posting flag, set while PostMessage runs,
 * ties the paths together: submit does nothing while it is set, OnClose refuses or puts off the
 * closing, and mayQuit asks nothing. Posting, an ordinary close and agreeing to quit store name
 * and mail through rememberNameAndMail. The sage box takes over the mail field, so mailBeforeSage
 * holds the mail to store while the box is ticked.
 */
#include "gui/writing/WritingWindow.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/post/RefusalText.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksWindowOwner.h"

const long WritingWindow::ID_PANEL1 = wxNewId();
const long WritingWindow::ID_PANEL2 = wxNewId();
const long WritingWindow::ID_PANEL3 = wxNewId();
const long WritingWindow::ID_SPLITTERWINDOW1 = wxNewId();
const long WritingWindow::ID_STATUSBAR1 = wxNewId();
const long WritingWindow::ID_WRITE_NAME = wxNewId();
const long WritingWindow::ID_WRITE_MAIL = wxNewId();
const long WritingWindow::ID_WRITE_SAGE = wxNewId();
const long WritingWindow::ID_WRITE_BODY = wxNewId();
const long WritingWindow::ID_WRITE_SUBMIT = wxNewId();
const long WritingWindow::ID_WRITE_CANCEL = wxNewId();

namespace {

const wxSize clientSize(509, 359);
// Both the label of the check box and the text it puts into the mail field.
const wxString sage = "sage";

// An empty text is blank too, since nothing is found in it; " \n" is blank, " a" is not.
bool blank(const wxString& text) { return text.find_first_not_of(" \t\r\n") == wxString::npos; }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(WritingWindow, wxFrame)
  EVT_CLOSE(WritingWindow::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on

WritingWindow::WritingWindow(ksGuiMgr* guiManager, wxWindow* parent,
                             const BBS::ThreadAddress& threadAddress, const wxString& threadTitle)
    : manager(guiManager), thread(threadAddress) {
  Create(parent, wxID_ANY, tr("書き込み - ") + threadTitle, wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  SetClientSize(clientSize);
  outerPanel =
      new wxPanel(this, ID_PANEL1, wxPoint(72, 304), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  splitter = new wxSplitterWindow(outerPanel, ID_SPLITTERWINDOW1, wxPoint(40, 152),
                                  wxSize(400, 112), wxSP_3D, "ID_SPLITTERWINDOW1");
  // With a minimum above zero the sash cannot be dragged so far that a pane disappears.
  splitter->SetMinimumPaneSize(10);
  upperPane = new wxPanel(splitter, ID_PANEL2, wxPoint(78, 15), wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL2");
  lowerPane = new wxPanel(splitter, ID_PANEL3, wxPoint(141, 72), wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL3");
  // The panes are filled before the split, because the sash position comes from the upper pane's
  // best size, which its sizer determines.
  buildUpperPane();
  buildLowerPane();
  // The message grows with the window; name and mail keep their height.
  splitter->SetSashGravity(0.0);
  splitter->SplitHorizontally(upperPane, lowerPane, upperPane->GetBestSize().y);
  auto* outerSizer = new wxBoxSizer(wxVERTICAL);
  outerSizer->Add(splitter, 1, wxEXPAND);
  outerPanel->SetSizer(outerSizer);

  statusBar = new wxStatusBar(this, ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  // A negative width is a share of the bar, so this single field takes all of it.
  const int fieldWidths[] = {-10};
  const int fieldStyles[] = {wxSB_NORMAL};
  statusBar->SetFieldsCount(1, fieldWidths);
  statusBar->SetStatusStyles(1, fieldStyles);
  SetStatusBar(statusBar);
  // The status bar's height comes out of the client area; setting the size
  // once more gives the panes their full area above the bar.
  SetClientSize(clientSize);
  Bind(wxEVT_CHAR_HOOK, &WritingWindow::OnCharHook, this);
}

void WritingWindow::buildUpperPane() {
  const Config::WritingPreferences remembered = Config::current()->writing;
  nameEntry = new wxTextCtrl(upperPane, ID_WRITE_NAME, remembered.name, wxDefaultPosition,
                             wxDefaultSize, 0, wxDefaultValidator, "ID_WRITE_NAME");
  mailEntry = new wxTextCtrl(upperPane, ID_WRITE_MAIL, remembered.mail, wxDefaultPosition,
                             wxDefaultSize, 0, wxDefaultValidator, "ID_WRITE_MAIL");
  sageBox = new wxCheckBox(upperPane, ID_WRITE_SAGE, sage, wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "ID_WRITE_SAGE");
  auto* fields = new wxFlexGridSizer(2, 3, 4, 6);
  fields->AddGrowableCol(1);
  fields->Add(new wxStaticText(upperPane, wxID_ANY, tr("名前")), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(nameEntry, 1, wxEXPAND);
  // Fills the third column of the name row; without it the mail label would move up beside the
  // name and shift the cells after it.
  fields->AddSpacer(0);
  fields->Add(new wxStaticText(upperPane, wxID_ANY, tr("メール")), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(mailEntry, 1, wxEXPAND);
  fields->Add(sageBox, 0, wxALIGN_CENTER_VERTICAL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(fields, 1, wxEXPAND | wxALL, 6);
  upperPane->SetSizer(sizer);
  sageBox->Bind(wxEVT_CHECKBOX, &WritingWindow::OnSage, this);
  // SetValue sends no event, so OnSage is called by hand with an event whose 1 reads as checked.
  // The mail field already holds the remembered mail here, which OnSage then sets aside.
  if (remembered.sage) {
    sageBox->SetValue(true);
    wxCommandEvent checked(wxEVT_CHECKBOX, ID_WRITE_SAGE);
    checked.SetInt(1);
    OnSage(checked);
  }
}

void WritingWindow::buildLowerPane() {
  bodyEntry = new wxTextCtrl(lowerPane, ID_WRITE_BODY, wxEmptyString, wxDefaultPosition,
                             wxDefaultSize, wxTE_MULTILINE, wxDefaultValidator, "ID_WRITE_BODY");
  submitButton = new wxButton(lowerPane, ID_WRITE_SUBMIT, tr("書き込む"), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "ID_WRITE_SUBMIT");
  auto* cancelButton = new wxButton(lowerPane, ID_WRITE_CANCEL, tr("キャンセル"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "ID_WRITE_CANCEL");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(cancelButton, 0, wxRIGHT, 6);
  buttons->Add(submitButton, 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bodyEntry, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
  lowerPane->SetSizer(sizer);
  submitButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { submit(); });
  // Closing asks first when a message is typed.
  cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
}

void WritingWindow::boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  // A post started after this goes to the new address; windows of other boards stay as they are.
  if (thread.board() == from) thread = thread.onBoard(to);
}

void WritingWindow::addToMessage(const wxString& text) {
  // WriteText writes at the cursor, which the reader may have left in the middle of the message.
  bodyEntry->SetInsertionPointEnd();
  bodyEntry->WriteText(text);
}

void WritingWindow::setStatus(const wxString& text) { statusBar->SetStatusText(text); }

void WritingWindow::OnSage(wxCommandEvent& event) {
  if (event.IsChecked()) {
    // With "abc" in the field, ticking keeps "abc" aside and shows "sage", and unticking brings
    // "abc" back. A field that already reads "sage" leaves the kept text alone, so it is not
    // replaced by the box's own word.
    if (mailEntry->GetValue() != sage) mailBeforeSage = mailEntry->GetValue();
    mailEntry->ChangeValue(sage);
    mailEntry->Disable();
  } else {
    mailEntry->ChangeValue(mailBeforeSage);
    mailEntry->Enable();
  }
}

// While the box is ticked the field reads "sage", so the mail set aside is stored instead: "abc"
// with the box ticked is stored as "abc" and true, and the next window can restore both. The other
// preferences are carried over in the copy, and nothing is applied when all three values are
// unchanged.
void WritingWindow::rememberNameAndMail() {
  Config::Preferences preferences = *Config::current();
  preferences.writing.name = nameEntry->GetValue();
  preferences.writing.sage = sageBox->GetValue();
  preferences.writing.mail = sageBox->GetValue() ? mailBeforeSage : mailEntry->GetValue();
  if (preferences.writing.name != Config::current()->writing.name ||
      preferences.writing.mail != Config::current()->writing.mail ||
      preferences.writing.sage != Config::current()->writing.sage) {
    Config::apply(std::move(preferences));
  }
}

void WritingWindow::submit() {
  // Disabling the button does not stop Ctrl+Enter or a direct call, so the flag keeps a second
  // post from starting while events run.
  if (posting) return;
  rememberNameAndMail();
  posting = true;
  submitButton->Disable();
  setStatus(tr("書き込んでいます..."));
  // The post lets events run: this window may be destroyed meanwhile.
  const wxWeakRef<WritingWindow> alive(this);
  // The texts are read before the post starts, so what is typed while it runs is not part of it.
  const ksGuiMgr::PostReport report = manager->PostMessage(
      thread, nameEntry->GetValue(), mailEntry->GetValue(), bodyEntry->GetValue());
  // The weak reference turns null when the window is destroyed; from there on no member may be
  // touched.
  if (!alive) return;
  posting = false;
  submitButton->Enable();
  switch (report.outcome) {
    case ksGuiMgr::PostReport::Outcome::written:
      setStatus(tr("書き込みました"));
      // With the message emptied, OnClose and mayQuit find no draft to ask about.
      bodyEntry->Clear();
      manager->windows().threadWritten(thread);
      Destroy();
      return;
    case ksGuiMgr::PostReport::Outcome::cancelled:
      setStatus(tr("書き込みをやめました"));
      break;
    case ksGuiMgr::PostReport::Outcome::refused:
      setStatus(tr("書き込めませんでした: ") + report.reason);
      uiRequests().showMessageOver(*this, BBS::Post::refusalForReader(report.reason),
                                   tr("書き込みえらー"));
      break;
  }
  // Reached after a cancelled or refused post; a window hidden by a forced close goes now, its
  // draft with it.
  if (closeAfterPost) Destroy();
}

void WritingWindow::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // The modifiers must match exactly, so Ctrl+Shift+Enter is passed on. Returning without Skip
  // keeps the key from the message field.
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_CONTROL) {
    submit();
    return;
  }
  if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
    Close();
    return;
  }
  // Without this the focused control would get no other key and nothing could be typed.
  event.Skip();
}

bool WritingWindow::mayQuit(bool canRefuse) {
  // The question is put only when quitting can be refused, no post is running and the message is
  // more than blanks. A refusal returns before name and mail are stored.
  if (canRefuse && !posting && !blank(bodyEntry->GetValue())) {
    Raise();
    if (!askToDropDraft()) return false;
  }
  rememberNameAndMail();
  return true;
}

bool WritingWindow::askToDropDraft() {
  return uiRequests().askYesNo(
      tr("書きかけのメッセージがあります。閉じると失われます。閉じますか？"), tr("書き込み"),
      tr("閉じる"), tr("閉じない"));
}

void WritingWindow::OnClose(wxCloseEvent& event) {
  if (posting) {
    if (event.CanVeto()) {
      setStatus(tr("書き込みが終わるまで閉じられません"));
      event.Veto();
      return;
    }
    // Its handler still waits for the post, further down the stack.
    Hide();
    // Destroying the window is left to submit, which also stored name and mail before it began to
    // post.
    closeAfterPost = true;
    return;
  }
  // The order matters: a forced close or a blank message goes through without the question being
  // shown.
  if (event.CanVeto() && !blank(bodyEntry->GetValue()) && !askToDropDraft()) {
    event.Veto();
    return;
  }
  rememberNameAndMail();
  Destroy();
}
