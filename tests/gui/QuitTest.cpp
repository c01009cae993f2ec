// Quitting the real executable while the service keeps it waiting: the
// program ends at once, without a box, and what it had stored stays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gui/support/SampleServiceFixture.h"
#include "support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// The key that quits: the menu's Alt+F4 or Ctrl+Q.
class QuitTest : public SampleServiceFixture, public testing::WithParamInterface<const char*> {};

std::string mainWindowOf(ChildProcess& program) {
  for (int i = 0; i < 300 && program.running(); ++i) {
    const std::string id = commandOutput("xdotool search --onlyvisible --pid " +
                                         std::to_string(program.pid()) +
                                         " --name '板＆スレッドリスト' 2>/dev/null | head -1");
    if (!id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

TEST_P(QuitTest, QuittingDuringAHangingDownloadEndsTheProgramAtOnce) {
  std::filesystem::create_directories(wd.file("icons"));
  for (const char* icon : {"renewal.ico", "tab.ico", "write.ico"}) {
    std::filesystem::copy_file(std::string(KESTRUNE_SOURCE_DIR) + "/resources/" + icon,
                               wd.file(std::string("icons/") + icon));
  }
  writeFileBytes(wd.file("2ch.brd"), "stored");
  // Far longer than the test waits: only quitting can end the download.
  service->delay("/bbstable.html", std::chrono::minutes(5));

  ChildProcess program(KESTRUNE_EXECUTABLE, {}, wd.path());
  const std::string window = mainWindowOf(program);
  ASSERT_FALSE(window.empty());
  commandOutput("xdotool windowfocus " + window + " 2>/dev/null; sleep 0.5");
  commandOutput("xdotool key --clearmodifiers alt+b; sleep 0.3; xdotool key Return");
  for (int i = 0; i < 100 && service->requestsFor("/bbstable.html") == 0; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(service->requestsFor("/bbstable.html"), 1u);

  const auto quitAt = std::chrono::steady_clock::now();
  commandOutput(std::string("xdotool key --clearmodifiers ") + GetParam());
  const auto status = program.waitForExit(10s);
  const auto took = std::chrono::steady_clock::now() - quitAt;
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 0);
  // Within two seconds of the key, with room for the keys' own way there.
  EXPECT_LT(took, 3s);
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), "stored");
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitTest, testing::Values("alt+F4", "ctrl+q"));

}  // namespace
