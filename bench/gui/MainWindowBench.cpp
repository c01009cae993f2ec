// Selecting a board of 10,000 threads of which 1,000 were read, from the
// selection until the list is filled and painted with every column and mark,
// beside today's selection as it was before the list had them (the thread
// list job without the thread-state record, a list of titles and counts),
// both from the sample service on loopback in the same run; and sorting and
// one keystroke of filtering of those 10,000 rows.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <chrono>
#include <memory>

#include "bbs/LogFolder.h"
#include "bbs/Mgr2ch.h"
#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "bbs/tcp_ip/ResponseInfo.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/trees/ksTreeItemData.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "sqlite/SQLMgr.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/ThreadStateTable.h"
#include "support/RecordingUiRequests.h"

namespace {

constexpr int threadCount = 10000;
constexpr int readEvery = 10;  // 1,000 threads read

std::string threadKey(int i) { return std::to_string(1700000000 + i); }

// The first board's thread list replaced by one of 10,000 threads, the board
// list stored, and every tenth thread read, a third of those with messages
// the list shows as new.
struct LargeBoard {
  SampleServiceOnLoopback service;
  RecordingUiRequests ui;
  SampleService::SampleBoard board = SampleServiceOnLoopback::firstBoard();

  LargeBoard() {
    std::string subject;
    for (int i = 0; i < threadCount; ++i) {
      subject += threadKey(i) + ".dat<>ベンチマーク用のスレッド その" + std::to_string(i) + " (" +
                 std::to_string(i % 1000 + 1) + ")\n";
    }
    service.service->replace(
        "/" + board.key + "/subject.txt",
        std::make_shared<SampleService::SampleDocument>(SampleService::makeSampleDocument(
            "text/plain; charset=Shift_JIS", subject, 1714521600)));
    ksGuiMgr().GetBoardList(false);  // stores 2ch.brd
    const wxString boardKey = wxString::FromUTF8(board.key);
    wxFileName::Mkdir(BBS::LogFolder().boardFolder(boardKey), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    SQLite::SQLiteConnection index;
    index.open(BBS::LogFolder().indexPath(boardKey).utf8_str());
    SQLite::ThreadStateTable states(index);
    states.create();
    index.createStatement("BEGIN;")->executeUpdate();
    for (int i = 0; i < threadCount; i += readEvery) {
      const int listed = i % 1000 + 1;
      states.recordRead(threadKey(i), i % 3 == 0 ? listed - 2 : listed, 1714600000, 1714600000,
                        "2024/05/01(水) 12:00:00.00");
    }
    index.createStatement("COMMIT;")->executeUpdate();
  }
};

// The board manager's thread list as it was before the thread-state record:
// the board's name, the download, the download index's row, the list read.
class ListAsBeforeMgr : public BBS::Mgr2ch {
 public:
  std::vector<BBS::ListMaker::ThreadInfo> getThreadList(const BBS::RequestInfo& request,
                                                        bool localOnly) override {
    if (!localOnly) {
      const wxString name =
          BBS::ListMaker::BoardListMaker().findBoardName("2ch.brd", request.boardKey);
      const BBS::TCP_IP::ResponseInfo response =
          BBS::TCP_IP::Connect2ch(request).downloadThreadList();
      if (response.status == 200) {
        SQLite::SQLMgr index;
        index.getConnection().open(BBS::LogFolder().indexPath(request.boardKey).utf8_str());
        index.createThreadListTable();
        index.insertThreadList(name, request.hostKey, request.boardKey, response.lastMod,
                               response.eTag, "0");
      }
    }
    return BBS::ListMaker::ThreadListMaker().readList(
        BBS::LogFolder().subjectPath(request.boardKey));
  }
};

// The list as it was: titles and counts, asked for the rows it shows.
class ListAsBefore : public wxListCtrl {
 public:
  explicit ListAsBefore(wxWindow* parent)
      : wxListCtrl(parent, wxID_ANY, wxPoint(8, 8), wxSize(592, 536), wxLC_REPORT | wxLC_VIRTUAL) {
    for (int c = 0; c < 7; ++c) AppendColumn(wxString::Format("%d", c));
    SetColumnWidth(0, 300);
  }
  void setThreads(std::vector<ksGuiMgr::ThreadEntry> entries) {
    threads = std::move(entries);
    SetItemCount(static_cast<long>(threads.size()));
    Refresh();
  }

 protected:
  wxString OnGetItemText(long item, long column) const override {
    if (column == 0) return threads[static_cast<size_t>(item)].title;
    if (column == 1) return threads[static_cast<size_t>(item)].count;
    return wxString();
  }

