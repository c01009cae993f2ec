/*
 * Stands in for a word cell without disturbing the layout: the constructor copies the original's
 * geometry, and Draw() paints the marked backgrounds before the base class draws the text over
 * them. Parent and next cell are left for FindHighlights to link.
 */
#include "gui/thread_view/find/HighlightedWordCell.h"

#include <wx/dc.h>

namespace {

const wxColour matchColour(255, 235, 90);
const wxColour currentMatchColour(255, 150, 50);

}  // namespace

HighlightedWordCell::HighlightedWordCell(const wxHtmlWordCell& original, const wxString& word,
                                         const wxDC& dc)
    : wxHtmlWordCell(word, dc), linebreakAllowed(original.IsLinebreakAllowed()) {
  // Replaces what the base constructor measured with dc, whose font need not be the page's; other
  // sizes would no longer fit the finished layout.
  m_Width = original.GetWidth();
  m_Height = original.GetHeight();
  m_Descent = original.GetDescent();
  m_PosX = original.GetPosX();
  m_PosY = original.GetPosY();
  m_ScriptMode = original.GetScriptMode();
  m_ScriptBaseline = original.GetScriptBaseline();
  if (const wxHtmlLinkInfo* link = original.GetLink()) SetLink(*link);
}

void HighlightedWordCell::Draw(wxDC& dc, int x, int y, int viewY1, int viewY2,
                               wxHtmlRenderingInfo& info) {
  // The font in the device context is the one the page set for this word,
  // so the marked parts are measured as they are drawn.
  const wxBrush brush = dc.GetBrush();
  const wxPen pen = dc.GetPen();
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (const Mark& mark : markList) {
    wxCoord before = 0;
    wxCoord width = 0;
    wxCoord height = 0;
    // For a mark from 2 to 4 in "abcdef", before is the width of "ab" and width that of "cd".
    if (mark.start > 0) dc.GetTextExtent(m_Word.Left(mark.start), &before, &height);
    dc.GetTextExtent(m_Word.Mid(mark.start, mark.end - mark.start), &width, &height);
    dc.SetBrush(wxBrush(mark.current ? currentMatchColour : matchColour));
    dc.DrawRectangle(x + m_PosX + before, y + m_PosY, width, m_Height);
  }
  // Later cells are drawn with the same device context, so its brush and pen are put back.
  dc.SetBrush(brush);
  dc.SetPen(pen);
  wxHtmlWordCell::Draw(dc, x, y, viewY1, viewY2, info);
}
