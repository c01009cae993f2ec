#include "config/ConfigStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "support/TempDir.h"

namespace {

using namespace Config;
using Outcome = LoadResult::Outcome;

// Every setting away from its default, with texts that XML must escape or
// keep as they are.
Preferences everyPreference() {
  Preferences p;
  p.display.threadFontFace = wxString::FromUTF8("IPAモナーPゴシック");
  p.display.threadFontSize = 14;
  p.system.timeoutSeconds = 95;
  p.system.rememberTabs = false;
  p.system.limitRememberedTabs = false;
  p.system.tabLimit = 250;
  p.system.noNewMessageJump = false;
  p.system.logFolder = "/home/reader/2ch logs";
  p.system.boardListAddress = "http://menu.example.org/list/bbsmenu.html?a=1&b=2";
  p.proxy.host = "proxy.example";
  p.proxy.port = 3128;
  p.userBoards = {{wxString::FromUTF8("ニュース速報"), "https://example.net/news/",
                   wxString::FromUTF8("ニュース")},
                  {"a & b <c>", "http://example.org/?a=1&b=2", "\"quoted\" 'single'"}};
  p.filters.addresses = {"192.0.2.1", "example.com"};
  p.filters.beIds = {"123456789"};
  p.filters.ids = {"AbCdEfGh0", "x/y+z"};
  p.filters.names = {wxString::FromUTF8("◆Trip"), wxString::FromUTF8("名無し")};
  p.filters.words = {"  padded  ", " ", "]]>", "tab\there"};
  p.filters.longMessages = true;
  p.filters.longMessageMinimumLines = 42;
  p.filters.transparentForAll = true;
  p.filters.asciiArts = {wxString::FromUTF8("　 ∧＿∧\r\n　（　´∀｀）\r\n"),
                         wxString::FromUTF8("line one\nline two\n\n")};
  p.writing.name = wxString::FromUTF8("名無し#secret");
  p.writing.mail = "sage";
  p.writing.sage = true;
  return p;
}

Session everySessionValue() {
  Session s;
  s.mainWindow = WindowPlace{-40, 25, 1024, 700, true};
  s.threadView = WindowPlace{300, 200, 900, 650, false};
  s.mainSashPosition = 220;
  s.expandedCategories = {wxString::FromUTF8("ニュース"), wxString::FromUTF8("雑談")};
  const BBS::BoardAddress newsBoard = *BBS::BoardAddress::fromUrl("http://example.net/news/");
  s.boardTabs = {{wxString::FromUTF8("ニュース速報"), newsBoard},
                 {"a\"b&c", *BBS::BoardAddress::fromUrl("https://secure.example.net/ab/")}};
  s.frontBoardTab = 1;
  ThreadViewBoard news{wxString::FromUTF8("ニュース速報"), newsBoard, {}, 1};
  news.threads = {
      {news.boardName, BBS::ThreadAddress(newsBoard, "1700000000"),
       wxString::FromUTF8("【速報】テスト <1>"), 0, 1700000123},
      {news.boardName, BBS::ThreadAddress(newsBoard, "1700000001"), "title\twith\ttabs\nand a line",
       512, 4102444800},
  };
  ThreadViewBoard empty{"empty", *BBS::BoardAddress::fromUrl("http://example.net/empty/"), {}, -1};
  s.threadViewBoards = {news, empty};
  s.frontThreadViewBoard = 0;
  return s;
}

TEST(ConfigStore, EverySettingComesBackAsItWasSaved) {
  WorkingDirectory wd;
  ConfigStore first;
  EXPECT_EQ(first.load().outcome, Outcome::missing);
  ASSERT_TRUE(first.save(everyPreference(), everySessionValue()));
  EXPECT_TRUE(fileExists(wd.file(".config.xml")));

  ConfigStore second;
  EXPECT_EQ(second.load().outcome, Outcome::loaded);
  EXPECT_EQ(second.preferences(), everyPreference());
  EXPECT_EQ(second.session(), everySessionValue());
}

// The remembered name may hold a trip's key: the file is the user's alone.
TEST(ConfigStore, FileIsReadableByTheUserAlone) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(".config.xml"), "<config/>");
  std::filesystem::permissions(wd.file(".config.xml"), std::filesystem::perms(0644));
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  ASSERT_TRUE(store.save(everyPreference(), Session()));
  EXPECT_EQ(
      std::filesystem::status(wd.file(".config.xml")).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ConfigStore, DefaultsComeBackAsDefaults) {
  WorkingDirectory wd;
  ASSERT_TRUE(ConfigStore().save(Preferences(), Session()));
  ConfigStore store;
  EXPECT_EQ(store.load().outcome, Outcome::loaded);
  EXPECT_EQ(store.preferences(), Preferences());
  EXPECT_EQ(store.session(), Session());
}

