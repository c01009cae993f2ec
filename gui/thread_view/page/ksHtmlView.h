#pragma once
// The HTML view of a thread tab. A thread's messages are written by strangers,
// so the view loads nothing that a page names (images, frames, addresses,
// local paths) and never follows a link itself: a click only sends the link
// event, and the window decides what becomes of it. A long page shows its
// first screen before the rest of it is laid out. The view marks what a find
// matched, tells whoever listens which link the pointer is over, and knows
// the thread it shows.

#include <wx/html/htmlwin.h>

#include <cstdint>
#include <functional>

#include "bbs/address/ThreadAddress.h"
#include "gui/thread_view/find/FindHighlights.h"

class ksHtmlView : public wxHtmlWindow {
 public:
  ksHtmlView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
             const wxString& name);
  ~ksHtmlView() override;

  // Shows page. On screen, the first messages that fill the view are set
  // and painted at once and the whole page is set once the events waiting
  // now have been handled; a later showPage takes the place of that step.
  void showPage(const wxString& page);
  // Shows page in place of the one shown, whole at once, and scrolls to the
  // link target anchor, or, when anchor is empty or the page has none, to
  // where the reader was.
  void replacePage(const wxString& page, const wxString& anchor);
  // The page given last, whole, whether or not all of it is laid out yet.
  const wxString& page() const;

  bool SetPage(const wxString& source) override;

  // Lays the page out again in the reader's thread font as it is in effect
  // (the toolkit's face and size where the reader chose none), keeping the
  // place the reader was at.
  void useReadersFont();

  // The target of the link at a point of the view's client area; empty when
  // there is no link there.
  wxString linkAt(const wxPoint& point) const;

  // The number of the message at a point of the view's client area: the
  // last one that starts above it; 0 when the point lies above the first.
  std::size_t messageAt(const wxPoint& point) const;

  // Scrolls so that the message numbered number (or another link target
  // of the page) stands at the top; false when the page has none.
  bool scrollToMessage(const wxString& anchor);
  // The number of the message whose start stands at the top of the view;
  // 0 above the first message.
  int messageAtTop() const;

  // Marks every match of what (case and width folded) and returns how
  // many there are; an empty what clears the marks.
  std::size_t findText(const wxString& what);
  // Makes match index the current one and scrolls it into view.
  void showMatch(std::size_t index);
  std::size_t matchCount() const { return highlights.count(); }
  void clearFind();

  // Puts the selected text on the clipboard (not the X primary selection,
  // which the selecting itself fills); false when nothing is selected.
  bool copySelectionToClipboard();

  // The thread the view shows; empty when it shows none it can fetch again.
  BBS::ThreadAddress thread;
  // When the reader last had the view in front, in milliseconds since 1970
  // (UTC); 0: never.
  std::int64_t lastViewed = 0;
  // A message to bring to the top once the view comes to the front (a
  // remembered place, scrolled to again once the view has its size); 0: none.
  int messageToShow = 0;

  // Called with the link target under the pointer each time it changes
  // (empty when the pointer leaves a link), with the pointer's place in
  // screen coordinates.
  std::function<void(ksHtmlView& view, const wxString& target, const wxPoint& screenPoint)>
      onHoveredLinkChanged;
  // Called after the view took a page whole (marks are gone then).
  std::function<void(ksHtmlView& view)> onPageSet;

  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                   wxString* redirect) const override;
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;
  // The window shows link targets itself.
  void SetHTMLStatusText(const wxString& text) override;

 private:
  // The number of the last message that starts above y (page coordinates):
  // its link target at or above y, or, byText, the text after that target
  // strictly above y. 0 when the first message starts below.
  std::size_t lastMessageStartingAbove(int y, bool byText) const;
  // Sets the page of showPage call number, unless a later call came.
  void showWholePage(unsigned number);
  bool firstPartFillsView() const;
  void dropSelection();
  void hoverAt(const wxPoint& point);

  void OnMouseMotion(wxMouseEvent& event);
  void OnMouseLeave(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);

  wxString wholePage;
  bool wholePageSet = true;
  unsigned pageNumber = 0;
  FindHighlights highlights;
  wxString hoveredLink;
  // Whether the page fonts are the reader's, not the toolkit's.
  bool readersFont = false;
};
