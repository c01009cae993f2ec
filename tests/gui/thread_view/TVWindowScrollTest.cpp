// The scroll bar of a long thread follows the page: once the whole page is
// laid out, its range covers the page, and its thumb stands at the top, the
// middle and the end as the view does.
#include <gtest/gtest.h>

#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

TEST(TVWindowScroll, ScrollRangeCoversTheWholeLongPage) {
  const TranslatedThread thread = sampleThreadPage();
  ShownThreadView shown;
  // In the first tab, and in a tab made for it while another board is in front.
  shown.window->showThread("news", thread.page, thread.title);
  shown.window->showThread("game", threadPage({"short"}), "short");
  shown.window->showThread("news", thread.page, "again");
  for (const size_t tab : {0, 1}) {
    SCOPED_TRACE(tab);
    boardNotebook(*shown.window)->SetSelection(0);
    threadNotebook(*shown.window, 0)->SetSelection(tab);
    processEvents();
    processEvents();
    ksMessageView* view = threadView(*shown.window, 0, tab);
    ASSERT_EQ(pageSource(*view), pageSource(thread.page));

    // The view scrolls by pixels; the whole page laid out, as when the
    // reader has been everywhere.
    const int unitY = 1;
    const int pageHeight = view->fitRows().y;
    const int range = view->GetScrollRange(wxVERTICAL);
    const int thumb = view->GetScrollThumb(wxVERTICAL);
    EXPECT_GE(range * unitY, pageHeight - unitY);
    EXPECT_LE(range * unitY, pageHeight + unitY);
    // The thumb is the share of the page the view shows.
    EXPECT_NEAR(thumb * unitY, view->GetClientSize().y, unitY);

    const struct {
      const char* where;
      double share;
    } places[] = {{"top", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    for (const auto& place : places) {
      SCOPED_TRACE(place.where);
      const int wanted = static_cast<int>((range - thumb) * place.share);
      wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBRELEASE, wanted, wxVERTICAL);
      drag.SetEventObject(view);
      view->GetEventHandler()->ProcessEvent(drag);
      processEvents();
      const int position = view->GetScrollPos(wxVERTICAL);
      EXPECT_NEAR(position, wanted, 1);
      EXPECT_NEAR(static_cast<double>(position) / (range - thumb), place.share, 0.01);
    }
  }
}

}  // namespace