TEST(ConfigStore, BrokenFileIsSetAsideAndTheDefaultsApply) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"1\">\n"
       "  <system>\n    <timeoutSeconds>90</timeout"},
      {"not XML", "[system]\ntimeoutSeconds=90\n"},
  };
  for (const auto& c : cases) {
    WorkingDirectory wd;
    writeFileBytes(wd.file(".config.xml"), c.bytes);
    ConfigStore store;
    const LoadResult result = store.load();
    EXPECT_EQ(result.outcome, Outcome::setAside) << c.what;
    EXPECT_EQ(store.preferences(), Preferences()) << c.what;
    EXPECT_EQ(readFileBytes(wd.file(".config.xml.broken")), c.bytes) << c.what;
    EXPECT_FALSE(store.file().message(result).empty()) << c.what;
  }
}

TEST(ConfigStore, ValuesOutOfRangeAreClampedAndOthersKeepTheirDefault) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(".config.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"1\">\n"
                 "  <display><threadFontSize>2</threadFontSize></display>\n"
                 "  <system>\n"
                 "    <timeoutSeconds>99999999999999999999999</timeoutSeconds>\n"
                 "    <tabLimit>-5</tabLimit>\n"
                 "    <rememberTabs>perhaps</rememberTabs>\n"
                 "    <limitRememberedTabs> 0 </limitRememberedTabs>\n"
                 "    <boardListAddress>javascript:alert(1)</boardListAddress>\n"
                 "  </system>\n"
                 "  <proxy><port>8080x</port></proxy>\n"
                 "  <filters>\n"
                 "    <longMessageMinimumLines>+500</longMessageMinimumLines>\n"
                 "    <words><rule/><rule>kept</rule><rule></rule></words>\n"
                 "  </filters>\n"
                 "  <session>\n"
                 "    <mainWindow x=\"-99999\" y=\"10\" width=\"0\" height=\"wide\"/>\n"
                 "    <boardTabs front=\"7\"><board name=\"a\" url=\"u\"/></boardTabs>\n"
                 "  </session>\n"
                 "</config>\n");
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  const Preferences& p = store.preferences();
  EXPECT_EQ(p.display.threadFontSize, 6);
  EXPECT_EQ(p.system.timeoutSeconds, 180);
  EXPECT_EQ(p.system.tabLimit, 1);
  EXPECT_TRUE(p.system.rememberTabs);
  EXPECT_FALSE(p.system.limitRememberedTabs);
  EXPECT_EQ(p.system.boardListAddress, "https://menu.5ch.io/bbsmenu.html");
  EXPECT_EQ(p.proxy.port, 0);
  EXPECT_EQ(p.filters.longMessageMinimumLines, 100);
  EXPECT_EQ(p.filters.words, std::vector<wxString>{"kept"});
  const Session& s = store.session();
  ASSERT_TRUE(s.mainWindow.has_value());
  EXPECT_EQ(*s.mainWindow, (WindowPlace{-32768, 10, 1, 1, false}));
  EXPECT_EQ(s.frontBoardTab, 0);
}

// The store is a file the reader may edit: a remembered address that could
// name no request or folder of a board is read as no address, and its tab
// as one that cannot be reopened; the others keep their scheme.
TEST(ConfigStore, RememberedAddressesAreReadAsTheBoardsAndThreadsTheyName) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(".config.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"1\">\n"
                 "  <session>\n"
                 "    <boardTabs front=\"0\">\n"
                 "      <board name=\"s\" url=\"https://a.example.net/news/\"/>\n"
                 "      <board name=\"p\" url=\"http://a.example.net/news/\"/>\n"
                 "      <board name=\"outside\" url=\"http://a.example.net/../\"/>\n"
                 "      <board name=\"other scheme\" url=\"file:///etc/\"/>\n"
                 "    </boardTabs>\n"
                 "    <threadViewBoards front=\"0\">\n"
                 "      <board name=\"s\" url=\"https://a.example.net/news/\" front=\"0\">\n"
                 "        <thread boardUrl=\"https://a.example.net/news/\" key=\"123\"/>\n"
                 "        <thread boardUrl=\"https://a.example.net/news/\" key=\"../1\"/>\n"
                 "        <thread boardUrl=\"ftp://a.example.net/news/\" key=\"123\"/>\n"
                 "      </board>\n"
                 "    </threadViewBoards>\n"
                 "  </session>\n"
                 "</config>\n");
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  const Session& s = store.session();
  const auto secure = BBS::BoardAddress::fromUrl("https://a.example.net/news/");
  ASSERT_TRUE(secure.has_value());
  ASSERT_EQ(s.boardTabs.size(), 4u);
  EXPECT_EQ(s.boardTabs[0].board, *secure);
  EXPECT_EQ(s.boardTabs[1].board, secure->withScheme(BBS::BoardAddress::Scheme::http));
  EXPECT_TRUE(s.boardTabs[2].board.empty());
  EXPECT_TRUE(s.boardTabs[3].board.empty());
  ASSERT_EQ(s.threadViewBoards.size(), 1u);
  EXPECT_EQ(s.threadViewBoards[0].board, *secure);
  const auto& threads = s.threadViewBoards[0].threads;
  ASSERT_EQ(threads.size(), 3u);
  EXPECT_EQ(threads[0].thread, BBS::ThreadAddress(*secure, "123"));
  EXPECT_TRUE(threads[1].thread.empty());
  EXPECT_TRUE(threads[2].thread.empty());
}

