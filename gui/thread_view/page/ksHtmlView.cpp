#include "gui/thread_view/page/ksHtmlView.h"

#include <algorithm>

#include "config/SettingsInEffect.h"
#include "gui/shared/ClipboardText.h"
#include "gui/thread_view/page/LeadingMessages.h"

namespace {

// Characters of page source a first part starts with: some twenty usual
// messages, markup included, more than a screen shows. A part that does not
// fill the view is doubled; every character more is laid out twice.
constexpr size_t firstPartLength = 4 * 1024;

}  // namespace

ksHtmlView::ksHtmlView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {
  Bind(wxEVT_MOTION, &ksHtmlView::OnMouseMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &ksHtmlView::OnMouseLeave, this);
  Bind(wxEVT_KEY_DOWN, &ksHtmlView::OnKeyDown, this);
  useReadersFont();
}

void ksHtmlView::useReadersFont() {
  const std::shared_ptr<const Config::Preferences> settings = Config::current();
  const Config::DisplayPreferences& display = settings->display;
  const bool chosen = !display.threadFontFace.empty() || display.threadFontSize > 0;
  // A view the reader's font never touched keeps the toolkit's own page
  // fonts as they are.
  if (!chosen && !readersFont) return;
  // The toolkit lays the page out again itself, past SetPage: what names
  // cells of the old layout goes first.
  dropSelection();
  highlights.forget();
  hoveredLink.clear();
  const wxPoint place = GetViewStart();
  if (chosen) {
    SetStandardFonts(display.threadFontSize > 0 ? display.threadFontSize : -1,
                     display.threadFontFace, wxString());
  } else {
    SetFonts(wxString(), wxString(), nullptr);
  }
  readersFont = chosen;
  Scroll(place);
}

ksHtmlView::~ksHtmlView() {
  // The cells go with the page; the marks' originals are this view's.
  highlights.forget();
}

bool ksHtmlView::SetPage(const wxString& source) {
  // The selection and the marks name cells of the page being replaced.
  dropSelection();
  highlights.forget();
  hoveredLink.clear();
  return wxHtmlWindow::SetPage(source);
}

void ksHtmlView::showPage(const wxString& page) {
  const unsigned number = ++pageNumber;
  wholePage = page;
  wholePageSet = false;
  if (IsShownOnScreen()) {
    for (size_t length = firstPartLength;; length *= 2) {
      const wxString part = leadingMessages(page, length);
      if (part.empty()) break;
      SetPage(part);
      if (firstPartFillsView()) {
        Update();
        CallAfter([this, number] { showWholePage(number); });
        return;
      }
    }
  }
  SetPage(page);
  wholePageSet = true;
  if (onPageSet) onPageSet(*this);
}

void ksHtmlView::replacePage(const wxString& page, const wxString& anchor) {
  ++pageNumber;
  const wxPoint viewStart = GetViewStart();
  wholePage = page;
  SetPage(page);
  wholePageSet = true;
  if (anchor.empty() || !scrollToMessage(anchor)) Scroll(viewStart);
  if (onPageSet) onPageSet(*this);
}

const wxString& ksHtmlView::page() const { return wholePage; }

