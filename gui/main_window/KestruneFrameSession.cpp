// What the main window gives to the session remembered at quit and takes
// back at the next start: its place, its sash, the board tree's open
// categories and the board tabs.
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>

#include "config/Session.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/shared/WindowPlaceKeeper.h"

void KestruneFrame::rememberIn(Config::Session& session, bool tabs) const {
  session.mainWindow = placeKeeper->place();
  session.mainSashPosition = splitter->GetSashPosition();
  // A tree that shows only the hint has no categories to tell of.
  const wxTreeItemId root = boardTree->GetRootItem();
  if (!boardTreeHint && root.IsOk()) {
    session.expandedCategories.clear();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId category = boardTree->GetFirstChild(root, cookie); category.IsOk();
         category = boardTree->GetNextChild(root, cookie)) {
      if (boardTree->IsExpanded(category)) {
        session.expandedCategories.push_back(boardTree->GetItemText(category));
      }
    }
  }
  if (!tabs) return;
  const int selected = threadListNotebook->GetSelection();
  for (size_t i = 0; i < threadListNotebook->GetPageCount(); ++i) {
    const ksBoardPage* page = boardPage(static_cast<int>(i));
    if (page == nullptr) continue;
    if (static_cast<int>(i) == selected) {
      session.frontBoardTab = static_cast<int>(session.boardTabs.size());
    }
    session.boardTabs.push_back({page->boardName(), page->board()});
  }
}

void KestruneFrame::restorePlace(const Config::Session& session) {
  if (session.mainWindow) placeKeeper->restore(*session.mainWindow);
}

void KestruneFrame::restoreView(const Config::Session& session, bool tabs) {
  if (session.mainSashPosition) splitter->SetSashPosition(*session.mainSashPosition);
  const wxTreeItemId root = boardTree->GetRootItem();
  if (!boardTreeHint && root.IsOk() && !session.expandedCategories.empty()) {
    boardTree->Expand(root);
    const auto& open = session.expandedCategories;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId category = boardTree->GetFirstChild(root, cookie); category.IsOk();
         category = boardTree->GetNextChild(root, cookie)) {
      if (std::find(open.begin(), open.end(), boardTree->GetItemText(category)) != open.end()) {
        boardTree->Expand(category);
      }
    }
  }
  if (!tabs) return;
  // The reader may close tabs while the stored lists are read.
  wxWeakRef<ksBoardPage> front;
  for (size_t i = 0; i < session.boardTabs.size(); ++i) {
    const Config::BoardTab& tab = session.boardTabs[i];
    // Nothing is fetched at start: a board without a stored list stays closed.
    if (tab.board.empty() || !ksGuiMgr::hasStoredThreadList(tab.board)) continue;
    manager->boardNames().met(tab.board, tab.boardName);
    ShowThreadList(tab.board, true);
    if (static_cast<int>(i) == session.frontBoardTab) {
      front = boardPage(findBoardPage(tab.board));
    }
  }
  const int frontPage = front ? threadListNotebook->FindPage(front.get()) : wxNOT_FOUND;
  if (frontPage != wxNOT_FOUND) threadListNotebook->SetSelection(static_cast<size_t>(frontPage));
}
