/*
 * Pins down where the log tree puts its files, which texts may become part of a path, which
 * leftover part files are cleared away and which stored boards and threads are found again. The
 * layout tests compare path strings, while the leftover and listing tests build a real tree in a
 * temporary working directory and look at the disk afterwards. The parts lean on one another: a
 * name the key checks refuse is also skipped when the tree is walked, and a dat counts as stored
 * when it lies where the layout would put it. Files that must be kept or ignored matter here as
 * much as those that must be found.
 */
#include "bbs/LogFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GoneProcess.h"
#include "support/TempDir.h"

namespace {

using namespace BBS;

struct PathCase {
  const char* description;
  wxString actual;
  const char* expected;
};

TEST(LogFolderLayout, NamesEveryFileRelativeToTheWorkingDirectory) {
  // The folder between the board and the dat is the first four characters of the thread key, or
  // the whole key when it is shorter: 1234567890 goes into 1234, 1234 into 1234 and 12 into 12.
  const PathCase cases[] = {
      {"board-list page", LogFolder::boardListPagePath(), "BoardList.htm"},
      {"board folder", LogFolder().boardFolder("news"), "Log/2ch.net/news"},
      {"thread list", LogFolder().subjectPath("news"), "Log/2ch.net/news/subject.txt"},
      {"thread", LogFolder().datPath("news", "1234567890"), "Log/2ch.net/news/1234/1234567890.dat"},
      {"thread key of four", LogFolder().datPath("news", "1234"), "Log/2ch.net/news/1234/1234.dat"},
      {"short thread key", LogFolder().datPath("news", "12"), "Log/2ch.net/news/12/12.dat"},
      {"index", LogFolder().indexPath("news"), "Log/2ch.net/news/log_idx.db"},
      {"search index", LogFolder().searchIndexPath(), "Log/search.db"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.description;
  }
}

// One text with the verdict of the three checks on it. The underscore in test_board-1.x is fine in
// a board key but not in a host name, while "." and ".." pass as host names but not as board keys,
// where they would name a folder of the tree.
struct KeyCase {
  const char* key;
  bool boardKey;
  bool threadKey;
  bool hostName;
};

// One table for the three checks: the same text may be fine as one and not
// as another.
const KeyCase keyCases[] = {
    {"news", true, false, true},
    {"news4vip", true, false, true},
    {"test_board-1.x", true, false, false},
    {"1234567890", true, true, true},
    {"127.0.0.1", true, false, true},
    {"menu.2ch.net", true, false, true},
    {"my-host.example", true, false, true},
    {"", false, false, false},
    {".", false, false, true},
    {"..", false, false, true},
    {"...", true, false, true},
    {"../news", false, false, false},
    {"a/b", false, false, false},
    {"a\\b", false, false, false},
    {"a b", false, false, false},
    {"a\nb", false, false, false},
    {"a\r\nX-Injected: 1", false, false, false},
    {"news%2f", false, false, false},
    {"127.0.0.1:80", false, false, false},
    {"12a", true, false, true},
    {"-12", true, false, true},
};

TEST(LogFolderLayout, PutsTheLogTreeBelowItsRoot) {
  const TempDir root;
  const wxString below = wxString::FromUTF8(root.path().c_str());
  // "/data/" and "/data" name the same folder.
  for (const wxString& given : {below + "/", below + "//", below}) {
    const LogFolder folder(given);
    EXPECT_EQ(folder.logRoot(), below) << given;
    EXPECT_EQ(folder.datPath("news", "1234567890"), below + "/Log/2ch.net/news/1234/1234567890.dat")
        << given;
    EXPECT_EQ(folder.indexPath("news"), below + "/Log/2ch.net/news/log_idx.db") << given;
    EXPECT_EQ(folder.searchIndexPath(), below + "/Log/search.db") << given;
  }
  EXPECT_EQ(LogFolder("logs").subjectPath("news"), "logs/Log/2ch.net/news/subject.txt");
  // The board-list files belong to the working directory wherever the log is.
  EXPECT_EQ(LogFolder::boardListPagePath(), "BoardList.htm");
  EXPECT_EQ(LogFolder().subjectPath("news"), "Log/2ch.net/news/subject.txt");
}

TEST(LogFolderChecks, AFolderIsWritableOnlyWhenAFileCanBeMadeInIt) {
  const TempDir root;
  // The folders are made inside root itself, so root has entries before it is probed; the count at
  // the end allows for exactly two. A probe file left in root would make it three.
  for (const std::string& folder : makeUnwritableFolders(root)) {
    EXPECT_FALSE(LogFolder::canWriteIn(wxString::FromUTF8(folder.c_str()))) << folder;
  }
  EXPECT_TRUE(LogFolder::canWriteIn(wxString::FromUTF8(root.path().c_str())));
  EXPECT_FALSE(LogFolder::canWriteIn(""));
  // The probe leaves nothing behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(LogFolderChecks, AcceptOnlyTheirOwnCharacters) {
  for (const KeyCase& c : keyCases) {
    const wxString key = wxString::FromUTF8(c.key);
    EXPECT_EQ(LogFolder::isSafeBoardKey(key), c.boardKey) << "board key [" << c.key << "]";
    EXPECT_EQ(LogFolder::isSafeThreadKey(key), c.threadKey) << "thread key [" << c.key << "]";
    EXPECT_EQ(LogFolder::isSafeHostName(key), c.hostName) << "host name [" << c.key << "]";
  }
}

// Full-width digits, an accented letter and an Arabic digit count as letters or digits in a
// Unicode-aware character test. The checks therefore have to compare against the ASCII ranges, or
// such text would end up in paths and requests.
TEST(LogFolderChecks, RefuseLettersAndDigitsBeyondAscii) {
  const wxString outside[] = {wxString::FromUTF8("ニュース"), wxString::FromUTF8("１２３"),
                              wxString::FromUTF8("caf\xC3\xA9"), wxString(L"12\u0663")};
  for (const wxString& key : outside) {
    EXPECT_FALSE(LogFolder::isSafeBoardKey(key)) << key;
    EXPECT_FALSE(LogFolder::isSafeThreadKey(key)) << key;
    EXPECT_FALSE(LogFolder::isSafeHostName(key)) << key;
  }
  // The length 5 keeps the zero byte and what follows it inside the string. Without it the text
  // would end at "ab", which is a fine board key, and the case would prove nothing.
  EXPECT_FALSE(LogFolder::isSafeBoardKey(wxString("ab\0cd", 5)));
}

// A part file is named after its target, then the process id, a counter and .part. It is removed
// when the target is a name of the layout and no process with that id runs, so a download going on
// in another process keeps its file.
TEST(LogFolderLeftovers, RemovesThePartFilesOfDownloadsWhoseProcessIsGone) {
  const WorkingDirectory dir;
  const std::string gone = goneProcessId();
  const std::string ours = std::to_string(getpid());
  const std::vector<std::string> removed = {
      "BoardList.htm." + gone + "-0.part",
      "2ch.brd." + gone + "-12.part",
      "Log/2ch.net/news/subject.txt." + gone + "-3.part",
      "Log/2ch.net/news/1234/1234567890.dat." + gone + "-0.part",
      "Log/2ch.net/news/12/12.dat." + gone + "-7.part",
  };
  // Each entry misses one condition for removal: the process is alive, the target is no file that
  // is downloaded, the counter is not a number or is absent, or the folder is the wrong one for
  // that target.
  const std::vector<std::string> kept = {
      // Of a process that still runs: this one, or the first.
      "Log/2ch.net/news/subject.txt." + ours + "-0.part",
      "Log/2ch.net/news/subject.txt.1-0.part",
      // Names the program does not make.
      "Log/2ch.net/news/log_idx.db." + gone + "-0.part",
      "Log/2ch.net/news/notes.txt." + gone + "-0.part",
      "Log/2ch.net/news/1234/abc.dat." + gone + "-0.part",
      "Log/2ch.net/news/subject.txt." + gone + "-x.part",
      "Log/2ch.net/news/subject.txt." + gone + ".part",
      "Log/2ch.net/news/subject.txt",
      // Outside the log tree and beside the other files of the working folder.
      "Other/subject.txt." + gone + "-0.part",
      "notes.txt." + gone + "-0.part",
      "subject.txt." + gone + "-0.part",
  };
  for (const std::string& file : removed) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(file)).parent_path());
    writeFileBytes(dir.file(file), "part");
  }
  for (const std::string& file : kept) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(file)).parent_path());
    writeFileBytes(dir.file(file), "kept");
  }
  // A link of a leftover's name, pointing out of the tree, is no leftover.
  const TempDir outside;
  writeFileBytes(outside.file("target"), "outside");
  const std::string link = "Log/2ch.net/news/subject.txt." + gone + "-9.part";
  std::filesystem::create_symlink(outside.file("target"), dir.file(link));

  // The link is made after the two lists, so the count must be five, the size of removed. Six
  // would mean that the link was taken for a leftover.
  EXPECT_EQ(LogFolder().removeLeftoverParts(), static_cast<int>(removed.size()));

  for (const std::string& file : removed) EXPECT_FALSE(fileExists(dir.file(file))) << file;
  for (const std::string& file : kept) EXPECT_TRUE(fileExists(dir.file(file))) << file;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link)));
  EXPECT_EQ(readFileBytes(outside.file("target")), "outside");
}

TEST(LogFolderLeftovers, FindsNothingToDoWithoutALogTree) {
  const WorkingDirectory dir;
  EXPECT_EQ(LogFolder().removeLeftoverParts(), 0);
}

TEST(LogFolderStored, ListsTheBoardsAndThreadsTheTreeHoldsAsTheLayoutPutsThem) {
  const WorkingDirectory dir;
  EXPECT_TRUE(LogFolder().storedBoardKeys().empty());
  // Of these files three are threads of news and one is a thread of live. 1700000003.dat lies in
  // 9999 although its key belongs in 1700, "bad key" has a space, and stray.dat lies beside the
  // board folders instead of in one.
  for (const char* file :
       {"Log/2ch.net/news/1700/1700000000.dat", "Log/2ch.net/news/1700/1700000001.dat",
        "Log/2ch.net/news/12/12.dat", "Log/2ch.net/news/1700/1700000002.dat.1-1.part",
        "Log/2ch.net/news/1700/abc.dat", "Log/2ch.net/news/9999/1700000003.dat",
        "Log/2ch.net/news/subject.txt", "Log/2ch.net/live/1600/1600000000.dat",
        "Log/2ch.net/bad key/1600/1600000000.dat", "Log/2ch.net/stray.dat"}) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(file)).parent_path());
    writeFileBytes(dir.file(file), "x");
  }
  const TempDir outside;
  std::filesystem::create_directories(outside.file("1500"));
  writeFileBytes(outside.file("1500/1500000000.dat"), "x");
  // The linked folder holds a dat whose name and folder both fit the layout, so the link alone is
  // the reason why 1500000000 must not be listed for live.
  std::filesystem::create_directory_symlink(outside.file("1500"), dir.file("Log/2ch.net/live/1500"));

  // The order in which a folder is read is not fixed, so the results are sorted before they are
  // compared.
  std::vector<wxString> boards = LogFolder().storedBoardKeys();
  std::sort(boards.begin(), boards.end());
  EXPECT_EQ(boards, (std::vector<wxString>{"live", "news"}));
  std::vector<wxString> news = LogFolder().storedThreadKeys("news");
  std::sort(news.begin(), news.end());
  EXPECT_EQ(news, (std::vector<wxString>{"12", "1700000000", "1700000001"}));
  EXPECT_EQ(LogFolder().storedThreadKeys("live"), std::vector<wxString>{"1600000000"});
  EXPECT_TRUE(LogFolder().storedThreadKeys("../news").empty());
}

}  // namespace
