#include "gui/thread_view/popups/ReplyPopup.h"

#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>

#include "gui/thread_view/page/ksHtmlView.h"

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
  htmlView = new ksHtmlView(this, wxID_ANY, wxPoint(frameWidth, frameWidth), wxSize(widthLimit, 40),
                            wxHW_SCROLLBAR_AUTO, "replyPopupView");
  htmlView->SetBorders(6);
  htmlView->SetPage(page);
  // Set after the page, which starts on white paper.
  htmlView->SetBackgroundColour(paperColour);

  // Measured at the widest the popup may be, then as wide as its longest
  // line and as high as its text, within the limits.
  wxHtmlContainerCell* root = htmlView->GetInternalRepresentation();
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, htmlView);
  root->Layout(widthLimit - scrollBar);
  const int width = std::clamp(root->GetMaxTotalWidth() + scrollBar + 4, minWidth, widthLimit);
  root->Layout(width);
  const int height = std::min(root->GetHeight() + 4, std::min(maxHeight, screen.height - 16));
  htmlView->SetSize(wxSize(width, height));
  SetClientSize(htmlView->GetSize() + wxSize(2 * frameWidth, 2 * frameWidth));

  // Below and right of the pointer, or above it when there is no room below.
  wxPoint at = pointer + pointerOffset;
  const wxSize size = GetSize();
  if (at.y + size.y > screen.GetBottom()) at.y = pointer.y - pointerOffset.y / 2 - size.y;
  at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() - size.x));
  at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.GetBottom() - size.y));
  Move(at);
}
