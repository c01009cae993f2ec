// A link to a thread of the service opens that thread in the thread view,
// fetched from the board's server as the board list names it, in its
// board's tab under the title its page gives; it never reaches the browser.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

class TVWindowServiceLink : public SampleServiceFixture {
 protected:
  RecordingUiRequests ui;
  ShownThreadView shown;
  TVWindow& window = *shown.window;
};

TEST_F(TVWindowServiceLink, AReadCgiLinkOpensThatThreadInTheView) {
  shown.manager.GetBoardList(false);
  const SampleService::SampleBoard& board = firstBoard();
  const std::string key = threadKeys(board.key).at(2);
  // The service's own reader, at a host of the service that is not the
  // board list's: the board list's host is asked.
  const std::string href = "http://hayabusa9." + std::string(Settings::serviceDomain) +
                           "/test/read.cgi/" + board.key + "/" + key + "/";
  window.showThread("elsewhere", threadPage({"<a href=\"" + href + "\">" + href + "</a>"}),
                    "linking");
  processEvents();
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  leftClick(*view, linkPoint(*view, wxString::FromUTF8(href)));
  processEvents();
  processEvents();

  EXPECT_TRUE(ui.openedUrls.empty());
  EXPECT_TRUE(ui.messages.empty());
  const TabTitles titles = tabTitles(window);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1].first, board.name);
  ASSERT_EQ(titles[1].second.size(), 1u);
  const SampleService::SampleDocument* dat =
      sampleSite().find("/" + board.key + "/dat/" + key + ".dat");
  ASSERT_NE(dat, nullptr);
  EXPECT_FALSE(titles[1].second[0].empty());
  ksMessageView* opened = threadView(window, 1, 0);
  ASSERT_NE(opened, nullptr);
  const std::string page = pageSource(*opened);
  EXPECT_NE(page.find(titles[1].second[0]), std::string::npos);
  EXPECT_NE(page.find("<a name=\"1\"></a>1 ："), std::string::npos);
  // The tab knows its thread: it can be fetched again.
  EXPECT_EQ(utf8(opened->thread.threadKey()), key);
  EXPECT_EQ(utf8(opened->thread.board().host()), board.host);
  EXPECT_EQ(utf8(opened->thread.board().boardKey()), board.key);
}

}  // namespace
