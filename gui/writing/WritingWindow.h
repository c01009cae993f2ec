#pragma once
// The window for writing a message to one thread: name, mail and "sage"
// above, the message and "書き込む" below, in a splitter, and a status bar
// that tells what the post is doing; "キャンセル" and Escape close it. The post runs through the GUI manager,
// so the windows keep answering meanwhile. The draft is never lost: a
// refused post keeps everything typed, closing with a message asks first,
// and name and mail are remembered for the next window.

#include <wx/frame.h>

#include <cstdint>

#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowListener.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxSplitterWindow;
class wxStatusBar;
class wxTextCtrl;

class WritingWindow : public wxFrame, public ksWindowListener {
 public:
  // For thread, titled after threadTitle.
  WritingWindow(ksGuiMgr* manager, wxWindow* parent, const BBS::ThreadAddress& thread,
                const wxString& threadTitle);

  // Whether this window writes to thread.
  bool writesTo(const BBS::ThreadAddress& other) const { return thread == other; }
  // The board at from lives at to now: a thread of it is written to there.
  void boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) override;
  // Adds text to the end of the message (a reply's ">>N").
  void addToMessage(const wxString& text);
  // Posts what is typed, as "書き込む" does.
  void submit();
  // The program is quitting: with a message typed, the reader is asked
  // first, and false means the reader keeps writing. Otherwise name and
  // mail are remembered, as when the window closes.
  bool mayQuit(bool canRefuse) override;

  // Identifiers, drawn once when the program starts; each control is named
  // after its identifier.
  static const long ID_PANEL1, ID_PANEL2, ID_PANEL3, ID_SPLITTERWINDOW1, ID_STATUSBAR1;
  static const long ID_WRITE_NAME, ID_WRITE_MAIL, ID_WRITE_SAGE, ID_WRITE_BODY, ID_WRITE_SUBMIT,
      ID_WRITE_CANCEL;

 private:
  void buildUpperPane();
  void buildLowerPane();
  void rememberNameAndMail();
  // Whether the reader lets the typed message go.
  bool askToDropDraft();
  void setStatus(const wxString& text);

  void OnSage(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  ksGuiMgr* manager;
  BBS::ThreadAddress thread;
  // What the mail field held before "sage" took it over.
  wxString mailBeforeSage;
  bool posting = false;
  // The window was closed for good while a post ran: it goes when the post
  // has ended.
  bool closeAfterPost = false;

  wxPanel* outerPanel;
  wxSplitterWindow* splitter;
  wxPanel* upperPane;
  wxPanel* lowerPane;
  wxStatusBar* statusBar;
  wxTextCtrl* nameEntry = nullptr;
  wxTextCtrl* mailEntry = nullptr;
  wxCheckBox* sageBox = nullptr;
  wxTextCtrl* bodyEntry = nullptr;
  wxButton* submitButton = nullptr;

  wxDECLARE_EVENT_TABLE();
};
