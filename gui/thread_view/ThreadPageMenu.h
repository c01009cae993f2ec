#pragma once
// The menu of a right click in a thread page: copy the selected text, copy
// the address of the link under the pointer, hand that link on to be opened,
// keep the thread among the favourites (or drop it from them), write to the
// thread, or reply to the message under the pointer. Each entry is enabled
// only when it has something to act on.

#include <wx/menu.h>

#include <functional>

class ksMessageView;

class ThreadPageMenu : public wxMenu {
 public:
  // openLink receives the link of "指定したブラウザで開く..."; whether it
  // may be opened is for the receiver to decide.
  // toggleFavourite adds the page's thread to the favourites or takes it
  // from them, as the entry says.
  // write opens the thread's writing window with its argument added to the
  // message: nothing, or ">>N" and a line break for a reply to message N.
  ThreadPageMenu(std::function<void(const wxString&)> openLink,
                 std::function<void()> toggleFavourite,
                 std::function<void(const wxString& quote)> write);

  // Whether the page's thread is among the favourites.
  enum class Favourite { noThread, notKept, kept };

  // Takes the view's selection and the link at point (in the view's client
  // area) and enables the entries for them, before the menu pops up.
  void prepareFor(ksMessageView& view, const wxPoint& point, Favourite favourite);

  static const long ID_COPY_SELECTION;
  static const long ID_COPY_URL;
  static const long ID_OPEN_IN_BROWSER;
  static const long ID_FAVOURITE;
  static const long ID_WRITE;
  static const long ID_REPLY;

 private:
  void OnCopySelection(wxCommandEvent& event);
  void OnCopyUrl(wxCommandEvent& event);
  void OnOpenInBrowser(wxCommandEvent& event);

  std::function<void(const wxString&)> openLink;
  std::function<void()> toggleFavourite;
  std::function<void(const wxString&)> write;
  wxString selection;
  std::size_t message = 0;  // under the pointer; 0 for none
  wxString link;
};
