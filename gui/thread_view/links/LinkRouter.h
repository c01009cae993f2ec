#pragma once
// What a click on a link in a thread page, or in one of its pop-ups, does.
// A reply link scrolls the page to the message; a link to a thread of the
// service opens that thread in the thread view; any other link leaves the
// window only when it is an absolute web address, handed to the browser,
// and the status line says why when it is not. The target of the link
// under the pointer shows in the status line and opens its pop-up.

#include <wx/string.h>

#include <cstddef>
#include <functional>

#include "gui/manager/ksGuiMgr.h"

class ReplyPopups;
class StatusLine;
class ksMessageView;
class wxEvtHandler;
class wxPoint;

class LinkRouter {
 public:
  using ShowThread = std::function<void(const wxString& boardName, const ksGuiMgr::ThreadPage&)>;

  // A thread of the service is fetched once the click has been handled,
  // through window's queue, and handed to showThread.
  LinkRouter(wxEvtHandler& owner, ksGuiMgr& guiManager, ReplyPopups& replyPopups,
             StatusLine& statusLine, ShowThread threadShower);

  // What a click on target in view does.
  void follow(ksMessageView& view, const wxString& target);
  // Hands target to the browser when it is a web address; says so in the
  // status line when it is not, or when the browser did not start.
  void openInBrowser(const wxString& target);
  // What the status line says when a link or a remembered place names a
  // message the thread does not have; the view stays where it is.
  static wxString noSuchMessage(std::size_t number);
  // The pointer went over target (empty: off any link) in view.
  void hovered(ksMessageView& view, const wxString& target, const wxPoint& screenPoint);

 private:
  void openServiceThread(const wxString& target);

  wxEvtHandler& window;
  ksGuiMgr& manager;
  ReplyPopups& popups;
  StatusLine& status;
  ShowThread showThread;
};
