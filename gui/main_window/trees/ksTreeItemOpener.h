#pragma once
// How a tree of the main window opens its items: a click on an item, Enter
// or a double click (once for both clicks) opens it; the arrow keys only
// move. Items that do not open (categories) keep the tree's own double-click
// behaviour of folding and unfolding.

#include <wx/event.h>
#include <wx/longlong.h>
#include <wx/treebase.h>

#include <functional>

class wxTreeCtrl;
class wxTreeEvent;

class ksTreeItemOpener : public wxEvtHandler {
 public:
  // opens tells whether an item opens; open is called for it.
  ksTreeItemOpener(wxTreeCtrl& tree, std::function<bool(const wxTreeItemId&)> opens,
                   std::function<void(const wxTreeItemId&)> open);
  ~ksTreeItemOpener() override;
  ksTreeItemOpener(const ksTreeItemOpener&) = delete;
  ksTreeItemOpener& operator=(const ksTreeItemOpener&) = delete;

 private:
  void OnClick(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnActivated(wxTreeEvent& event);

  wxTreeCtrl& tree;
  std::function<bool(const wxTreeItemId&)> opens;
  std::function<void(const wxTreeItemId&)> open;
  bool activatedByMouse = false;
  wxTreeItemId lastClicked;
  wxLongLong lastClickedAt = 0;
};
