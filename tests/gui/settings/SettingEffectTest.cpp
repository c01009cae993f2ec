// What the settings window's settings do once applied, against the sample
// service: the time-out bounds a service that never answers, a board of the
// reader's own shows in the main window's "ユーザー定義" tree and reads like the
// service's, the filters hide messages in the page and in reply pop-ups, and
// the thread font is taken by the open pages at once.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/fontpicker.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <stdexcept>

#include "bbs/Mgr2ch.h"
#include "config/SettingsInEffect.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/settings/Setting.h"
#include "gui/support/EventPump.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/SettingsProbe.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace std::chrono_literals;
using ThreadViewProbe::pageSource;
using ThreadViewProbe::processEvents;

// Works the settings window through its named controls, applies the result, and then checks what
// the manager, the main window and the open thread pages do with it. The tests go through
// applyInSettings, which opens a window, lets the test fill it in, presses the apply button and
// reports whether the window closed. Preferences are shared by the whole program, so the fixtures
// hold a SettingsKeptAside, built before the test body changes anything.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// Handles the click synchronously: the button's handler has finished when this returns, so steps
// can follow each other without pumping events.
void press(wxWindow& frame, const char* name) {
  auto& button = named<wxButton>(frame, name);
  wxCommandEvent event(wxEVT_BUTTON, button.GetId());
  event.SetEventObject(&button);
  button.GetEventHandler()->ProcessEvent(event);
}

void type(wxWindow& frame, const char* entry, const std::string& text) {
  named<wxTextCtrl>(frame, entry).SetValue(wxString::FromUTF8(text.c_str()));
}

void setSpin(wxWindow& frame, const char* name, int value) {
  auto& spin = named<wxSpinCtrl>(frame, name);
  spin.SetValue(value);
  // wxSpinCtrl::SetValue sends no event of its own, so the window's handlers hear of the new value
  // only through this one.
  wxCommandEvent event(wxEVT_SPINCTRL, spin.GetId());
  event.SetEventObject(&spin);
  event.SetInt(value);
  spin.GetEventHandler()->ProcessEvent(event);
}

// Opens a settings window that applies through manager, lets edit fill it
// in, and presses "設定を反映(&S)"; true when the window closed.
template <typename Edit>
bool applyInSettings(ksGuiMgr& manager, Edit edit) {
  auto* window = new Setting(manager, nullptr);
  // Turns null when the window is destroyed, so the check below never touches a dangling pointer.
  const wxWeakRef<Setting> open(window);
  window->Show();
  edit(*window);
  press(*window, "ID_BUTTON21");
  // wxWidgets puts off deleting a closed top-level window until pending events are handled, so the
  // weak reference is read only after this.
  MainWindowDriver::settle();
  if (!open) return true;
  // Still open means the settings were not accepted. The window is removed here so that it does
  // not outlive the call.
  window->Destroy();
  MainWindowDriver::settle();
  return false;
}

// Moves the real pointer there (screen coordinates), as the mouse does.
void movePointer(const wxPoint& screenPoint) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(screenPoint);
  processEvents();
}

