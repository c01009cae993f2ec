// The thread view never holds the events up for long, however large the
// thread: a stranger's thread within the service's limits (1,000 messages
// of 1,365 one-letter words) and one as large as a download keeps (16 MiB)
// are opened as a fetch hands them over (taken apart on the worker), and a
// timer on the GUI thread sees every gap between its ticks until the view
// has nothing left to do. The bound is far above what the view needs; the
// figures themselves are the benchmarks'.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bbs/coe/PageBlocks.h"
#include "gui/support/EventPump.h"
#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/support/Ticker.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;
using Clock = std::chrono::steady_clock;

// Far above a slice of the view's work, so that a loaded machine passes.
constexpr auto longestWait = std::chrono::milliseconds(1000);

struct LongThread {
  const char* name;
  TranslatedThread (*make)();
};

class TVWindowLongThread : public testing::TestWithParam<LongThread> {};

INSTANTIATE_TEST_SUITE_P(Largest, TVWindowLongThread,
                         testing::Values(LongThread{"strangers", strangersThreadPage},
                                         LongThread{"sixteenMiB", largestThreadPage}),
                         [](const testing::TestParamInfo<LongThread>& test) {
                           return std::string(test.param.name);
                         });

TEST_P(TVWindowLongThread, NoEventWaitsLongWhileItOpens) {
  const TranslatedThread thread = GetParam().make();
  ksGuiMgr::ThreadPage page;
  page.title = thread.title;
  page.page = thread.page;
  page.blocks = std::make_shared<std::vector<BBS::Coe::PageBlock>>(
      BBS::Coe::splitPage(thread.page, BBS::Coe::viewPieceCharacters));
  ShownThreadView shown;
  TVWindow& window = *shown.window;

  Clock::time_point lastTick = Clock::now();
  Clock::duration longestGap{};
  Ticker ticks([&] {
    const Clock::time_point now = Clock::now();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  ticks.Start(5);
  lastTick = Clock::now();
  window.showThread("news", page);
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(pumpUntil([view] { return !view->busy() && view->screenLaidOut(); },
                        std::chrono::seconds(120)));
  ticks.Stop();
  longestGap = std::max(longestGap, Clock::now() - lastTick);

  EXPECT_GT(view->rowCount(), 999u);
  EXPECT_LE(view->messageAtTop(), 1);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count(),
            longestWait.count());
}

}  // namespace
