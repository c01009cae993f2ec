// The message view beside the toolkit's SetPage of the whole page in a plain
// HTML view of the same size, in the same run, for the sample thread of
// 1,000 messages, one of 10,000, a stranger's thread of 1,000 messages of
// 1,365 one-letter words, and the largest thread a download keeps (16 MiB):
// - opening: SetPage (not for the largest thread, which takes the HTML
//   view minutes); the view's first screen laid out and painted, from
//   the page (taken apart on the GUI thread) and from the blocks a worker
//   took apart; the longest the GUI thread was held from then until idle;
// - paging down screen by screen, each until laid out and painted;
// - one keystroke of a find, until the count and the marks on screen;
// - memory: the heap the open view holds, and the growth of the resident
//   size, for the message view and for an HTML view given the whole page;
// - restoring 100 and 1,000 remembered tabs of the 1,000-message thread,
//   until the thread in front is on screen, beside SetPage of that thread.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "config/Session.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksHtmlView.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The GUI thread's processor time in milliseconds: what the work costs,
// whatever else the machine runs meanwhile.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

TranslatedThread threadFor(int which) {
  switch (which) {
    case 2:
      return strangersThreadPage();
    case 3:
      return largestThreadPage();
    default:
      return sampleThreadPage(which == 0 ? 1 : 10);
  }
}

const wxSize viewSize(864, 568);

// The longest the GUI thread was held, on the clock and in processor time.
struct Wait {
  double ms = 0;
  double cpuMs = 0;
  void add(double ms_, double cpuMs_) {
    ms = std::max(ms, ms_);
    cpuMs = std::max(cpuMs, cpuMs_);
  }
};

// Handles the events waiting until the screen is laid out (or, whole, until
// the view has nothing left to do), and returns the longest one round took.
Wait settle(ksMessageView& view, bool whole) {
  Wait longest;
  while (whole ? view.busy() || !view.screenLaidOut() : !view.screenLaidOut()) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCpuMs();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    longest.add(msSince(start), threadCpuMs() - cpuStart);
  }
  return longest;
}

// Bytes the heap holds, as the allocator counts them.
double heapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

double residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  }
  return 0;
}

struct Memory {
  double heap;
  double resident;
};

Memory memoryNow() {
  malloc_trim(0);
  return {heapBytes(), residentBytes()};
}

// What opening the page costs in memory, while the view stays open: the
// view is made by open, its page shown until idle.
template <typename Open>
Memory memoryOf(Open open) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "memory");
  frame->SetClientSize(viewSize);
  frame->Show();
  ThreadViewProbe::processEvents();
  const Memory before = memoryNow();
  open(frame);
  const Memory after = memoryNow();
  frame->Destroy();
  ThreadViewProbe::processEvents();
  return {after.heap - before.heap, after.resident - before.resident};
}

