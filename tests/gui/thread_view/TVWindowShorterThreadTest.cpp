// A thread the service now holds with fewer messages than the stored copy:
// the reader is told in the status bar when it replaces the stored one.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// Fetches a thread so that a stored copy exists, swaps the service's document for one two messages
// shorter, and reloads through the menu command. The order matters: the swap has to fall between
// the two fetches, or there would be no difference to report. The expected text is built from the
// line count of the original document, one line to a message.
class TVWindowShorterThread : public SampleServiceFixture {};

TEST_F(TVWindowShorterThread, AReloadThatBringsFewerMessagesSaysSo) {
  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
  const auto categories = manager.GetBoardList(false);
  const BBS::BoardAddress board = categories.at(0).at(1).board;
  const ksGuiMgr::ThreadEntry entry = manager.GetThreadList(board, false).at(0);
  const std::string datPath =
      "/" + utf8(board.boardKey()) + "/dat/" + utf8(entry.thread.threadKey()) + ".dat";
  window.Raise();
  window.showThread(categories[0][1].name, manager.GetThread(entry.thread, entry.title));
  processEvents();

  // The service now has the thread without its last two messages.
  const SampleService::SampleDocument& dat = *sampleSite().find(datPath);
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = dat.body.find('\n'); at != std::string::npos;
       at = dat.body.find('\n', at + 1)) {
    lineEnds.push_back(at);
  }
  // Keeps the index stored - 4 below from wrapping around, and leaves at least three messages
  // after the cut.
  ASSERT_GT(lineEnds.size(), 4u);
  const std::size_t stored = lineEnds.size();
  SampleService::SampleDocument cut = dat;
  // Start of the last line to keep. With 10 messages, lineEnds[6] ends message 7, so this is where
  // message 8 starts.
  const std::size_t lastKeptStart = lineEnds[stored - 4] + 1;
  cut.body = dat.body.substr(0, lastKeptStart);
  // The body was cut one message further than wanted, and that line is appended again here: with
  // 10 messages, 7 remain and message 8 makes 8, which is stored - 2.
  service->replace(datPath, std::make_shared<const SampleService::SampleDocument>(
                                SampleService::withLineAppended(
                                    cut,
                                    dat.body.substr(lastKeptStart,
                                                    lineEnds[stored - 3] + 1 - lastKeptStart),
                                    1900000000)));

  wxCommandEvent reload(wxEVT_MENU, TVWindow::ID_MENU_RELOAD);
  window.GetEventHandler()->ProcessEvent(reload);
  processEvents();
  const std::string status = utf8(window.GetStatusBar()->GetStatusText());
  EXPECT_NE(status.find("サーバーのスレッドは保存していたものより短くなっています（" +
                        std::to_string(stored) + " レス → " + std::to_string(stored - 2) +
                        " レス）"),
            std::string::npos)
      << status;
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
