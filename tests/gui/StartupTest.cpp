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

const std::string mainTitle = "板＆スレッドリスト - Kestrune";

// The visible windows of the process, by window id and title.
std::vector<std::pair<std::string, std::string>> visibleWindows(ChildProcess& program) {
  std::vector<std::pair<std::string, std::string>> windows;
  const std::string ids = commandOutput("xdotool search --onlyvisible --pid " +
                                        std::to_string(program.pid()) + " 2>/dev/null");
  for (size_t start = 0, end; (end = ids.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string id = ids.substr(start, end - start);
    std::string title = commandOutput("xdotool getwindowname " + id);
    if (!title.empty() && title.back() == '\n') title.pop_back();
    windows.emplace_back(id, title);
  }
  return windows;
}

// The id of the process's main window once it shows, or "" when it does not.
std::string waitForMainWindow(ChildProcess& program, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    for (const auto& [id, title] : visibleWindows(program)) {
      if (title == mainTitle) return id;
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

TEST(Startup, ShowsItsWindowWithAllIconsAndTheProgramIcon) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  const std::string window = waitForMainWindow(program, 20s);
  ASSERT_FALSE(window.empty());
  const std::string icon = commandOutput("xprop -id " + window + " _NET_WM_ICON | head -c 300");
  EXPECT_NE(icon.find("Icon ("), std::string::npos) << icon;
  EXPECT_FALSE(fileExists(dir.file("kestrune.log")));
}

TEST(Startup, StartsWithoutTheTwoOtherIcons) {
  TempDir dir;
  copyIcons(dir, {"write.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  EXPECT_FALSE(waitForMainWindow(program, 20s).empty());
}

TEST(Startup, EndsWithoutWindowWhenWriteIconIsMissing) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico"});
  ChildProcess program(KESTRUNE_EXECUTABLE, {"-l", "x"}, dir.path());
  const auto status = program.waitForExit(20s);
  ASSERT_TRUE(status.has_value()) << "still running, windows: " << visibleWindows(program).size();
  EXPECT_NE(*status, 0);
  // The command line is read before the icons, so the header is there.
  EXPECT_EQ(readFileBytes(dir.file("kestrune.log")).rfind("--- it is debug log... ---\n", 0), 0u);
}

}  // namespace