// A newer program's elements, at the top, in a section, in a list and in
// the session, survive this program's save, in their place.
TEST(ConfigStore, UnknownElementsAreKeptWhereTheyStood) {
  WorkingDirectory wd;
  writeFileBytes(wd.file(".config.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n"
                 "  <futureSection mode=\"x\">\n    <inner>value &amp; more</inner>\n"
                 "    <empty/>\n  </futureSection>\n"
                 "  <system>\n    <timeoutSeconds>60</timeoutSeconds>\n"
                 "    <futureSwitch>on</futureSwitch>\n  </system>\n"
                 "  <filters>\n    <words><rule>w</rule><regex>^a+$</regex></words>\n"
                 "  </filters>\n"
                 "  <session>\n    <futureLayout columns=\"3\"/>\n  </session>\n"
                 "</config>\n");
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  EXPECT_EQ(store.preferences().system.timeoutSeconds, 60);
  Preferences changed = store.preferences();
  changed.filters.words.clear();
  changed.system.timeoutSeconds = 45;
  ASSERT_TRUE(store.save(changed, store.session()));

  const std::string saved = readFileBytes(wd.file(".config.xml"));
  for (const char* kept : {"<futureSection mode=\"x\">", "<inner>value &amp; more</inner>",
                           "<empty/>", "<futureSwitch>on</futureSwitch>", "<regex>^a+$</regex>",
                           "<futureLayout columns=\"3\"/>"}) {
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
  }
  // The known values are this program's, the removed rule is gone.
  EXPECT_NE(saved.find("<timeoutSeconds>45</timeoutSeconds>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<rule>w</rule>"), std::string::npos) << saved;

  // Each kept element is inside the element it was found in.
  ConfigStore again;
  ASSERT_EQ(again.load().outcome, Outcome::loaded);
  const size_t system = saved.find("<system>");
  const size_t futureSwitch = saved.find("<futureSwitch>");
  EXPECT_LT(system, futureSwitch);
  EXPECT_LT(futureSwitch, saved.find("</system>"));
  const size_t words = saved.find("<words>");
  EXPECT_LT(words, saved.find("<regex>"));
  EXPECT_LT(saved.find("<regex>"), saved.find("</words>"));
  // Saving again changes nothing: kept elements are neither doubled nor
  // indented further.
  ASSERT_TRUE(again.save(again.preferences(), again.session()));
  EXPECT_EQ(readFileBytes(wd.file(".config.xml")), saved);
}

// Characters XML 1.0 cannot hold would make the file unreadable next time;
// they are left out, and the rest of the value stays.
TEST(ConfigStore, CharactersXmlCannotHoldAreLeftOut) {
  WorkingDirectory wd;
  Preferences p;
  p.writing.name = wxString("a\x01") + wxUniChar(0xFFFE) + "b\x1b" + "c";
  p.filters.words = {wxString("\x02\x03")};
  Session s;
  s.boardTabs = {{wxString("x\x07y"), BBS::BoardAddress()}};
  s.frontBoardTab = 0;
  ASSERT_TRUE(ConfigStore().save(p, s));
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  EXPECT_EQ(store.preferences().writing.name, "abc");
  EXPECT_TRUE(store.preferences().filters.words.empty());
  EXPECT_EQ(store.session().boardTabs.at(0).boardName, "xy");
}

// The toolkit copies and frees a tree by recursion: a store nested deeper
// than any of ours is set aside at start, never read into a tree, and the
// program starts with the defaults (it used to end with a stack overflow at
// start or at quit).
TEST(ConfigStore, StoreNestedTooDeepIsSetAsideUnread) {
  for (const int levels : {100000, 50000, 33}) {
    WorkingDirectory wd;
    std::string deep = "<?xml version=\"1.0\"?><config><system><timeoutSeconds>60</timeoutSeconds>";
    for (int i = 0; i < levels - 2; ++i) deep += "<a>";
    for (int i = 0; i < levels - 2; ++i) deep += "</a>";
    deep += "</system></config>";
    writeFileBytes(wd.file(".config.xml"), deep);
    ConfigStore store;
    const LoadResult result = store.load();
    EXPECT_EQ(result.outcome, Outcome::setAside) << levels;
    EXPECT_EQ(store.preferences().system.timeoutSeconds, Preferences().system.timeoutSeconds);
    EXPECT_EQ(readFileBytes(wd.file(".config.xml.broken")), deep);
    EXPECT_TRUE(store.save(store.preferences(), store.session()));
  }
}

// Unknown elements as deep as our limit are kept and written back.
TEST(ConfigStore, UnknownElementsWithinTheDepthLimitAreKept) {
  WorkingDirectory wd;
  std::string nested;
  for (int i = 0; i < 29; ++i) nested += "<n>";
  nested += "x";
  for (int i = 0; i < 29; ++i) nested += "</n>";
  writeFileBytes(wd.file(".config.xml"),
                 "<config><system><future>" + nested + "</future></system></config>");
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  ASSERT_TRUE(store.save(store.preferences(), store.session()));
  // The writer lays elements out on lines of their own.
  std::string saved = readFileBytes(wd.file(".config.xml"));
  saved.erase(std::remove_if(saved.begin(), saved.end(), [](char c) { return c == ' ' || c == '\n'; }),
              saved.end());
  EXPECT_NE(saved.find(nested), std::string::npos);
  ConfigStore again;
  EXPECT_EQ(again.load().outcome, Outcome::loaded);
}

// A title as long as a thread's whole dat would make every later start
// read it again, slowly: what is stored is cut to a title's length.
TEST(ConfigStore, LongNamesAndTitlesAreStoredCut) {
  WorkingDirectory wd;
  Session s;
  const BBS::BoardAddress address = *BBS::BoardAddress::fromUrl("http://example.net/b/");
  ThreadViewBoard board{"b", address, {}, 0};
  board.threads = {{"b", BBS::ThreadAddress(address, "1700000000"), wxString(1500000, 'T'), 0, 1}};
  s.threadViewBoards = {board};
  s.boardTabs = {{wxString(200000, 'N'), address}};
  ASSERT_TRUE(ConfigStore().save(Preferences(), s));
  EXPECT_LT(std::filesystem::file_size(wd.file(".config.xml")), 16u * 1024u);
  ConfigStore store;
  ASSERT_EQ(store.load().outcome, Outcome::loaded);
  EXPECT_EQ(store.session().threadViewBoards.at(0).threads.at(0).title,
            wxString(Settings::maxStoredTextCharacters, 'T'));
  EXPECT_EQ(store.session().boardTabs.at(0).boardName,
            wxString(Settings::maxStoredTextCharacters, 'N'));
}

// One huge value is parsed again with every piece the toolkit hands its
// parser: a file holding one is none of ours and is set aside.
TEST(ConfigStore, StoreWithAHugeValueIsSetAside) {
  WorkingDirectory wd;
  const std::string huge = "<config><session><boardTabs><board name=\"" +
                           std::string(4 * 1024 * 1024, 'n') +
                           "\" url=\"u\"/></boardTabs></session></config>";
  writeFileBytes(wd.file(".config.xml"), huge);
  ConfigStore store;
  EXPECT_EQ(store.load().outcome, Outcome::setAside);
  EXPECT_TRUE(store.session().boardTabs.empty());
}

// A program killed while it writes the store leaves the old file as it was:
// the new one is written beside it and only renamed over it when whole.
TEST(ConfigStore, CrashWhileSavingLeavesTheOldFileIntact) {
  WorkingDirectory wd;
  Preferences old;
  old.system.timeoutSeconds = 77;
  ASSERT_TRUE(ConfigStore().save(old, Session()));
  const std::string before = readFileBytes(wd.file(".config.xml"));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With no room for a single byte of any file, the kernel kills the
    // child as it starts to write the new store.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit noBytes{0, 0};
    setrlimit(RLIMIT_FSIZE, &noBytes);
    ConfigStore store;
    store.load();
    store.save(everyPreference(), everySessionValue());
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not stopped while writing: " << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

  EXPECT_EQ(readFileBytes(wd.file(".config.xml")), before);
  ConfigStore store;
  EXPECT_EQ(store.load().outcome, Outcome::loaded);
  EXPECT_EQ(store.preferences().system.timeoutSeconds, 77);
  // The next save still works beside what the crash left.
  EXPECT_TRUE(store.save(everyPreference(), Session()));
  ConfigStore after;
  after.load();
  EXPECT_EQ(after.preferences(), everyPreference());
}

}  // namespace
