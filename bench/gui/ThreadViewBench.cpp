// The thread view window beside the toolkit's SetPage of the whole page in a
// plain HTML view of the same size, in the same run: showing a long thread
// until the first screen is painted and until the view has nothing left to
// do;
// a reply pop-up from the hover event until it is on screen; finding a word
// and marking every match. For the sample service's thread of 1,000
// messages and for one of 10,000 (the same messages ten times over).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include <chrono>
#include <string>

#include "bbs/coe/Translator.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleThreadPage.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles events until done() holds.
template <typename Done>
void processEventsUntil(Done done) {
  while (!done()) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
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
  ksMessageView* view = threadView(*window, 0, 0);
  bool painted = false;
  view->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
    painted = true;
    event.Skip();
  });
  const size_t pageLength = thread.page.length();
  // Every row made, laid out near the screen and indexed for finding.
  auto holdsWholePage = [view] { return !view->busy(); };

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
    if (view->messageAtTop() > 1 || view->rowCount() < 1000) {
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

// The toolkit's view alone, as large as a thread view, in a frame of its
// own: the baseline.
struct PlainView {
  PlainView() : frame(new wxFrame(nullptr, wxID_ANY, "SetPage")) {
    view = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(864, 568));
    frame->SetClientSize(wxSize(864, 568));
    frame->Show();
  }
  ~PlainView() { frame->Destroy(); }
  double setPageMs(const wxString& page) {
    const auto start = Clock::now();
    view->SetPage(page);
    return msSince(start);
  }
  wxFrame* frame;
  wxHtmlWindow* view;
};

// A thread view window holding the page whole.
struct ShownPage {
  explicit ShownPage(const TranslatedThread& thread) : window(new TVWindow(&manager, nullptr)) {
    window->Show();
    window->showThread(wxString::FromUTF8("ベンチ板"), thread.page, thread.title);
    view = window->currentView();
    processEventsUntil([this] { return !view->busy(); });
    processEvents();
  }
  ~ShownPage() { window->Destroy(); }
  ksGuiMgr manager;
  TVWindow* window;
  ksMessageView* view = nullptr;
};

// The reply links of the page far back from where they stand, with the
// message each stands in, up to count of them.
std::vector<std::pair<wxString, wxString>> farReplies(const wxString& page, size_t count) {
  std::vector<std::pair<wxString, wxString>> found;
  for (size_t at = page.find("<a href=\"#"); at != wxString::npos && found.size() < count;
       at = page.find("<a href=\"#", at + 1)) {
    const size_t end = page.find('"', at + 10);
    const wxString target = page.Mid(at + 10, end - at - 10);
    const size_t start = page.rfind("<a name=\"", at);
    const wxString in = page.Mid(start + 9, page.find('"', start + 9) - start - 9);
    long from = 0;
    long to = 0;
    if (target.ToLong(&to) && in.ToLong(&from) && from - to > 100)
      found.emplace_back("#" + target, in);
  }
  return found;
}

void sendMotion(ksMessageView& view, const wxPoint& point) {
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetPosition(point);
  motion.SetEventObject(&view);
  view.GetEventHandler()->ProcessEvent(motion);
}

// From the hover event over a reply link of the 1,000-message thread until
// its pop-up is on screen and painted, each time for another link.
void BM_ReplyPopupAfterHover(benchmark::State& state) {
  const TranslatedThread thread = sampleThreadPage(1);
  PlainView plain;
  ShownPage shown(thread);
  const auto replies = farReplies(thread.page, 20);
  if (replies.size() < 2) {
    state.SkipWithError("the sample thread has too few reply links");
    return;
  }
  double setPageMs = 0;
  double popupMs = 0;
  size_t next = 0;
  for (auto _ : state) {
    setPageMs += plain.setPageMs(thread.page);
    processEvents();
    const auto& [href, in] = replies[next++ % replies.size()];
    shown.view->scrollToMessage(in);
    processEvents();
    const wxPoint link = linkPoint(*shown.view, href);
    sendMotion(*shown.view, wxPoint(1, 1));

    const auto start = Clock::now();
    sendMotion(*shown.view, link);
    ksMessageView* popup = shown.window->replyPopups().view(1);
    if (popup == nullptr) {
      state.SkipWithError("no pop-up opened");
      break;
    }
    popup->Update();
    popupMs += msSince(start);
    sendMotion(*shown.view, wxPoint(1, 1));
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    shown.window->GetEventHandler()->ProcessEvent(escape);
    processEvents();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["setPage_ms"] = setPageMs / n;
  state.counters["popup_ms"] = popupMs / n;
  state.counters["xSetPage_popup"] = popupMs / setPageMs;
}
BENCHMARK(BM_ReplyPopupAfterHover)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Finding a word in a long thread and marking every match, until the view
// has painted the first, beside SetPage of the whole page.
void BM_FindBesideSetPage(benchmark::State& state) {
  const TranslatedThread thread = sampleThreadPage(static_cast<int>(state.range(0) / 1000));
  const wxString words[] = {wxString::FromUTF8("ワロタ"), "ID:"};
  const wxString& word = words[state.range(1)];
  PlainView plain;
  ShownPage shown(thread);
  double setPageMs = 0;
  double findMs = 0;
  std::size_t matches = 0;
  for (auto _ : state) {
    setPageMs += plain.setPageMs(thread.page);
    processEvents();
    const auto start = Clock::now();
    matches = shown.view->findText(word);
    shown.view->showMatch(0);
    shown.view->Update();
    findMs += msSince(start);
    shown.view->clearFind();
    processEvents();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["setPage_ms"] = setPageMs / n;
  state.counters["find_ms"] = findMs / n;
  state.counters["xSetPage_find"] = findMs / setPageMs;
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FindBesideSetPage)
    ->ArgNames({"messages", "common"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