void BM_MessageViewBesideSetPage(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const TranslatedThread thread = threadFor(which);
  const wxString word = which == 2 ? wxString("a") : wxString::FromUTF8("ワロタ");

  double setPageMs = 0, fromPageMs = 0, fromBlocksMs = 0;
  Wait longestWait;
  double pageDownAvg = 0, pageDownWorst = 0, pageDownCpuAvg = 0, pageDownCpuWorst = 0;
  double findMs = 0, findCpuMs = 0;
  Memory viewMemory{}, htmlMemory{};
  std::size_t matches = 0, rowsLaidOut = 0;
  // The fonts' caches of glyphs are filled before anything is measured:
  // they are the toolkit's, for whichever view draws first.
  memoryOf([&](wxFrame* frame) {
    auto* view = new ksMessageView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "view");
    auto* html = new ksHtmlView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "html");
    view->showPage(sampleThreadPage(1).page);
    settle(*view, true);
    for (int i = 0; i < 20; ++i) {
      view->scrollBy(viewSize.y);
      settle(*view, false);
      view->Update();
    }
    html->SetPage(thread.page.Left(64 * 1024));
    ThreadViewProbe::processEvents();
  });
  for (auto _ : state) {
    // The message view first, so that it gains nothing from memory the
    // HTML view gave back.
    viewMemory = memoryOf([&](wxFrame* frame) {
      auto* view = new ksMessageView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "view");
      ThreadViewProbe::processEvents();
      view->showBlocks(BBS::Coe::splitPage(thread.page, ksMessageView::maxRowCharacters));
      settle(*view, true);
    });
    // The HTML view takes a minute or more and gigabytes for the largest
    // thread: that one is measured without it.
    if (which != 3) {
      htmlMemory = memoryOf([&](wxFrame* frame) {
        auto* html = new ksHtmlView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "html");
        ThreadViewProbe::processEvents();
        const Clock::time_point start = Clock::now();
        html->SetPage(thread.page);
        setPageMs = msSince(start);
        ThreadViewProbe::processEvents();
      });
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "view");
    auto* view = new ksMessageView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "view");
    frame->SetClientSize(viewSize);
    frame->Show();
    ThreadViewProbe::processEvents();

    auto start = Clock::now();
    view->showPage(thread.page);
    settle(*view, false);
    view->Update();
    fromPageMs = msSince(start);

    std::vector<BBS::Coe::PageBlock> blocks =
        BBS::Coe::splitPage(thread.page, ksMessageView::maxRowCharacters);
    start = Clock::now();
    const double cpuStart = threadCpuMs();
    view->showBlocks(std::move(blocks));
    longestWait = Wait();
    longestWait.add(msSince(start), threadCpuMs() - cpuStart);
    const Wait toScreen = settle(*view, false);
    longestWait.add(toScreen.ms, toScreen.cpuMs);
    view->Update();
    fromBlocksMs = msSince(start);
    const Wait toIdle = settle(*view, true);
    longestWait.add(toIdle.ms, toIdle.cpuMs);

    // Paging down: each screen until it is laid out and painted.
    const int screens = 200;
    double sum = 0;
    double cpuSum = 0;
    pageDownWorst = 0;
    pageDownCpuWorst = 0;
    for (int i = 0; i < screens; ++i) {
      start = Clock::now();
      const double screenCpuStart = threadCpuMs();
      view->scrollBy(view->GetClientSize().y - 16);
      settle(*view, false);
      view->Update();
      const double ms = msSince(start);
      const double cpu = threadCpuMs() - screenCpuStart;
      sum += ms;
      cpuSum += cpu;
      pageDownWorst = std::max(pageDownWorst, ms);
      pageDownCpuWorst = std::max(pageDownCpuWorst, cpu);
    }
    pageDownAvg = sum / screens;
    pageDownCpuAvg = cpuSum / screens;

    settle(*view, true);
    start = Clock::now();
    const double findCpuStart = threadCpuMs();
    matches = view->findText(word);
    view->marksOnScreen();
    view->Update();
    findMs = msSince(start);
    findCpuMs = threadCpuMs() - findCpuStart;
    view->clearFind();
    rowsLaidOut = view->laidOutRows();
    frame->Destroy();
    ThreadViewProbe::processEvents();
  }
  state.counters["setPage_ms"] = setPageMs;
  state.counters["firstScreen_page_ms"] = fromPageMs;
  state.counters["firstScreen_blocks_ms"] = fromBlocksMs;
  state.counters["xSetPage_page"] = fromPageMs / setPageMs;
  state.counters["xSetPage_blocks"] = fromBlocksMs / setPageMs;
  state.counters["longestWait_ms"] = longestWait.ms;
  state.counters["longestWait_cpu_ms"] = longestWait.cpuMs;
  state.counters["pageDown_avg_ms"] = pageDownAvg;
  state.counters["pageDown_worst_ms"] = pageDownWorst;
  state.counters["pageDown_cpu_avg_ms"] = pageDownCpuAvg;
  state.counters["pageDown_cpu_worst_ms"] = pageDownCpuWorst;
  state.counters["find_ms"] = findMs;
  state.counters["find_cpu_ms"] = findCpuMs;
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["rows_laid_out"] = static_cast<double>(rowsLaidOut);
  state.counters["heap_view_MB"] = viewMemory.heap / 1e6;
  state.counters["heap_html_MB"] = htmlMemory.heap / 1e6;
  state.counters["xHtml_heap"] = viewMemory.heap / htmlMemory.heap;
  state.counters["rss_view_MB"] = viewMemory.resident / 1e6;
  state.counters["rss_html_MB"] = htmlMemory.resident / 1e6;
  state.counters["xHtml_rss"] = viewMemory.resident / htmlMemory.resident;
}
BENCHMARK(BM_MessageViewBesideSetPage)
    ->ArgName("thread")  // 0: 1,000 messages, 1: 10,000, 2: the stranger's, 3: 16 MiB
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The sample service's longest thread stored once, and copied under as many
// thread keys as there are tabs to restore: a session of that many tabs of
// one board.
struct StoredTabs {
  SampleServiceOnLoopback service;
  RecordingUiRequests ui;
  ksGuiMgr manager;
  BBS::ThreadAddress thread;
  wxString boardName;
  wxString title;

