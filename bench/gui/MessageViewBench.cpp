// The message view beside the toolkit's SetPage of the whole page in a plain
// HTML view of the same size, in the same run: opening a thread until the
// first screen is laid out and painted; paging down screen by screen; one
// keystroke of a find until the count and the marks on screen. For the
// sample thread of 1,000 messages, one of 10,000, and a stranger's thread of
// 1,000 messages of 1,365 one-letter words.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include <algorithm>
#include <chrono>

#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TranslatedThread threadFor(int which) {
  if (which == 2) return strangersThreadPage();
  return sampleThreadPage(which == 0 ? 1 : 10);
}

const wxSize viewSize(864, 568);

void settleScreen(ksMessageView& view) {
  while (!view.screenLaidOut()) wxTheApp->Yield(true), wxTheApp->ProcessIdle();
}

void BM_MessageViewBesideSetPage(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TranslatedThread thread = threadFor(which);
  const wxString word = which == 2 ? wxString("a") : wxString::FromUTF8("ワロタ");

  auto* plainFrame = new wxFrame(nullptr, wxID_ANY, "SetPage");
  auto* plain = new wxHtmlWindow(plainFrame, wxID_ANY, wxDefaultPosition, viewSize);
  plainFrame->SetClientSize(viewSize);
  plainFrame->Show();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "view");
  auto* view = new ksMessageView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "messageView");
  frame->SetClientSize(viewSize);
  frame->Show();
  ThreadViewProbe::processEvents();

  double setPageMs = 0, firstScreenMs = 0, pageDownAvg = 0, pageDownWorst = 0, findMs = 0;
  std::size_t matches = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    plain->SetPage(thread.page);
    setPageMs = msSince(start);
    ThreadViewProbe::processEvents();

    start = Clock::now();
    view->showPage(thread.page);
    settleScreen(*view);
    view->Update();
    firstScreenMs = msSince(start);

    // Paging down: each screen until it is laid out and painted.
    const int screens = 200;
    double sum = 0;
    pageDownWorst = 0;
    for (int i = 0; i < screens; ++i) {
      start = Clock::now();
      view->scrollBy(view->GetClientSize().y - 16);
      settleScreen(*view);
      view->Update();
      const double ms = msSince(start);
      sum += ms;
      pageDownWorst = std::max(pageDownWorst, ms);
    }
    pageDownAvg = sum / screens;

    while (view->busy()) wxTheApp->Yield(true), wxTheApp->ProcessIdle();
    start = Clock::now();
    matches = view->findText(word);
    view->Update();
    findMs = msSince(start);
    view->clearFind();
  }
  state.counters["setPage_ms"] = setPageMs;
  state.counters["firstScreen_ms"] = firstScreenMs;
  state.counters["xSetPage_first"] = firstScreenMs / setPageMs;
  state.counters["pageDown_avg_ms"] = pageDownAvg;
  state.counters["pageDown_worst_ms"] = pageDownWorst;
  state.counters["find_ms"] = findMs;
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["rows_laid_out"] = static_cast<double>(view->laidOutRows());
  frame->Destroy();
  plainFrame->Destroy();
  ThreadViewProbe::processEvents();
}
BENCHMARK(BM_MessageViewBesideSetPage)
    ->ArgName("thread")  // 0: 1,000 messages, 1: 10,000, 2: the stranger's
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
