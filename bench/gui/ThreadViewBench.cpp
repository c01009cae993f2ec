// Showing a long thread in the thread view window beside the toolkit's
// SetPage of the whole page in a plain HTML view of the same size, in the
// same run: until the first screen is painted and until the whole page is
// laid out. For the sample service's thread of 1,000 messages and for one
// of 10,000 (the same messages ten times over).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/frame.h>

#include <chrono>
#include <string>

#include "bbs/coe/Translator.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ksHtmlView.h"
#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"

namespace {

using namespace ThreadViewProbe;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles events until done() holds.
template <typename Done>
void processEventsUntil(Done done) {
  while (!done()) wxTheApp->Yield(true);
}

void BM_ShowThreadBesideSetPage(benchmark::State& state) {
  const TranslatedThread thread = sampleThreadPage(static_cast<int>(state.range(0) / 1000));
  const wxString board = wxString::FromUTF8("ベンチ板");

  // The baseline: the toolkit's view alone, as large as a thread view.
  auto* plainFrame = new wxFrame(nullptr, wxID_ANY, "SetPage");
  auto* plainView = new wxHtmlWindow(plainFrame, wxID_ANY, wxDefaultPosition, wxSize(864, 568));
  plainFrame->SetClientSize(wxSize(864, 568));
  plainFrame->Show();

  ksGuiMgr manager;
  auto* window = new TVWindow(&manager, nullptr);
  window->Show();
  window->showThread(board, threadPage({"first"}), thread.title);
  processEvents();
  ksHtmlView* view = threadView(*window, 0, 0);
  bool painted = false;
  view->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
    painted = true;
    event.Skip();
  });
  const size_t pageLength = thread.page.length();
  auto holdsWholePage = [view, pageLength] {
    return view->GetParser()->GetSource()->length() == pageLength;
  };

  double setPageMs = 0, firstScreenMs = 0, wholeMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    plainView->SetPage(thread.page);
    setPageMs += msSince(start);
    processEvents();

    painted = false;
    start = Clock::now();
    window->showThread(board, thread.page, thread.title);
    processEventsUntil([&painted] { return painted; });
    firstScreenMs += msSince(start);
    processEventsUntil(holdsWholePage);
    wholeMs += msSince(start);
    if (view->GetParser()->GetSource()->compare(thread.page) != 0) {
      state.SkipWithError("the view does not hold the page");
    }
    processEvents();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["setPage_ms"] = setPageMs / n;
  state.counters["firstScreen_ms"] = firstScreenMs / n;
  state.counters["whole_ms"] = wholeMs / n;
  state.counters["xSetPage_first"] = firstScreenMs / setPageMs;
  state.counters["xSetPage_whole"] = wholeMs / setPageMs;
  state.counters["page_chars"] = static_cast<double>(pageLength);
  state.counters["page_kB_utf8"] = thread.page.utf8_str().length() / 1024.0;

  window->Destroy();
  plainFrame->Destroy();
  processEvents();
}
// Each iteration takes its turn at both, so a drift in the machine's speed
// (it is shared with builds) falls on both alike.
BENCHMARK(BM_ShowThreadBesideSetPage)
    ->ArgName("messages")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace
