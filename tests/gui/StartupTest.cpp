// The real executable, started in a fresh working directory under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/ChildProcess.h"
#include "support/GoneProcess.h"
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

// The id of the process's window of this title once it shows, or "" when it
// does not.
std::string waitForWindow(ChildProcess& program, const std::string& wanted,
                          std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    for (const auto& [id, title] : visibleWindows(program)) {
      if (title == wanted) return id;
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

std::string waitForMainWindow(ChildProcess& program, std::chrono::seconds timeout) {
  return waitForWindow(program, mainTitle, timeout);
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

// A settings store that cannot be read is set aside before the windows open
// (the copy set aside earlier kept beside it), the reader is told once, over
// the main window, and the program writes a fresh store when it quits.
TEST(Startup, BrokenSettingsAreSetAsideToldOnceAndWrittenAtQuit) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  const std::string broken = "<config><system><timeoutSeconds>90";
  writeFileBytes(dir.file(".config.xml"), broken);
  writeFileBytes(dir.file(".config.xml.broken"), "set aside by an earlier run");
  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  const std::string box = waitForWindow(program, "えらー", 20s);
  ASSERT_FALSE(box.empty()) << "no message about the settings";
  const auto shown = visibleWindows(program);
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const auto& window) { return window.second == mainTitle; }))
      << "the notice came before the main window";
  EXPECT_EQ(readFileBytes(dir.file(".config.xml.broken")), broken);
  EXPECT_EQ(readFileBytes(dir.file(".config.xml.broken.1")), "set aside by an earlier run");
  EXPECT_FALSE(fileExists(dir.file(".config.xml")));
  commandOutput("xdotool windowfocus --sync " + box + " key Return 2>/dev/null");

  const std::string window = waitForMainWindow(program, 20s);
  ASSERT_FALSE(window.empty());
  for (const auto& [id, title] : visibleWindows(program)) EXPECT_NE(title, "えらー");
  // "終了" through its key.
  commandOutput("xdotool windowfocus --sync " + window +
                " key --clearmodifiers alt+F4 2>/dev/null");
  const auto status = program.waitForExit(20s);
  ASSERT_TRUE(status.has_value()) << "the program did not quit";
  EXPECT_EQ(*status, 0);
  const std::string written = readFileBytes(dir.file(".config.xml"));
  EXPECT_NE(written.find("<timeoutSeconds>30</timeoutSeconds>"), std::string::npos) << written;
  EXPECT_EQ(readFileBytes(dir.file(".config.xml.broken")), broken);
  EXPECT_EQ(readFileBytes(dir.file(".config.xml.broken.1")), "set aside by an earlier run");
}

// The real program keeps its main window's place at quit and takes it back
// at the next start.
TEST(Startup, MainWindowComesBackWhereTheReaderLeftIt) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  {
    ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
    const std::string window = waitForMainWindow(program, 20s);
    ASSERT_FALSE(window.empty());
    commandOutput("xdotool windowsize --sync " + window + " 1000 700 windowmove --sync " + window +
                  " 60 50 2>/dev/null");
    // The toolkit takes a new size at its next layout, after the keys already
    // queued; a reader never quits within a frame of resizing.
    std::this_thread::sleep_for(500ms);
    commandOutput("xdotool windowfocus --sync " + window +
                  " key --clearmodifiers ctrl+q 2>/dev/null");
    const auto status = program.waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not quit";
  }
  ChildProcess again(KESTRUNE_EXECUTABLE, {}, dir.path());
  const std::string window = waitForMainWindow(again, 20s);
  ASSERT_FALSE(window.empty());
  const std::string geometry = commandOutput("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("Position: 60,50"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 1000x700"), std::string::npos)
      << geometry << readFileBytes(dir.file(".config.xml"));
}

// The root window's children from the top of the stack to its bottom, as
// xwininfo lists them (there is no window manager under Xvfb).
std::vector<unsigned long> stackingOrder() {
  std::vector<unsigned long> order;
  const std::string tree = commandOutput("xwininfo -root -children 2>/dev/null");
  for (size_t at = tree.find("\n     0x"); at != std::string::npos;
       at = tree.find("\n     0x", at + 1)) {
    order.push_back(std::stoul(tree.substr(at + 6, 12), nullptr, 16));
  }
  return order;
}

// Whether window a lies above window b (xdotool's decimal ids).
bool isAbove(const std::string& a, const std::string& b) {
  const std::vector<unsigned long> order = stackingOrder();
  const auto position = [&](const std::string& id) {
    return std::find(order.begin(), order.end(), std::stoul(id)) - order.begin();
  };
  return position(a) < position(b);
}

// A second copy started in the folder of a running one brings that one's
// main window above the others and ends at once, having written nothing,
// not even the debug log it was asked for; a copy in another folder runs
// beside it.
TEST(Startup, SecondCopyInTheSameFolderBringsTheFirstForwardAndEnds) {
  TempDir first;
  TempDir other;
  copyIcons(first, {"renewal.ico", "tab.ico", "write.ico"});
  copyIcons(other, {"renewal.ico", "tab.ico", "write.ico"});
  ChildProcess running(KESTRUNE_EXECUTABLE, {}, first.path());
  const std::string runningWindow = waitForMainWindow(running, 20s);
  ASSERT_FALSE(runningWindow.empty());
  ChildProcess beside(KESTRUNE_EXECUTABLE, {}, other.path());
  const std::string besideWindow = waitForMainWindow(beside, 20s);
  ASSERT_FALSE(besideWindow.empty()) << "a copy in another folder did not start";
  // The later window opens on top.
  for (int i = 0; i < 50 && !isAbove(besideWindow, runningWindow); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(isAbove(besideWindow, runningWindow));
  const auto filesBefore = std::distance(std::filesystem::directory_iterator(first.path()),
                                         std::filesystem::directory_iterator());

  ChildProcess second(KESTRUNE_EXECUTABLE, {"-l", "x"}, first.path());
  const auto status = second.waitForExit(20s);
  ASSERT_TRUE(status.has_value()) << "the second copy is still running";
  EXPECT_EQ(*status, 0);
  EXPECT_FALSE(fileExists(first.file("kestrune.log")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(first.path()),
                          std::filesystem::directory_iterator()),
            filesBefore);
  bool raised = false;
  for (int i = 0; i < 50 && !(raised = isAbove(runningWindow, besideWindow)); ++i) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(raised) << "the running copy's window did not come forward";
  EXPECT_TRUE(running.running());
  EXPECT_TRUE(beside.running());
}

// A copy killed while it wrote a file left its replacement beside it; the
// next start removes what the program makes, and nothing else.
TEST(Startup, LeftoversOfAKilledCopyAreRemoved) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  const std::string gone = goneProcessId();
  const std::vector<std::string> leftovers = {
      "Log/2ch.net/news/1234/1234567890.dat." + gone + "-0.part",
      "Log/2ch.net/news/subject.txt." + gone + "-1.part", "2ch.brd." + gone + "-2.part",
      ".config.xml." + gone + "-3.part"};
  const std::vector<std::string> kept = {"notes.part", "Log/2ch.net/news/mine.txt." + gone +
                                                           "-0.part"};
  for (const auto& name : leftovers) writeFileBytes(dir.file(name), "half");
  for (const auto& name : kept) writeFileBytes(dir.file(name), "mine");

  ChildProcess program(KESTRUNE_EXECUTABLE, {}, dir.path());
  ASSERT_FALSE(waitForMainWindow(program, 20s).empty());
  for (const auto& name : leftovers) EXPECT_FALSE(fileExists(dir.file(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fileExists(dir.file(name))) << name;
}

// When the first copy has ended, the folder is free for the next one.
TEST(Startup, FolderIsFreeAgainOnceTheFirstCopyHasEnded) {
  TempDir dir;
  copyIcons(dir, {"renewal.ico", "tab.ico", "write.ico"});
  {
    ChildProcess first(KESTRUNE_EXECUTABLE, {}, dir.path());
    ASSERT_FALSE(waitForMainWindow(first, 20s).empty());
    first.stop();
  }
  ChildProcess next(KESTRUNE_EXECUTABLE, {}, dir.path());
  EXPECT_FALSE(waitForMainWindow(next, 20s).empty());
}

}  // namespace
