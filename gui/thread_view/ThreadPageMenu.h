#pragma once
// The menu of a right click in a thread page: copy the selected text, copy
// the address of the link under the pointer, hand that link on to be opened,
// or keep the thread among the favourites (or drop it from them). Each entry
// is enabled only when it has something to act on.

#include <wx/menu.h>

#include <functional>

class ksHtmlView;

class ThreadPageMenu : public wxMenu {
 public:
  // openLink receives the link of "指定したブラウザで開く..."; whether it
  // may be opened is for the receiver to decide.
  // toggleFavourite adds the page's thread to the favourites or takes it
  // from them, as the entry says.
  ThreadPageMenu(std::function<void(const wxString&)> openLink,
                 std::function<void()> toggleFavourite);

  // Whether the page's thread is among the favourites.
  enum class Favourite { noThread, notKept, kept };

  // Takes the view's selection and the link at point (in the view's client
  // area) and enables the entries for them, before the menu pops up.
  void prepareFor(ksHtmlView& view, const wxPoint& point, Favourite favourite);

  static const long ID_COPY_SELECTION;
  static const long ID_COPY_URL;
  static const long ID_OPEN_IN_BROWSER;
  static const long ID_FAVOURITE;

 private:
  void OnCopySelection(wxCommandEvent& event);
  void OnCopyUrl(wxCommandEvent& event);
  void OnOpenInBrowser(wxCommandEvent& event);

  std::function<void(const wxString&)> openLink;
  std::function<void()> toggleFavourite;
  wxString selection;
  wxString link;
};
