#pragma once
// The menu of a right click in a thread page: copy the selected text, copy
// the address of the link under the pointer, or hand that link on to be
// opened. Each entry is enabled only when it has something to act on.

#include <wx/menu.h>

#include <functional>

class ksHtmlView;

class ThreadPageMenu : public wxMenu {
 public:
  // openLink receives the link of "指定したブラウザで開く..."; whether it
  // may be opened is for the receiver to decide.
  explicit ThreadPageMenu(std::function<void(const wxString&)> openLink);

  // Takes the view's selection and the link at point (in the view's client
  // area) and enables the entries for them, before the menu pops up.
  void prepareFor(ksHtmlView& view, const wxPoint& point);

  static const long ID_COPY_SELECTION;
  static const long ID_COPY_URL;
  static const long ID_OPEN_IN_BROWSER;

 private:
  void OnCopySelection(wxCommandEvent& event);
  void OnCopyUrl(wxCommandEvent& event);
  void OnOpenInBrowser(wxCommandEvent& event);

  std::function<void(const wxString&)> openLink;
  wxString selection;
  wxString link;
};
