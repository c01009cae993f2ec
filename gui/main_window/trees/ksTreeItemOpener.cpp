/*
 * Turns presses and activations of a tree into calls of open for items that opens accepts. A
 * double click arrives as a press, a double-click event and an activation: the press opens the
 * item, the double-click event sets activatedByMouse, and the activation uses up that flag instead
 * of opening again.
 */
#include "gui/main_window/trees/ksTreeItemOpener.h"

#include <wx/settings.h>
#include <wx/time.h>
#include <wx/treectrl.h>

#include <utility>

ksTreeItemOpener::ksTreeItemOpener(wxTreeCtrl& boardTree,
                                   std::function<bool(const wxTreeItemId&)> itemOpens,
                                   std::function<void(const wxTreeItemId&)> openItem)
    : tree(boardTree), opens(std::move(itemOpens)), open(std::move(openItem)) {
  tree.Bind(wxEVT_LEFT_DOWN, &ksTreeItemOpener::OnClick, this);
  tree.Bind(wxEVT_LEFT_DCLICK, &ksTreeItemOpener::OnDoubleClick, this);
  tree.Bind(wxEVT_TREE_ITEM_ACTIVATED, &ksTreeItemOpener::OnActivated, this);
}

ksTreeItemOpener::~ksTreeItemOpener() {
  tree.Unbind(wxEVT_LEFT_DOWN, &ksTreeItemOpener::OnClick, this);
  tree.Unbind(wxEVT_LEFT_DCLICK, &ksTreeItemOpener::OnDoubleClick, this);
  tree.Unbind(wxEVT_TREE_ITEM_ACTIVATED, &ksTreeItemOpener::OnActivated, this);
}

void ksTreeItemOpener::OnClick(wxMouseEvent& event) {
  // Skipped before any return, so that the tree still does its own selecting and folding.
  event.Skip();
  if (event.HasAnyModifiers()) return;
  int flags = 0;
  const wxTreeItemId item = tree.HitTest(event.GetPosition(), flags);
  // The expand button folds; the item's line opens.
  if (!item.IsOk() || (flags & wxTREE_HITTEST_ONITEMBUTTON) != 0 ||
      (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)) == 0) {
    return;
  }
  if (!opens(item)) return;
  // GTK may report the second press of a double click as a click too.
  const wxLongLong now = wxGetLocalTimeMillis();
  // With a double-click time of 500 ms, a press on the same item 200 ms after the one that opened
  // it is dropped; 600 ms after, it opens again.
  if (item == lastClicked && now - lastClickedAt < wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)) {
    return;
  }
  // Recorded before open runs, so that a press arriving while open dispatches events is already
  // measured against this one.
  lastClicked = item;
  lastClickedAt = now;
  open(item);
}

void ksTreeItemOpener::OnDoubleClick(wxMouseEvent& event) {
  event.Skip();
  activatedByMouse = true;
}

void ksTreeItemOpener::OnActivated(wxTreeEvent& event) {
  const bool byMouse = activatedByMouse;
  activatedByMouse = false;
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk() || !opens(item)) {
    event.Skip();  // a category folds or unfolds
    return;
  }
  if (!byMouse) open(item);  // the first click of a double click opened it
}