  StoredTabs() {
    const std::string boardKey = SampleServiceOnLoopback::firstBoard().key;
    boardName = wxString::FromUTF8(SampleServiceOnLoopback::firstBoard().name);
    BBS::BoardAddress board;
    for (const auto& category : manager.GetBoardList(false)) {
      for (const auto& entry : category) {
        if (entry.name == boardName) board = entry.board;
      }
    }
    std::size_t longest = 0;
    const auto threads = manager.GetThreadList(board, false);
    for (const auto& entry : threads) {
      const auto* dat = sampleSite().find("/" + boardKey + "/dat/" +
                                          std::string(entry.thread.threadKey().utf8_str()) + ".dat");
      if (dat != nullptr && dat->body.size() > longest) {
        longest = dat->body.size();
        thread = entry.thread;
        title = entry.title;
      }
    }
    manager.GetThread(thread, title, false);  // stores the dat file
  }

  Config::Session session(int tabs) const {
    Config::Session remembered;
    Config::ThreadViewBoard& boardTab = remembered.threadViewBoards.emplace_back();
    boardTab.boardName = boardName;
    boardTab.board = thread.board();
    boardTab.frontThread = 0;
    const BBS::LogFolder folder = ksGuiMgr::logFolder();
    const wxString stored = folder.datPath(thread.board().boardKey(), thread.threadKey());
    for (int i = 0; i < tabs; ++i) {
      const wxString key = wxString::Format("%d", 1600000000 + i);
      const wxString copy = folder.datPath(thread.board().boardKey(), key);
      if (!wxFileExists(copy)) {
        wxFileName::Mkdir(wxFileName(copy).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(stored, copy);
      }
      Config::ThreadTab tab;
      tab.boardName = boardName;
      tab.thread = BBS::ThreadAddress(thread.board(), key);
      tab.title = title + wxString::Format(" %d", i);
      tab.scrollMessage = 500;
      boardTab.threads.push_back(tab);
    }
    remembered.frontThreadViewBoard = 0;
    return remembered;
  }
};

void BM_RestoreRememberedTabs(benchmark::State& state) {
  static StoredTabs stored;
  const int tabs = static_cast<int>(state.range(0));
  const Config::Session session = stored.session(tabs);
  const TranslatedThread thread = sampleThreadPage(1);
  double setPageMs = 0;
  double restoreMs = 0;
  Wait longestWait;
  for (auto _ : state) {
    memoryOf([&](wxFrame* frame) {
      auto* html = new ksHtmlView(frame, wxID_ANY, wxDefaultPosition, viewSize, 0, "html");
      ThreadViewProbe::processEvents();
      const Clock::time_point start = Clock::now();
      html->SetPage(thread.page);
      setPageMs = msSince(start);
    });

    auto* window = new TVWindow(&stored.manager, nullptr);
    window->Show();
    ThreadViewProbe::processEvents();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCpuMs();
    window->restoreTabs(session);
    longestWait = Wait();
    longestWait.add(msSince(start), threadCpuMs() - cpuStart);
    // Usable: the thread in front shown at its remembered message.
    bool usable = false;
    while (!usable && msSince(start) < 60000) {
      ksMessageView* view = window->currentView();
      usable = view != nullptr && view->rowCount() > 0 && view->messageAtTop() == 500 &&
               view->screenLaidOut();

      const Clock::time_point roundStart = Clock::now();
      const double roundCpu = threadCpuMs();
      wxTheApp->Yield(true);
      wxTheApp->ProcessIdle();
      longestWait.add(msSince(roundStart), threadCpuMs() - roundCpu);
    }
    if (!usable) {
      state.SkipWithError("the thread in front did not come to its message");
      window->Destroy();
      break;
    }
    window->currentView()->Update();
    restoreMs = msSince(start);
    window->Destroy();
    ThreadViewProbe::processEvents();
  }
  state.counters["setPage_ms"] = setPageMs;
  state.counters["restore_ms"] = restoreMs;
  state.counters["xSetPage_restore"] = restoreMs / setPageMs;
  state.counters["restore_per_tab_ms"] = restoreMs / tabs;
  state.counters["longestWait_ms"] = longestWait.ms;
  state.counters["longestWait_cpu_ms"] = longestWait.cpuMs;
}
BENCHMARK(BM_RestoreRememberedTabs)
    ->ArgName("tabs")
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