template <typename Clock = std::chrono::steady_clock>
std::chrono::milliseconds timeOf(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class SettingEffects : public SampleServiceFixture {
 protected:
  RecordingUiRequests ui;
  SettingsKeptAside kept;
};

TEST_F(SettingEffects, TheStoredTimeOutBoundsAServiceThatNeverAnswers) {
  ksGuiMgr manager;
  // Each second of the setting lasts 20 ms here: 60 s become 1.2 s.
  manager.makeBoardManager = [](BBS::BbsMgrSettings settings) {
    // Counted in milliseconds, 60 s is 60000 / 1000 * 20 = 1200, and 30 s gives 600.
    settings.transfer.timeout = settings.transfer.timeout / 1000 * 20;
    return std::make_unique<BBS::Mgr2ch>(std::move(settings));
  };
  const auto categories = manager.GetBoardList(false);
  ASSERT_GT(categories.size(), 0u);
  // Entry 0 of a category is the category's own and names no board, so the first board is entry 1.
  const BBS::BoardAddress board = categories.at(0).at(1).board;
  // Far longer than either scaled time-out, so only the time-out can end the fetches within the
  // limits below.
  service->delay("/" + utf8(board.boardKey()) + "/subject.txt", 30s);

  ASSERT_TRUE(applyInSettings(manager, [](Setting& w) { setSpin(w, "ID_SPINCTRL2", 60); }));
  const auto longer = timeOf([&] { manager.GetThreadList(board, false); });
  // The same manager is used again: the shorter value must reach its next job without a restart.
  ASSERT_TRUE(applyInSettings(manager, [](Setting& w) { setSpin(w, "ID_SPINCTRL2", 30); }));
  const auto shorter = timeOf([&] { manager.GetThreadList(board, false); });

  // The lower limits leave 50 ms of slack under 1200 and 600 ms. The shorter fetch must also end
  // before 1150 ms, so the two ranges cannot overlap and an ignored change fails.
  EXPECT_GE(longer, 1150ms);
  EXPECT_LT(longer, 5s);
  EXPECT_GE(shorter, 550ms);
  EXPECT_LT(shorter, 1150ms);
  // Both ended as failed downloads, as the reader is told.
  EXPECT_EQ(ui.messages.size() - std::count_if(ui.messages.begin(), ui.messages.end(),
                                                [](const auto& m) {
                                                  // Messages that mention the settings are taken out
                                                  // of the count, which leaves one failure for each of
                                                  // the two fetches.
                                                  return m.text.find("設定") != std::string::npos;
                                                }),
            2u);
}

class SettingUserBoards : public MainWindowTest {
 protected:
  SettingsKeptAside kept;
};

TEST_F(SettingUserBoards, ABoardAddedShowsInItsTreeReadsLikeTheServicesAndGoesWhenRemoved) {
  using namespace MainWindowDriver;
  open();
  const SampleService::SampleBoard& board = firstBoard();
  // The address is that of a board the sample service really has, so the reader's own entry can be
  // fetched like a listed one.
  const std::string url = "http://" + board.host + "/" + board.key + "/";
  ASSERT_TRUE(applyInSettings(*manager, [&](Setting& w) {
    type(w, "ID_TEXTCTRL12", "わたしの板");
    type(w, "ID_TEXTCTRL13", url);
    type(w, "ID_TEXTCTRL14", "マイ板");
    // Adds the typed board to the window's list; it takes effect only when applyInSettings presses
    // the apply button.
    press(w, "ID_BUTTON18");
  }));
  auto& userTree = find<wxTreeCtrl>("ID_TREECTRL4");
  const wxTreeItemId item = findItem(userTree, "わたしの板");
  ASSERT_TRUE(item.IsOk());
  // The third text typed names the parent node under which the board is placed.
  EXPECT_EQ(utf8(userTree.GetItemText(userTree.GetItemParent(item))), "マイ板");

  clickItem(userTree, item);
  settle();
  ASSERT_EQ(tabTitles().size(), 1u);
  EXPECT_NE(tabTitles()[0].find("わたしの板"), std::string::npos) << tabTitles()[0];
  ksThreadListCtrl& threads = list(0);
  ASSERT_GT(threads.GetItemCount(), 0);
  EXPECT_TRUE(std::filesystem::exists("Log/2ch.net/" + board.key + "/subject.txt"));
  clickRow(threads, 0);
  settle();
  ASSERT_NE(manager->threadWindow, nullptr);
  ksMessageView* view = manager->threadWindow->currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(pageSource(*view).find("<a name=\"1\">"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("Log/2ch.net/" + board.key + "/log_idx.db"));
  EXPECT_TRUE(ui.errors.empty());

  ASSERT_TRUE(applyInSettings(*manager, [](Setting& w) {
    auto& boards = named<wxListBox>(w, "ID_LISTBOX8");
    // Row 0 is taken to be the board added above. SetSelection emits no event, so the remove
    // button has to work from the selection it finds.
    boards.SetSelection(0);
    press(w, "ID_BUTTON19");
  }));
  EXPECT_FALSE(findItem(userTree, "わたしの板").IsOk());
  // The category disappears together with its only board.
  EXPECT_FALSE(findItem(userTree, "マイ板").IsOk());
}

// A thread of six messages: the second by a named poster, the third with
// an ID to hide, the fourth with a word to hide, the fifth answering those
// three with the service's reply links.
std::string filteredDat(const std::string& boardKey, const std::string& threadKey) {
  // Builds the link as the service writes it, a read.cgi path ending in the message number, with
  // the visible text >>n.
  auto reply = [&](int number) {
    const std::string n = std::to_string(number);
    return "<a href=\"../test/read.cgi/" + boardKey + "/" + threadKey + "/" + n +
           "\" target=\"_blank\">&gt;&gt;" + n + "</a>";
  };
  // One line per message, with the fields name, mail, date and ID, text, and title separated by
  // <>. Only the first line carries the title. A message's number is its line's position, so
  // reordering lines breaks the reply links.
  return "名無しさん<>sage<>2024/05/01(水) 12:00:00.00 ID:Aaaa1111<>最初の書き込み<>フィルタの試験\n"
         "コテハン太郎 ◆Trip<><>2024/05/01(水) 12:01:00.00 ID:Bbbb2222<>名前で消える<>\n"
         "名無しさん<><>2024/05/01(水) 12:02:00.00 ID:Spam3333<>IDで消える<>\n"
         "名無しさん<><>2024/05/01(水) 12:03:00.00 ID:Cccc4444<>ここにBadWordがある<>\n"
         "名無しさん<><>2024/05/01(水) 12:04:00.00 ID:Dddd5555<>" +
         reply(2) + " " + reply(3) + " " + reply(4) +
         " を見て<>\n"
         "名無しさん<><>2024/05/01(水) 12:05:00.00 ID:Eeee6666<>残る書き込み<>\n";
}

class SettingFilters : public SettingEffects {
 protected:
  // Must stay ahead of the two references, which bind to its members; members are initialised in
  // order of declaration.
  ThreadViewProbe::ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
};

TEST_F(SettingFilters, ANameAnIdAndAWordHideMessagesInThePageAndInPopUpsKeepingNumbers) {
  const auto categories = manager.GetBoardList(false);
  const auto threads = manager.GetThreadList(categories.at(0).at(1).board, false);
  ASSERT_FALSE(threads.empty());
  const std::string boardKey = utf8(threads[0].thread.board().boardKey());
  const std::string threadKey = utf8(threads[0].thread.threadKey());
  // The keys come from the fetched list, so this replaces the very document GetThread asks for
  // later.
  service->replace(
      "/" + boardKey + "/dat/" + threadKey + ".dat",
      std::make_shared<SampleService::SampleDocument>(SampleService::makeSampleDocument(
          "text/plain", filteredDat(boardKey, threadKey), 1800000000)));
  ASSERT_TRUE(applyInSettings(manager, [](Setting& w) {
    // Part of a name is enough: this must hide "コテハン太郎 ◆Trip".
    type(w, "ID_TEXTCTRL5", "コテハン");
    press(w, "ID_BUTTON11");
    type(w, "ID_TEXTCTRL4", "SPAM3333");  // Latin letters match in either case
    press(w, "ID_BUTTON9");
    type(w, "ID_TEXTCTRL6", "badword");
    press(w, "ID_BUTTON13");
  }));

  window.Raise();
  window.showThread(categories[0][1].name, manager.GetThread(threads[0].thread, threads[0].title));
  processEvents();
  processEvents();
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  const std::string page = pageSource(*view);
  for (const char* left : {"最初の書き込み", "を見て", "残る書き込み"}) {
    EXPECT_NE(page.find(left), std::string::npos) << left;
  }
  for (const char* hidden : {"名前で消える", "コテハン太郎", "IDで消える", "Spam3333", "BadWord"}) {
    EXPECT_EQ(page.find(hidden), std::string::npos) << hidden;
  }
  // Hidden messages keep their anchors, so all six numbers remain valid link targets.
  for (int number = 1; number <= 6; ++number) {
    EXPECT_NE(page.find("<a name=\"" + std::to_string(number) + "\">"), std::string::npos)
        << number;
  }
  for (int number : {2, 3, 4}) {
    EXPECT_NE(page.find(std::to_string(number) + " ：あぼーん"), std::string::npos) << number;
  }

  // The fifth message's reply links open the hidden ones as hidden.
  window.SetPosition(wxPoint(0, 0));
  window.Raise();
  processEvents();
  for (int number : {2, 3, 4}) {
    // In the shown page the service's read.cgi links have become links within the page, such as
    // "#2".
    const wxString target = wxString::Format("#%d", number);
    const wxPoint link = ThreadViewProbe::linkPoint(*view, target);
    ASSERT_NE(link, wxDefaultPosition) << number;
    movePointer(view->ClientToScreen(link));
    ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 1; }));
    const std::string popup = pageSource(*window.replyPopups().view(1));
    EXPECT_NE(popup.find(std::to_string(number) + " ：あぼーん"), std::string::npos) << popup;
    for (const char* hidden : {"名前で消える", "IDで消える", "BadWord"}) {
      EXPECT_EQ(popup.find(hidden), std::string::npos) << hidden;
    }
    // Moves the pointer off the link and waits for the pop-up to go. Otherwise the next round's
    // wait for one pop-up could be met by the old one.
    movePointer(wxPoint(1270, 1010));
    ASSERT_TRUE(pumpUntil([this] { return window.replyPopups().count() == 0; }));
  }
}

TEST_F(SettingFilters, TheThreadFontIsTakenByTheOpenPagesAtOnce) {
  // Lets the manager reach this window when the settings are applied. The window belongs to the
  // fixture, so the pointer is cleared again at the end.
  manager.threadWindow = &window;
  window.showThread("news", ThreadViewProbe::threadPage({"ひとつめ", "ふたつめ", "みっつめ"}),
                    "thread");
  processEvents();
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  const int before = view->fitRows().y;
  ASSERT_TRUE(applyInSettings(manager, [](Setting& w) {
    auto& picker = named<wxFontPickerCtrl>(w, "ID_FONTPICKERCTRL1");
    // Starts from the font already selected, so only the size differs.
    wxFont font = picker.GetSelectedFont();
    font.SetPointSize(30);
    picker.SetSelectedFont(font);
  }));
  processEvents();
  EXPECT_EQ(Config::current()->display.threadFontSize, 30);
  // The page is not shown again after applying, so the growth must come from the open view itself.
  // A value of 100 before requires more than 150 now.
  EXPECT_GT(view->fitRows().y, before * 3 / 2);
  manager.threadWindow = nullptr;
}

}  // namespace
