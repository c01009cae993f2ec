#include "gui/thread_view/ksHtmlView.h"

#include "gui/thread_view/LeadingMessages.h"

namespace {

// Characters of page source a first part starts with: some twenty usual
// messages, markup included, more than a screen shows. A part that does not
// fill the view is doubled; every character more is laid out twice.
constexpr size_t firstPartLength = 4 * 1024;

}  // namespace

ksHtmlView::ksHtmlView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {}

void ksHtmlView::showPage(const wxString& page) {
  const unsigned number = ++pageNumber;
  pendingPage.clear();
  if (IsShownOnScreen()) {
    for (size_t length = firstPartLength;; length *= 2) {
      const wxString part = leadingMessages(page, length);
      if (part.empty()) break;
      SetPage(part);
      if (firstPartFillsView()) {
        Update();
        pendingPage = page;
        CallAfter([this, number] { showWholePage(number); });
        return;
      }
    }
  }
  SetPage(page);
}

void ksHtmlView::showWholePage(unsigned number) {
  if (number != pageNumber) return;
  // The reader may have scrolled within the first part already.
  const wxPoint viewStart = GetViewStart();
  SetPage(pendingPage);
  pendingPage.clear();
  Scroll(viewStart);
}

bool ksHtmlView::firstPartFillsView() const {
  const wxHtmlContainerCell* root = GetInternalRepresentation();
  return root != nullptr && root->GetHeight() >= GetClientSize().GetHeight();
}

wxString ksHtmlView::linkAt(const wxPoint& point) const {
  const wxHtmlContainerCell* root = GetInternalRepresentation();
  if (root == nullptr) return {};
  const wxPoint at = CalcUnscrolledPosition(point);
  const wxHtmlCell* cell = root->FindCellByPos(at.x, at.y);
  if (cell == nullptr) return {};
  const wxPoint cellStart = cell->GetAbsPos();
  const wxHtmlLinkInfo* link = cell->GetLink(at.x - cellStart.x, at.y - cellStart.y);
  return link != nullptr ? link->GetHref() : wxString();
}

wxHtmlOpeningStatus ksHtmlView::OnOpeningURL(wxHtmlURLType, const wxString&, wxString*) const {
  return wxHTML_BLOCK;
}

void ksHtmlView::OnLinkClicked(const wxHtmlLinkInfo& link) {
  // The toolkit's own handler loads the target when nobody takes the event.
  wxHtmlLinkEvent event(GetId(), link);
  event.SetEventObject(this);
  HandleWindowEvent(event);
}