 private:
  std::vector<ksGuiMgr::ThreadEntry> threads;
};

BBS::BoardAddress firstBoardAddress(KestruneFrame* frame) {
  auto* tree = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("ID_TREECTRL1", frame));
  wxTreeItemIdValue categoryCookie, boardCookie;
  const wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), categoryCookie);
  const wxTreeItemId board = tree->GetFirstChild(category, boardCookie);
  return static_cast<ksTreeItemData*>(tree->GetItemData(board))->board;
}

ksThreadListCtrl* shownList(KestruneFrame* frame) {
  auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK3", frame));
  return dynamic_cast<ksThreadListCtrl*>(
      wxWindow::FindWindowByName("listCtrl", tabs->GetCurrentPage()));
}

// Today's selection as it was: the job, a new tab with a list of titles and
// counts, its first rows painted.
void BM_SelectBoardAsBefore(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.makeBoardManager = [](BBS::BbsMgrSettings) {
    return std::make_unique<ListAsBeforeMgr>();
  };
  const BBS::BoardAddress board = manager.GetBoardList(true).at(0).at(1).board;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "before", wxDefaultPosition, wxSize(900, 673));
  auto* tabs = new wxNotebook(frame, wxID_ANY, wxPoint(272, 48), wxSize(616, 576));
  tabs->AddPage(new wxPanel(tabs), "placeholder");
  frame->Show();
  long rows = 0;
  for (auto _ : state) {
    auto entries = manager.GetThreadList(board, false);
    auto* page = new wxPanel(tabs, wxNewId());
    tabs->AddPage(page, "board", true);
    auto* list = new ListAsBefore(page);
    list->setThreads(std::move(entries));
    list->Update();  // its first rows painted
    rows = list->GetItemCount();
    state.PauseTiming();
    tabs->DeletePage(1);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  frame->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SelectBoardAsBefore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The selection now: a click's work on a board already shown (fetched again
// into its tab) with every column, mark and the record's counts.
void BM_SelectBoardUntilListFilled(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.OpenMainWindow(nullptr, -1);
  KestruneFrame* frame = manager.mainWindow;
  const BBS::BoardAddress board = firstBoardAddress(frame);
  long rows = 0, bold = 0;
  double showMs = 0, paintMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame->ShowThreadList(board);
    auto t1 = std::chrono::steady_clock::now();
    ksThreadListCtrl* list = shownList(frame);
    list->Update();  // its first rows painted
    auto t2 = std::chrono::steady_clock::now();
    showMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    rows = list->GetItemCount();
  }
  state.counters["show"] = showMs / state.iterations();
  state.counters["paint"] = paintMs / state.iterations();
  ksThreadListCtrl* list = shownList(frame);
  for (long row = 0; row < list->GetItemCount(); ++row) bold += list->isBold(row) ? 1 : 0;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["bold"] = static_cast<double>(bold);
  frame->Close(true);
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SelectBoardUntilListFilled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The selection of a board shown for the first time: a new tab.
void BM_SelectNewBoardUntilListFilled(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.OpenMainWindow(nullptr, -1);
  KestruneFrame* frame = manager.mainWindow;
  const BBS::BoardAddress board = firstBoardAddress(frame);
  for (auto _ : state) {
    frame->ShowThreadList(board);
    shownList(frame)->Update();
    state.PauseTiming();
    frame->CloseBoardTab(0);
    state.ResumeTiming();
  }
  frame->Close(true);
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SelectNewBoardUntilListFilled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A click on a header: the 10,000 rows sorted by another column (turn by
// turn each column, each way) and painted.
void BM_SortTenThousandRows(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.OpenMainWindow(nullptr, -1);
  KestruneFrame* frame = manager.mainWindow;
  frame->ShowThreadList(firstBoardAddress(frame));
  ksThreadListCtrl* list = shownList(frame);
  int click = 0;
  for (auto _ : state) {
    list->sortByColumn(click++ / 2 % 7);
    list->Update();
  }
  frame->Close(true);
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SortTenThousandRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One keystroke in the filter: the 10,000 titles narrowed and painted.
void BM_FilterKeystroke(benchmark::State& state) {
  LargeBoard large;
  ksGuiMgr manager;
  manager.OpenMainWindow(nullptr, -1);
  KestruneFrame* frame = manager.mainWindow;
  frame->ShowThreadList(firstBoardAddress(frame));
  ksThreadListCtrl* list = shownList(frame);
  list->sortByColumn(1);
  const wxString typed[] = {wxString::FromUTF8("その1"), wxString::FromUTF8("その12")};
  list->setFilter(typed[1]);
  int key = 0;
  for (auto _ : state) {
    list->setFilter(typed[key++ % 2]);
    list->Update();
  }
  state.counters["shown"] = static_cast<double>(list->GetItemCount());
  frame->Close(true);
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
