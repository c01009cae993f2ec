// The real executable, started as a user would in a fresh folder holding
// ./icons/, driven with keys and clicks through a reader's road against the
// sample service in today's form over HTTPS: board list, board, thread.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/support/SampleServiceFixture.h"
#include "gui/support/TodaysServiceOnLoopback.h"
#include "support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

class ProgramRoadTest : public SampleServiceFixture {
 protected:
  const TodaysServiceOnLoopback today{service->port()};
};

TEST_F(ProgramRoadTest, BoardListBoardAndThreadAreFetchedIntoTheLogFolder) {
  std::filesystem::create_directories(wd.file("icons"));
  for (const char* icon : {"renewal.ico", "tab.ico", "write.ico"}) {
    std::filesystem::copy_file(std::string(KESTRUNE_SOURCE_DIR) + "/resources/" + icon,
                               wd.file(std::string("icons/") + icon));
  }
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, wd.path());
  const std::string drive = std::string(KESTRUNE_SOURCE_DIR) + "/tools/drive-road.sh " +
                            std::to_string(program.pid()) + " " + wd.path() + " 2>&1";
  const std::string said = commandOutput(drive + "; echo exit=$?");
  EXPECT_NE(said.find("drive-road: done"), std::string::npos) << said;

  const SampleService::SampleBoard& board = firstBoard();
  const std::string boardFolder = wd.file("Log/2ch.net/" + board.key);
  EXPECT_TRUE(std::filesystem::is_regular_file(wd.file("2ch.brd")));
  EXPECT_TRUE(std::filesystem::is_regular_file(boardFolder + "/subject.txt"));
  EXPECT_TRUE(std::filesystem::is_regular_file(boardFolder + "/log_idx.db"));
  const std::string key = threadKeys(board.key).at(0);
  EXPECT_TRUE(std::filesystem::is_regular_file(boardFolder + "/" + key.substr(0, 4) + "/" + key +
                                               ".dat"))
      << said;
  EXPECT_TRUE(program.running());
}

}  // namespace
