// The real executable, started in a fresh working directory under Xvfb.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

void copyIcons(const TempDir& dir, const std::vector<std::string>& names) {
  std::filesystem::create_directories(dir.file("icons"));
  for (const auto& name : names) {
    std::filesystem::copy_file(std::string(KESTRUNE_SOURCE_DIR) + "/resources/" + name,
                               dir.file("icons/" + name));
  }
}

// The title of a visible window of the process, once one shows.
std::string waitForWindowTitle(ChildProcess& program, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    const std::string ids = commandOutput("xdotool search --onlyvisible --pid " +
                                          std::to_string(program.pid()) + " 2>/dev/null");
    if (!ids.empty()) {
      const std::string id = ids.substr(0, ids.find('\n'));
      std::string title = commandOutput("xdotool getwindowname " + id);
      if (!title.empty() && title.back() == '\n') title.pop_back();
      return title;
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

TEST(Startup, ShowsItsWindowWithAllIcons) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  EXPECT_EQ(waitForWindowTitle(program, 20s), "板＆スレッドリスト - Kestrune");
  EXPECT_FALSE(fileExists(dir.file("kestrune.log")));
}

TEST(Startup, StartsWithoutTheTwoOtherIcons) {
  TempDir dir;
  copyIcons(dir, {"write.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  EXPECT_EQ(waitForWindowTitle(program, 20s), "板＆スレッドリスト - Kestrune");
}

TEST(Startup, EndsWithoutWindowWhenWriteIconIsMissing) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {"-l", "x"}, dir.path());
  EXPECT_EQ(waitForWindowTitle(program, 20s), "");
  const auto status = program.waitForExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  // The command line is read before the icons, so the header is there.
  EXPECT_EQ(readFileBytes(dir.file("kestrune.log")).rfind("--- it is debug log... ---\n", 0), 0u);
}

}  // namespace
