// Selecting a board of 10,000 threads in the main window, from the selection
// to the filled list, beside the download of its thread list alone, both
// from the sample service on loopback in the same run.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <memory>

#include "bbs/tcp_ip/Connect2ch.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "support/RecordingUiRequests.h"

namespace {

constexpr int threadCount = 10000;

// The first board's thread list replaced by one of 10,000 threads, and the
// board list stored.
struct LargeBoard {
  SampleServiceOnLoopback service;
  RecordingUiRequests ui;
  SampleService::SampleBoard board = SampleServiceOnLoopback::firstBoard();

  LargeBoard() {
    std::string subject;
    for (int i = 0; i < threadCount; ++i) {
      subject += std::to_string(1700000000 + i) + ".dat<>ベンチマーク用のスレッド その" +
                 std::to_string(i) + " (" + std::to_string(i % 1000 + 1) + ")\n";
    }
    service.service->replace("/" + board.key + "/subject.txt",
                             std::make_shared<SampleService::SampleDocument>(
                                 SampleService::makeSampleDocument(
                                     "text/plain; charset=Shift_JIS", subject, 1714521600)));
    ksGuiMgr().GetBoardList(false);  // stores 2ch.brd
  }
};

void BM_ThreadListDownloadAlone(benchmark::State& state) {
  LargeBoard large;
  const BBS::RequestInfo request{wxString::FromUTF8(large.board.host),
                                 wxString::FromUTF8(large.board.key), ""};
  for (auto _ : state) {
    BBS::TCP_IP::Connect2ch connection(request);
    benchmark::DoNotOptimize(connection.downloadThreadList());
  }
}
BENCHMARK(BM_ThreadListDownloadAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The thread-list job of the GUI manager: download, reading and ids.
void BM_ThreadListJob(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  const std::uint32_t boardId = manager.GetBoardList(true).at(0).at(1).boardId;
  for (auto _ : state) benchmark::DoNotOptimize(manager.GetThreadList(boardId, false));
}
BENCHMARK(BM_ThreadListJob)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SelectBoardUntilListFilled(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.OpenMainWindow(nullptr, -1);
  KestruneFrame* frame = manager.mainWindow;
  auto* tree = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("ID_TREECTRL1", frame));
  auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK3", frame));
  wxTreeItemId boardItem;
  wxTreeItemIdValue categoryCookie, boardCookie;
  const wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), categoryCookie);
  boardItem = tree->GetFirstChild(category, boardCookie);
  long rows = 0;
  for (auto _ : state) {
    tree->Unselect();
    tree->SelectItem(boardItem);  // fetches and fills a new tab
    auto* list = dynamic_cast<wxListCtrl*>(
        wxWindow::FindWindowByName("listCtrl", tabs->GetPage(tabs->GetPageCount() - 1)));
    list->Update();  // its first rows painted
    rows = list->GetItemCount();
    state.PauseTiming();
    // Only the newest tab matters; the older ones would only add memory. The
    // first page is the window's own placeholder and stays.
    if (tabs->GetPageCount() > 2) tabs->DeletePage(1);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  frame->Close(true);
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SelectBoardUntilListFilled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
