/*
 * Finds tabs by walking a notebook's pages and comparing the addresses they carry, and reads a
 * thread's title from the tab above its view. The lookups rely on the nesting of notebook, page
 * and view.
 */
#include "gui/thread_view/ksBoardTabPage.h"

#include <wx/bookctrl.h>

#include "gui/thread_view/page/ksMessageView.h"

ksBoardTabPage::ksBoardTabPage(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name) {}

int ksBoardTabPage::findBoard(const wxBookCtrlBase& boards, const BBS::BoardAddress& board) {
  for (size_t i = 0; i < boards.GetPageCount(); ++i) {
    // Pages of another type are passed over; the first match wins.
    const auto* page = dynamic_cast<const ksBoardTabPage*>(boards.GetPage(i));
    if (page != nullptr && page->board == board) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

int ksBoardTabPage::findThread(const wxBookCtrlBase& threads, const BBS::ThreadAddress& thread) {
  // A thread page holds the thread's view.
  for (size_t i = 0; i < threads.GetPageCount(); ++i) {
    for (const wxWindow* child : threads.GetPage(i)->GetChildren()) {
      const auto* view = dynamic_cast<const ksMessageView*>(child);
      if (view != nullptr && view->thread == thread) return static_cast<int>(i);
    }
  }
  return wxNOT_FOUND;
}

wxString ksBoardTabPage::titleOf(const ksMessageView& view) {
  // A view fills its thread page, a page of the thread notebook.
  const auto* threads = dynamic_cast<const wxBookCtrlBase*>(view.GetParent()->GetParent());
  if (threads == nullptr) return {};
  const int page = threads->FindPage(view.GetParent());
  // Tested before the cast, since -1 as size_t would be a huge index.
  return page == wxNOT_FOUND ? wxString() : threads->GetPageText(static_cast<size_t>(page));
}
