#include "gui/thread_view/popups/ReplyPopup.h"

#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>

#include "gui/thread_view/page/ksMessageView.h"

namespace {

constexpr int maxWidth = 640;
constexpr int maxHeight = 360;
constexpr int minWidth = 160;
// Between the pointer and the popup, so that the link stays visible.
const wxPoint pointerOffset(12, 18);
// A frame line around the messages and a paper of their own, so that the
// pop-up stands apart from the page under it.
constexpr int frameWidth = 1;
const wxColour frameColour(120, 120, 120);
const wxColour paperColour(255, 255, 238);

}  // namespace

ReplyPopup::ReplyPopup(wxWindow* parent, const wxString& page, const wxPoint& pointer)
    : wxPopupWindow(parent, wxBORDER_NONE) {
  SetBackgroundColour(frameColour);
  const wxRect screen = wxDisplay(wxDisplay::GetFromPoint(pointer) == wxNOT_FOUND
                                      ? 0u
                                      : static_cast<unsigned>(wxDisplay::GetFromPoint(pointer)))
                            .GetClientArea();
  const int widthLimit = std::max(minWidth, std::min(maxWidth, screen.width - 16));
  shownView = new ksMessageView(this, wxID_ANY, wxPoint(frameWidth, frameWidth), wxSize(widthLimit, 40),
                           0, "replyPopupView");
  shownView->SetBorders(6);
  shownView->SetBackgroundColour(paperColour);
  shownView->showPage(page);

  // Laid out at the widest the popup may be, then as wide as its longest
  // line and as high as its text, within the limits.
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, shownView);
  shownView->SetSize(wxSize(widthLimit - scrollBar, 40));
  const wxSize text = shownView->fitRows();
  const int width = std::clamp(text.x + scrollBar + 4, minWidth, widthLimit);
  shownView->SetSize(wxSize(width, 40));
  const int height = std::min(shownView->fitRows().y + 4, std::min(maxHeight, screen.height - 16));
  shownView->SetSize(wxSize(width, height));
  SetClientSize(shownView->GetSize() + wxSize(2 * frameWidth, 2 * frameWidth));

  // Below and right of the pointer, or above it when there is no room below.
  wxPoint at = pointer + pointerOffset;
  const wxSize size = GetSize();
  if (at.y + size.y > screen.GetBottom()) at.y = pointer.y - pointerOffset.y / 2 - size.y;
  at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() - size.x));
  at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.GetBottom() - size.y));
  Move(at);
}
