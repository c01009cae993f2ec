/*
 * Keeps one menu that is aimed at a new row before each showing. prepareFor stores the page and
 * row and sets the entries to suit; the handlers then work from that stored pair. They look the
 * thread up again when an entry is chosen, so what they act on is the thread the row holds at that
 * moment. The page is held weakly, and once it is destroyed the handlers do nothing.
 */
#include "gui/main_window/thread_list/ksThreadRowMenu.h"

#include <utility>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/links/LinkPolicy.h"
#include "bbs/marks/Favourites.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/manager/ksGuiMgr.h"

const long ksThreadRowMenu::ID_OPEN = wxNewId();
const long ksThreadRowMenu::ID_REFETCH = wxNewId();
const long ksThreadRowMenu::ID_FAVOURITE = wxNewId();
const long ksThreadRowMenu::ID_BROWSER = wxNewId();

ksThreadRowMenu::ksThreadRowMenu(ksGuiMgr& guiManager,
                                 std::function<void(ksBoardPage&, long row)> rowOpener)
    : manager(guiManager), openRow(std::move(rowOpener)) {
  Append(ID_OPEN, tr("開く"));
  Append(ID_REFETCH, tr("再取得"));
  Append(ID_FAVOURITE, tr("お気に入りに追加"));
  Append(ID_BROWSER, tr("ブラウザで開く"));
  Bind(wxEVT_MENU, &ksThreadRowMenu::OnOpen, this, ID_OPEN);
  Bind(wxEVT_MENU, &ksThreadRowMenu::OnOpen, this, ID_REFETCH);
  Bind(wxEVT_MENU, &ksThreadRowMenu::OnFavourite, this, ID_FAVOURITE);
  Bind(wxEVT_MENU, &ksThreadRowMenu::OnBrowser, this, ID_BROWSER);
}

// A row outside the list gives a default mark instead of an error, so callers test its thread key
// before they use it.
BBS::Marks::ThreadMark ksThreadRowMenu::threadMarkOf(const ksBoardPage& page, long row) {
  const ksGuiMgr::ThreadEntry* thread = page.list().threadAt(row);
  if (thread == nullptr) return {};
  wxString title = thread->title;
  return {thread->thread, page.boardName(), title.Strip(wxString::both), 0};
}

void ksThreadRowMenu::prepareFor(ksBoardPage& shown, long shownRow) {
  page = &shown;
  row = shownRow;
  const BBS::Marks::ThreadMark thread = threadMarkOf(shown, shownRow);
  const bool known = !thread.thread.threadKey().empty();
  // Opening needs just a thread in the row, while the two entries below also need its key.
  for (const long id : {ID_OPEN, ID_REFETCH}) Enable(id, shown.list().threadAt(row) != nullptr);
  Enable(ID_FAVOURITE, known);
  Enable(ID_BROWSER, known);
  SetLabel(ID_FAVOURITE, known && manager.favourites().contains(thread) ? tr("お気に入りから削除")
                                                                        : tr("お気に入りに追加"));
}

// Serves both the open and the fetch-again entries; openRow is not told which was chosen.
void ksThreadRowMenu::OnOpen(wxCommandEvent&) {
  if (page && openRow) openRow(*page, row);
}

void ksThreadRowMenu::OnFavourite(wxCommandEvent&) {
  if (!page) return;
  const BBS::Marks::ThreadMark thread = threadMarkOf(*page, row);
  if (thread.thread.threadKey().empty()) return;
  BBS::Marks::Favourites& favourites = manager.favourites();
  // Toggles by result, not by the label shown: a mark that was there is removed and the add is
  // skipped; when remove finds none, the mark is added.
  if (!favourites.remove(thread)) favourites.add(thread);
}

void ksThreadRowMenu::OnBrowser(wxCommandEvent&) {
  if (!page) return;
  const BBS::Marks::ThreadMark thread = threadMarkOf(*page, row);
  if (thread.thread.threadKey().empty()) return;
  // The host and keys come from the service's lists: the address leaves the
  // program only in the form any link of a page must have.
  const wxString address = thread.thread.readCgiUrl();
  // An address the policy turns down is dropped without a message.
  if (BBS::Links::isBrowsableAddress(address)) uiRequests().openInBrowser(address);
}
