#include "gui/thread_view/popups/ReplyPopups.h"

#include <wx/utils.h>

#include "bbs/links/ReplyLink.h"
#include "gui/thread_view/popups/ReplyPopup.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

// How often the pointer is looked at while pop-ups are open: soon enough
// after it has left for the pop-up to seem to follow it.
constexpr int pointerCheckMs = 120;

}  // namespace

ReplyPopups::ReplyPopups(wxWindow* ownerWindow, std::function<void(ksMessageView&)> viewPreparer)
    : owner(ownerWindow), prepareView(std::move(viewPreparer)) {
  pointerCheck.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { checkPointer(); });
}

ReplyPopups::~ReplyPopups() {
  pointerCheck.Stop();
  closeAll();
}

ksMessageView* ReplyPopups::view(std::size_t level) const {
  if (level == 0 || level > popups.size() || !popups[level - 1].popup) return nullptr;
  return popups[level - 1].popup->view();
}

std::size_t ReplyPopups::levelOf(const ksMessageView* view) const {
  for (std::size_t i = 0; i < popups.size(); ++i) {
    if (popups[i].popup && popups[i].popup->view() == view) return i + 1;
  }
  return 0;
}

void ReplyPopups::hover(ksMessageView& view, const wxString& target, const wxPoint& screenPoint) {
  const std::size_t level = levelOf(&view);
  if (level == 0 && pageView && pageView.get() != &view) closeAll();
  const std::vector<std::size_t> numbers = BBS::Links::replyLinkMessages(target);
  if (numbers.empty()) return;
  if (level < popups.size() && popups[level].link == target) return;
  closeAbove(level);
  if (level == 0) pageView = &view;
  if (!pageView) return;
  const wxString excerpt = pageView->messagesPage(numbers);
  if (excerpt.empty()) return;
  auto* popup = new ReplyPopup(owner, excerpt, screenPoint);  // owned by owner
  prepareView(*popup->view());
  popups.push_back({popup, target});
  popup->Show();
  if (!pointerCheck.IsRunning()) pointerCheck.Start(pointerCheckMs);
}

void ReplyPopups::closeAbove(std::size_t level) {
  while (popups.size() > level) {
    if (popups.back().popup) popups.back().popup->Destroy();
    popups.pop_back();
  }
  if (popups.empty()) {
    pointerCheck.Stop();
    pageView = nullptr;
  }
}

void ReplyPopups::closeAll() { closeAbove(0); }

void ReplyPopups::checkPointer() {
  const wxPoint pointer = wxGetMousePosition();
  // The deepest pop-up under the pointer stays, and so do those below it.
  std::size_t keep = 0;
  for (std::size_t i = popups.size(); i-- > 0;) {
    if (popups[i].popup && popups[i].popup->GetScreenRect().Contains(pointer)) {
      keep = i + 1;
      break;
    }
  }
  // The one above it stays while the pointer is still over its link.
  ksMessageView* below = keep == 0 ? pageView.get() : view(keep);
  if (keep < popups.size() && below != nullptr && below->GetScreenRect().Contains(pointer) &&
      below->linkAt(below->ScreenToClient(pointer)) == popups[keep].link) {
    ++keep;
  }
  closeAbove(keep);
}