void ksHtmlView::showWholePage(unsigned number) {
  if (number != pageNumber) return;
  // The reader may have scrolled within the first part already.
  const wxPoint viewStart = GetViewStart();
  SetPage(wholePage);
  wholePageSet = true;
  Scroll(viewStart);
  if (onPageSet) onPageSet(*this);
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

std::size_t ksHtmlView::lastMessageStartingAbove(int y, bool byText) const {
  const wxHtmlContainerCell* root = GetInternalRepresentation();
  if (root == nullptr) return 0;
  const auto startsAbove = [root, y, byText](std::size_t number) {
    const wxString name = wxString::Format("%zu", number);
    const wxHtmlCell* anchor = root->Find(wxHTML_COND_ISANCHOR, &name);
    if (anchor == nullptr) return false;
    // The anchor itself has no height and sits low in its line; the text
    // after it stands where scrolling to the anchor puts the top.
    const wxHtmlCell* cell = byText && anchor->GetNext() != nullptr ? anchor->GetNext() : anchor;
    return byText ? cell->GetAbsPos().y < y : cell->GetAbsPos().y <= y;
  };
  // Every message carries its number as its link target, in number order
  // down the page: the last one above y is found by doubling, then halving.
  if (!startsAbove(1)) return 0;
  std::size_t above = 1;
  std::size_t below = 2;
  constexpr std::size_t most = std::size_t{1} << 30;
  while (below < most && startsAbove(below)) {
    above = below;
    below *= 2;
  }
  while (below - above > 1) {
    const std::size_t middle = above + (below - above) / 2;
    (startsAbove(middle) ? above : below) = middle;
  }
  return above;
}

std::size_t ksHtmlView::messageAt(const wxPoint& point) const {
  return lastMessageStartingAbove(CalcUnscrolledPosition(point).y, false);
}

bool ksHtmlView::scrollToMessage(const wxString& anchor) {
  if (!wholePageSet) {
    // The message may lie beyond the first part.
    ++pageNumber;
    SetPage(wholePage);
    wholePageSet = true;
    if (onPageSet) onPageSet(*this);
  }
  return ScrollToAnchor(anchor);
}

int ksHtmlView::messageAtTop() const {
  int unitX = 1;
  int unitY = 1;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
  // Scrolling goes by whole steps: a message scrolled to starts within one
  // step below the top.
  return static_cast<int>(lastMessageStartingAbove(top + std::max(unitY, 1), true));
}

std::size_t ksHtmlView::findText(const wxString& what) {
  dropSelection();
  wxHtmlContainerCell* root = GetInternalRepresentation();
  std::size_t count = 0;
  if (root == nullptr || what.empty()) {
    highlights.clear();
  } else {
    count = highlights.mark(*root, what);
  }
  Refresh();
  return count;
}

void ksHtmlView::showMatch(std::size_t index) {
  const wxHtmlCell* cell = highlights.setCurrent(index);
  Refresh();
  if (cell == nullptr) return;
  int unitX = 1;
  int unitY = 1;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitY <= 0) return;
  const wxPoint at = cell->GetAbsPos();
  const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
  const int height = GetClientSize().y;
  // A match already in view stays where it is; another comes to the
  // upper third, with the lines before it for context.
  if (at.y >= top && at.y + cell->GetHeight() <= top + height) return;
  Scroll(-1, std::max(0, at.y - height / 3) / unitY);
}

void ksHtmlView::clearFind() {
  dropSelection();
  highlights.clear();
  Refresh();
}

bool ksHtmlView::copySelectionToClipboard() {
  const wxString text = SelectionToText();
  return !text.empty() && copyTextToClipboard(text);
}

void ksHtmlView::dropSelection() {
  if (m_selection == nullptr) return;
  // The toolkit owns the selection and deletes it this way itself.
  wxDELETE(m_selection);
  Refresh();
}

void ksHtmlView::hoverAt(const wxPoint& point) {
  const wxString link = linkAt(point);
  if (link == hoveredLink) return;
  hoveredLink = link;
  if (onHoveredLinkChanged) onHoveredLinkChanged(*this, link, ClientToScreen(point));
}

void ksHtmlView::OnMouseMotion(wxMouseEvent& event) {
  event.Skip();
  hoverAt(event.GetPosition());
}

void ksHtmlView::OnMouseLeave(wxMouseEvent& event) {
  event.Skip();
  if (hoveredLink.empty()) return;
  hoveredLink.clear();
  if (onHoveredLinkChanged)
    onHoveredLinkChanged(*this, wxString(), ClientToScreen(event.GetPosition()));
}

void ksHtmlView::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == 'C' && event.GetModifiers() == wxMOD_CONTROL) {
    if (copySelectionToClipboard()) return;
  }
  event.Skip();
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

void ksHtmlView::SetHTMLStatusText(const wxString&) {}
