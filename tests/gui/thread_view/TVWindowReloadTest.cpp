// Fetching the thread in front again (F5, the tool, the menu), against the
// sample service: the messages that arrived meanwhile are marked and counted
// in the status bar; the view keeps the reader's place, or goes to the first
// new message when jumps are wanted; a service that refuses leaves the
// stored copy, and the status bar says so and when it was fetched.
#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <utility>

#include "config/SettingsInEffect.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

int messageTop(ksMessageView& view, const wxString& name) {
  return static_cast<int>(view.topOf(name));
}

int viewTop(ksMessageView& view) { return static_cast<int>(view.scrollPosition()); }

// The reader's place: the message at the top and how far into it the view
// stands. Heights of messages not laid out yet are estimates, so the place
// is kept as a message, not as pixels from the top.
std::pair<int, std::int64_t> place(ksMessageView& view) {
  const int top = view.messageAtTop();
  return {top, view.scrollPosition() - view.topOf(wxString::Format("%d", top))};
}

class TVWindowReload : public SampleServiceFixture {
 protected:
  void SetUp() override {
    // The longest thread of the first board, read as from its list's row.
    const auto categories = manager.GetBoardList(false);
    const BBS::BoardAddress board = categories.at(0).at(1).board;
    boardName = categories[0][1].name;
    long most = 0;
    for (const ksGuiMgr::ThreadEntry& entry : manager.GetThreadList(board, false)) {
      long count = 0;
      if (entry.count.ToLong(&count) && count > most) {
        most = count;
        thread = entry.thread;
        title = entry.title;
      }
    }
    datPath = "/" + utf8(board.boardKey()) + "/dat/" + utf8(thread.threadKey()) + ".dat";
    window.Raise();
    window.showThread(boardName, manager.GetThread(thread, title));
    processEvents();
    processEvents();
    view = window.currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->scrollToMessage("500"));
    processEvents();
  }

  void addMessages(const std::vector<std::string>& bodies) {
    const SampleService::SampleDocument* now = sampleSite().find(datPath);
    auto grown = std::make_shared<SampleService::SampleDocument>(
        SampleService::withMessagesAppended(latest ? *latest : *now, bodies, 1800000000 + ++edits));
    latest = grown;
    service->replace(datPath, grown);
  }

  std::string status() { return utf8(window.GetStatusBar()->GetStatusText()); }

  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
  ksMessageView* view = nullptr;
  wxString boardName;
  wxString title;
  BBS::ThreadAddress thread;
  std::string datPath;
  std::shared_ptr<const SampleService::SampleDocument> latest;
  int edits = 0;
};

TEST_F(TVWindowReload, F5MarksTheNewMessagesAndKeepsThePlace) {
  const auto before = place(*view);
  ASSERT_GT(before.first, 0);
  addMessages({"新着その一", "新着その二", "新着その三"});
  view->SetFocus();
  wxUIActionSimulator keys;
  keys.Char(WXK_F5);
  processEvents();
  processEvents();

  ASSERT_EQ(window.currentView(), view);
  const std::string page = pageSource(*view);
  const size_t marker = page.find("ここから新着");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_LT(marker, page.find("新着その一"));
  EXPECT_NE(page.find("新着その三"), std::string::npos);
  EXPECT_NE(status().find("新着レス 3 件"), std::string::npos) << status();
  EXPECT_EQ(place(*view), before);
  EXPECT_TRUE(ui.messages.empty());

  // Nothing new: the status bar says so and the page stays in place.
  wxCommandEvent menu(wxEVT_MENU, TVWindow::ID_MENU_RELOAD);
  window.GetEventHandler()->ProcessEvent(menu);
  processEvents();
  EXPECT_NE(status().find("新着レスはありません"), std::string::npos) << status();
  EXPECT_EQ(place(*view), before);
}

TEST_F(TVWindowReload, WithJumpsWantedTheToolGoesToTheFirstNewMessage) {
  // "新着ジャンプをしない" unticked.
  const auto before = Config::current();
  Config::Preferences jumping = *before;
  jumping.system.noNewMessageJump = false;
  Config::apply(jumping);
  addMessages({"ジャンプ先の新着"});
  wxToolBar* tools = window.GetToolBar();
  wxCommandEvent click(wxEVT_TOOL, TVWindow::ID_RELOAD_TOOL);
  click.SetEventObject(tools);
  tools->GetEventHandler()->ProcessEvent(click);
  processEvents();
  Config::apply(*before);
  const int marker = messageTop(*view, "new");
  ASSERT_GT(marker, 0);
  // As near the top as the end of the page lets it be.
  EXPECT_LE(viewTop(*view), marker);
  EXPECT_LT(marker, viewTop(*view) + view->GetClientSize().y);
  EXPECT_NE(status().find("新着レス 1 件"), std::string::npos) << status();
}

TEST_F(TVWindowReload, ARefusingServiceLeavesTheStoredCopyAndSaysSo) {
  const std::string page = pageSource(*view);
  const auto before = place(*view);
  service.reset();
  wxCommandEvent menu(wxEVT_MENU, TVWindow::ID_MENU_RELOAD);
  window.GetEventHandler()->ProcessEvent(menu);
  processEvents();
  // The box still tells the reader the download failed.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "えらー");
  EXPECT_NE(status().find("保存してあるログ"), std::string::npos) << status();
  const std::string year = std::to_string(wxDateTime::Now().GetYear()) + "/";
  EXPECT_NE(status().find(year), std::string::npos) << status();
  EXPECT_EQ(pageSource(*view), page);
  EXPECT_EQ(place(*view), before);
}

TEST_F(TVWindowReload, ATabWithoutAThreadIdHasNothingToFetch) {
  window.showThread("other", threadPage({"made here"}), "no id");
  processEvents();
  wxCommandEvent menu(wxEVT_MENU, TVWindow::ID_MENU_RELOAD);
  window.GetEventHandler()->ProcessEvent(menu);
  processEvents();
  EXPECT_NE(status().find("再読み込みできるスレッドがありません"), std::string::npos);
  EXPECT_EQ(pageSource(*window.currentView()), pageSource(threadPage({"made here"})));
}

}  // namespace
