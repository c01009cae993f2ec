/*
 * Drives the board list maker from a saved menu page to the XML file and back. A test writes
 * BoardList.htm into a working directory of its own, makeList turns it into 2ch.brd, and readList
 * or findBoardName reads that file again, mostly through a new maker because a maker keeps what it
 * has read. Two page layouts are covered: the old one, bounded by marker lines, and today's, built
 * from categories and links. Boxes and error reports are caught by RecordingUiRequests, and what
 * is left to tell after the job comes from problems() on the maker that ran it.
 */
#include "bbs/list_maker/board_list/BoardListMaker.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <wx/regex.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/DebugLog.h"
#include "support/RecordingUiRequests.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

using BBS::ListMaker::BoardInfo;
using BBS::ListMaker::BoardListMaker;

// The service writes its page in Shift_JIS; fixtures are written here in
// UTF-8 and converted.
const std::string startMarker = "<A HREF=http://info.2ch.net/guide/>2ch総合案内</A>";
// Ends the old form's list. Links on later lines are no boards, and a page that shows this line
// before the start marker gives no boards at all.
const std::string stopMarker =
    "【<B>チャット</B>】<A HREF=http://irc.2ch.net/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>";
// Logged by readList for a file that exists but cannot be parsed; a missing file must not cause
// it.
const std::string debugLine = "@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。";

// makeList is given only the name of the file to write, so the page has to lie under this fixed
// name in the working directory.
void writePage(const WorkingDirectory& wd, const std::string& utf8) {
  writeFileBytes(wd.file("BoardList.htm"), toShiftJis(utf8));
}

// The string is built while the temporary buffer of utf8_str() is still alive; keeping the pointer
// beyond this expression would leave it dangling.
std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// A board list as UTF-8 strings, each entry "url|name|id", for readable
// comparisons.
using Entries = std::vector<std::vector<std::string>>;
// Index 0 of each inner vector is the category's own entry, with empty url and id, as in "|ニュース|";
// the boards start at index 1.
Entries entries(const BBS::ListMaker::BoardList& list) {
  Entries out;
  for (const auto& category : list) {
    out.emplace_back();
    for (const BoardInfo& entry : category) {
      out.back().push_back(utf8(entry.url) + "|" + utf8(entry.name) + "|" + utf8(entry.id));
    }
  }
  return out;
}

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Two categories; a category line that is also a board; "&" and "&amp;" in
// names; XML's special characters in a category name; lines outside the
// markers.
const std::string twoCategoryPage =
    "<HTML><BODY>\n"
    "<A HREF=http://before.example/before/>前</A>\n" +
    startMarker +
    "\n"
    "<B>ニュース</B><BR><A HREF=http://h1.example/newsplus/>"
    "ニュース速報+</A><br>\n"
    "<A HREF=http://h2.example/news/>ニュース速報</A><br>\n"
    "<A HREF=http://h3.example/food/ TARGET=_blank>A&B料理</A>\n"
    "<B>趣味 & \"遊び\" <x</B><A HREF=http://h4.example/hobby/>"
    "趣味&amp;遊び</A>\n"
    "<A HREF=http://h5.example/game/>ゲーム</A>\n" +
    stopMarker +
    "\n"
    "<A HREF=http://after.example/after/>後</A>\n"
    "</BODY></HTML>\n";

// Ids run on across categories, so the first board of the second one has 3, not 0. In the old form
// a reference in a name stays as written: "趣味&amp;遊び" keeps its "&amp;" here and therefore stands
// as "&amp;amp;" in the file.
const Entries twoCategoryEntries = {
    {"|ニュース|", "http://h1.example/newsplus/|ニュース速報+|0",
     "http://h2.example/news/|ニュース速報|1", "http://h3.example/food/|A&B料理|2"},
    {"|趣味 & \"遊び\" <x|", "http://h4.example/hobby/|趣味&amp;遊び|3",
     "http://h5.example/game/|ゲーム|4"},
};

// Fixes the exact layout, including the last </category> and </BoardList> sharing a line and the
// absence of a final line break. A change in indentation or escaping fails here even if the file
// would still read back the same.
TEST(BoardListMakerMakeList, WritesTheFileByteForByte) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")),
            declaration +
                "<BoardList>\n"
                "    <category name=\"ニュース\">\n"
                "        <board Url=\"http://h1.example/newsplus/\" Name=\"ニュース速報+\" "
                "Id=\"0\"/>\n"
                "        <board Url=\"http://h2.example/news/\" Name=\"ニュース速報\" Id=\"1\"/>\n"
                "        <board Url=\"http://h3.example/food/\" Name=\"A&amp;B料理\" Id=\"2\"/>\n"
                "    </category>\n"
                "    <category name=\"趣味 &amp; &quot;遊び&quot; &lt;x\">\n"
                "        <board Url=\"http://h4.example/hobby/\" Name=\"趣味&amp;amp;遊び\" "
                "Id=\"3\"/>\n"
                "        <board Url=\"http://h5.example/game/\" Name=\"ゲーム\" Id=\"4\"/>\n"
                "    </category></BoardList>");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.errors.empty());
}

TEST(BoardListMakerMakeList, ReadsBackWhatThePageHolds) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")), twoCategoryEntries);
}

// With no stored list to protect, makeList returns false but still writes a valid file with an
// empty root, so a later readList finds no boards instead of a broken file.
TEST(BoardListMakerMakeList, PagesWithoutBoards) {
  const struct {
    const char* what;
    std::string page;  // empty: no "BoardList.htm" at all
  } cases[] = {
      {"no start marker", "<B>カテ</B><A HREF=http://h.example/a/>A</A>\n" + stopMarker + "\n"},
      {"stop marker before the start marker",
       stopMarker + "\n" + startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n"},
      {"page missing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingDirectory wd;
    RecordingUiRequests ui;
    // An empty string skips the write altogether, so this case runs without the page file. In the
    // next test the same empty string is written and makes a page of zero bytes.
    if (!c.page.empty()) writePage(wd, c.page);
    EXPECT_FALSE(BoardListMaker().makeList("2ch.brd"));
    EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), declaration + "<BoardList>\n</BoardList>");
    EXPECT_TRUE(BoardListMaker().readList("2ch.brd").empty());
    EXPECT_TRUE(ui.messages.empty());
  }
}

// The counterpart of the test above: once a list with boards is stored, a page that yields none
// makes makeList return false and leaves that file untouched, byte for byte.
TEST(BoardListMakerMakeList, APageWithoutBoardsKeepsTheStoredList) {
  const struct {
    const char* what;
    std::string page;
  } cases[] = {
      {"a maintenance page", "<HTML><BODY>メンテナンス中です</BODY></HTML>\n"},
      {"an empty page", ""},
      {"the start marker and no board", startMarker + "\n<BR>\n" + stopMarker + "\n"},
      {"boards after the stop marker",
       stopMarker + "\n" + startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingDirectory wd;
    RecordingUiRequests ui;
    writePage(wd, twoCategoryPage);
    BoardListMaker().makeList("2ch.brd");
    // Taken after the first run and before the page is replaced, so the comparison below is with
    // the list that the second run must keep.
    const std::string stored = readFileBytes(wd.file("2ch.brd"));
    writePage(wd, c.page);

    EXPECT_FALSE(BoardListMaker().makeList("2ch.brd"));
    EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), stored);
    EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")), twoCategoryEntries);
  }
}

TEST(BoardListMakerMakeList, WithoutStopMarkerReadsToTheEnd) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  // The last line has neither a stop marker nor a line break after it, yet its board must be
  // listed.
  writePage(wd, startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n" +
                    "<A HREF=http://h.example/last/>最後</A>");
  BoardListMaker().makeList("2ch.brd");
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|カテ|", "http://h.example/a/|A|0", "http://h.example/last/|最後|1"}}));
}

// The caption tells which part a line lacks: エラー1 the category name, エラー2 the address, エラー3 the
// board name. A line can lack two, so "<BR>" asks for two boxes, and an ftp address counts as
// none.
TEST(BoardListMakerMakeList, ShowsUnparsableLinesAndSkipsTheirEntries) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  const std::string noCategory = "<B></B><A HREF=http://h.example/b/>B</A>";
  const std::string noAddress = "<A HREF=ftp://h.example/c/>C</A>";
  const std::string noName = "<A HREF=http://h.example/d/>";
  const std::string nothing = "<BR>";
  // The last board's line opens with a stray "</A>", so the end of its name has to be sought after
  // the link and not at the first closing tag of the line.
  writePage(wd, startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n" + noCategory +
                    "\n" + noAddress + "\n" + noName + "\n" + nothing + "\n" +
                    "</A><A HREF=http://h.example/e/>E</A>\n" + stopMarker + "\n");
  BoardListMaker().makeList("2ch.brd");
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& m : ui.messages) shown.emplace_back(m.caption, m.text);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"エラー1", noCategory},
                                                                     {"エラー2", noAddress},
                                                                     {"エラー3", noName},
                                                                     {"エラー2", nothing},
                                                                     {"エラー3", nothing}}));
  // The board of a line without a category name still counts, in the
  // category before it; skipped boards take no id.
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|カテ|", "http://h.example/a/|A|0", "http://h.example/b/|B|1",
                      "http://h.example/e/|E|2"}}));
}

TEST(BoardListMakerMakeList, ManyUnparsableLinesAskForFiveBoxesAndOneThatCountsTheRest) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  std::string page = startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n";
  for (int i = 0; i < 209; ++i) page += "<BR>line " + std::to_string(i) + "\n";
  writePage(wd, page + stopMarker + "\n");

  // The maker is kept in a variable because problems() is asked of the object that ran the job.
  BoardListMaker maker;
  EXPECT_TRUE(maker.makeList("2ch.brd"));
  // What the reader is told after the job follows the boxes of the job.
  ui.show(maker.problems());
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& m : ui.messages) shown.emplace_back(m.caption, m.text);
  // Each line lacks both its address and its name.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"エラー2", "<BR>line 0"},
                       {"エラー3", "<BR>line 0"},
                       {"エラー2", "<BR>line 1"},
                       {"エラー3", "<BR>line 1"},
                       {"エラー2", "<BR>line 2"},
                       {"えらー", "ほかに 206 行を読めませんでした。。。"}}));
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|カテ|", "http://h.example/a/|A|0"}}));
}

// A tab survives only if the file holds it as a character reference, since an XML parser turns a
// raw tab in an attribute into a space. U+0001 is not allowed in XML 1.0 at all and comes back as
// U+FFFD, the bytes EF BF BD.
TEST(BoardListMakerMakeList, CharactersXmlCannotHoldStillReadBack) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  // The literal is split after \x01 because a hex escape takes every hex digit that follows;
  // joined to the "c" it would mean the single character 0x1C.
  writePage(wd, startMarker + "\n<B>a\tb\x01" + "c</B><A HREF=http://h.example/\"q\"/>x\ty</A>\n");
  BoardListMaker().makeList("2ch.brd");
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|a\tb\xEF\xBF\xBD"
                      "c|",
                      "http://h.example/\"q\"/|x\ty|0"}}));
}

TEST(BoardListMakerMakeList, ReplacesTheOldFileLeavingNothingBeside) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  // Longer than the new list, so a tail of the old content would show if the file were overwritten
  // without being cut.
  writeFileBytes(wd.file("2ch.brd"), std::string(4096, 'o'));
  writePage(wd, startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n");
  EXPECT_TRUE(BoardListMaker().makeList("2ch.brd"));
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")),
            declaration +
                "<BoardList>\n    <category name=\"カテ\">\n        <board "
                "Url=\"http://h.example/a/\" Name=\"A\" Id=\"0\"/>\n    </category></BoardList>");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(wd.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order. After sorting, "2ch.brd" comes first because '2' is
  // below 'B' in byte order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2ch.brd", "BoardList.htm"}));
}

TEST(BoardListMakerMakeList, ReportsAnOldFileItCannotReplaceAndKeepsIt) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  // A folder that is not empty can be neither opened as a file nor replaced by one, which makes
  // the write fail on purpose.
  writeFileBytes(wd.file("2ch.brd/kept"), "x");  // a folder holds the name
  BoardListMaker().makeList("2ch.brd");
  // Stops the test if there is no report, because errors[0] is read next.
  ASSERT_EQ(ui.errors.size(), 1u);
  const auto& e = ui.errors[0];
  EXPECT_EQ(e.cause, "can't open / find / delete file.");
  EXPECT_EQ(e.message, "you have not report this log...");
  EXPECT_EQ(e.className, "BoardListMaker");
  EXPECT_EQ(e.operation, "makeList");
  EXPECT_EQ(e.line, "34");
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd/kept")), "x");
  // The page and the folder only: a failed replacement must not leave a half-finished file beside
  // them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(wd.path()), {}), 2);
}

// One thread rewrites the list 200 times while this one keeps reading it. A read that met a
// missing, empty or partly written file would differ from the expected entries and be counted as
// wrong.
TEST(BoardListMakerMakeList, ReadersRunningMeanwhileAlwaysFindAWholeFile) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  DebugLog log;
  log.Open();
  DebugLog::setApplicationLog(&log);
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  // Atomic, because the writer thread sets it while the reading loop polls it.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) BoardListMaker().makeList("2ch.brd");
    done = true;
  });
  int reads = 0, wrong = 0;
  // The second condition forces at least one read even if the writer has finished before the loop
  // begins; otherwise the test could pass without having read anything.
  while (!done || reads == 0) {
    if (entries(BoardListMaker().readList("2ch.brd")) != twoCategoryEntries) ++wrong;
    ++reads;
  }
  // Joined before the log is taken away, since the writer's makers may still use it, and the log
  // must be unset before the local object behind it is destroyed.
  writer.join();
  DebugLog::setApplicationLog(nullptr);
  EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
  // Checked apart from the counter: no read may have taken the file for a broken one.
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")).find(debugLine), std::string::npos);
}

// An empty file is treated like one cut off in the middle: the list stays empty and the log gets
// its line.
TEST(BoardListMakerReadList, BrokenFileWritesTheDebugLineAndGivesNothing) {
  for (const std::string& content : {std::string(""), declaration + "<BoardList>\n    <category"}) {
    WorkingDirectory wd;
    DebugLog log;
    log.Open();
    DebugLog::setApplicationLog(&log);
    writeFileBytes(wd.file("2ch.brd"), content);
    EXPECT_TRUE(BoardListMaker().readList("2ch.brd").empty());
    DebugLog::setApplicationLog(nullptr);
    const std::string written = readFileBytes(wd.file("kestrune.log"));
    // Only the end of the log is compared, because the file starts with a header line; the 2
    // stands for the closing "\r\n".
    EXPECT_EQ(written.substr(written.size() - debugLine.size() - 2), debugLine + "\r\n");
  }
}

// A file that does not exist is no fault, unlike an empty one, so the log holds nothing beyond the
// header it was opened with.
TEST(BoardListMakerReadList, MissingFileGivesNothingAndLogsNothing) {
  WorkingDirectory wd;
  DebugLog log;
  log.Open();
  DebugLog::setApplicationLog(&log);
  EXPECT_TRUE(BoardListMaker().readList("2ch.brd").empty());
  DebugLog::setApplicationLog(nullptr);
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")),
            std::string(DebugLog::header().utf8_str()) + "\r\n");
}

// The same positional reading as in the file reader, here through readList: a board with no
// attributes gives "||" and stays in the list, and comments, text and nested elements add nothing.
TEST(BoardListMakerReadList, TakesAttributesByPositionAndMissingOnesEmpty) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("2ch.brd"),
                 declaration +
                     "<BoardList><category/>\n"
                     "<category title=\"c\"><!-- note -->text<board/>"
                     "<board Url=\"u\"/><board a=\"1\" b=\"2\" c=\"3\" d=\"4\"/>"
                     "<board><inner/></board></category></BoardList>");
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"||"}, {"|c|", "||", "u||", "1|2|3", "||"}}));
}

// The first read gives the entries once although makeList ran on the same maker, so the boards it
// wrote are not in the list that readList adds to. The second read appends to the first one's
// result and doubles it, so a caller who wants just the file's content needs a new maker.
TEST(BoardListMakerReadList, SecondReadOnOneMakerAppendsAgain) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  BoardListMaker maker;
  maker.makeList("2ch.brd");
  EXPECT_EQ(entries(maker.readList("2ch.brd")), twoCategoryEntries);
  Entries doubled = twoCategoryEntries;
  doubled.insert(doubled.end(), twoCategoryEntries.begin(), twoCategoryEntries.end());
  EXPECT_EQ(entries(maker.readList("2ch.brd")), doubled);
}

// Entries are tried in file order and the key may stand anywhere in the address, so "news" gives
// the newsplus board, whose address contains it and comes earlier. No match and a missing file
// both give an empty name.
TEST(BoardListMakerFindBoardName, FindsTheFirstEntryWhoseAddressContainsTheKey) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  const struct {
    std::string key, name;
  } cases[] = {
      {"newsplus", "ニュース速報+"},
      {"news", "ニュース速報+"},  // listed before news, and contains it
      {"game", "ゲーム"},
      {"", "ニュース"},  // an empty key is contained in the first category's entry
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(BoardListMaker().findBoardName("2ch.brd", wxString::FromUTF8(c.key))), c.name)
        << c.key;
  }
  EXPECT_EQ(utf8(BoardListMaker().findBoardName("missing.brd", "news")), "");
}

// --- Today's form ------------------------------------------------------------

std::string fixture(const std::string& name) {
  // Built from the source directory, because the tests work in temporary directories where a
  // relative path would not reach the fixtures.
  return readFileBytes(std::string(KESTRUNE_SOURCE_DIR) +
                       "/tests/bbs/list_maker/board_list/fixtures/" + name);
}

// Every board entry of a list, "url|name", in order, categories left out.
std::vector<std::string> boardsOf(const Entries& list) {
  std::vector<std::string> boards;
  for (const auto& category : list) {
    // Starts at 1 to pass over the category's own entry. Cutting at the last '|' drops the id,
    // which depends on the position in the menu: "u|n|7" becomes "u|n".
    for (size_t i = 1; i < category.size(); ++i) {
      boards.push_back(category[i].substr(0, category[i].rfind('|')));
    }
  }
  return boards;
}

std::vector<std::string> categoryNames(const Entries& list) {
  std::vector<std::string> names;
  // Removes the two separators around the name, "|地震|" giving "地震". This relies on a category
  // having an empty url and id.
  for (const auto& category : list) names.push_back(category[0].substr(1, category[0].size() - 2));
  return names;
}

// Saved menus of today's form: the service's of 2024 on 5ch.net, and the
// same after the move of 2026 to 5ch.io; both list the sister service's
// boards on bbspink.com.
TEST(BoardListMakerTodaysForm, GivesEveryBoardOfASavedMenuWithItsScheme) {
  for (const char* saved : {"bbsmenu-2024.html", "bbsmenu-2026.html"}) {
    SCOPED_TRACE(saved);
    WorkingDirectory wd;
    RecordingUiRequests ui;
    writeFileBytes(wd.file("BoardList.htm"), fixture(saved));
    BoardListMaker maker;
    EXPECT_TRUE(maker.makeList("2ch.brd"));
    EXPECT_TRUE(maker.problems().empty());
    EXPECT_TRUE(ui.messages.empty());
    const Entries list = entries(BoardListMaker().readList("2ch.brd"));

    // The links before the first category and those of "他のサイト" are no
    // boards; every other link is one.
    const std::vector<std::string> names = categoryNames(list);
    // Stops here on a wrong count, because the fixed indexes used further down need these
    // categories to exist.
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "地震");
    EXPECT_EQ(names[3], "ニュース");
    EXPECT_EQ(names.back(), "BBSPINK");
    const std::vector<std::string> boards = boardsOf(list);
    EXPECT_EQ(boards.size(), 251u);
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    const std::string domain = saved == std::string("bbsmenu-2024.html") ? "5ch.net" : "5ch.io";
    // Each board needs https, a single server label before the domain, one key between slashes and
    // a name that is not empty.
    const wxRegEx address("^https://[a-z0-9]+\\.(" + domain + "|bbspink\\.com)/[a-z0-9]+/\\|.+$");
    for (const std::string& board : boards) {
      EXPECT_TRUE(address.Matches(wxString::FromUTF8(board))) << board;
    }
    EXPECT_EQ(boards.front(), "https://headline." + domain + "/bbynamazu/|地震headline");
    EXPECT_EQ(boards.back(), "https://phoebe.bbspink.com/pinkn/|PINK相談室");
    // A board listed in two categories stands in both, where the menu puts it.
    const std::string newsplus = "https://lavender." + domain + "/newsplus/|ニュース速報+";
    // Id 4 on the first board of the second category means that the first category took 0 to 3.
    EXPECT_EQ(list[1][1], newsplus + "|4");
    // Compared without the id, since the second listing of the same board gets a number of its
    // own.
    EXPECT_EQ(list[3].back().substr(0, newsplus.size()), newsplus);
    // A reference in a name is read as the character it stands for.
    EXPECT_NE(std::find(boards.begin(), boards.end(),
                        "https://nozomi." + domain + "/foodd/|料理避難所&雑談"),
              boards.end());
    // Two boards on one line are two boards.
    const auto game = std::find(names.begin(), names.end(), "ゲーム") - names.begin();
    // The category's own entry and eleven boards.
    EXPECT_EQ(list[game].size(), 12u);
  }
}

// Rewrites the addresses of the earlier list and expects the later one exactly, so names, ids,
// categories and order must all agree. Boards on bbspink.com contain no ".5ch.net/" and have to be
// equal as they are.
TEST(BoardListMakerTodaysForm, TheMoveToTheNewDomainChangesOnlyTheAddresses) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writeFileBytes(wd.file("BoardList.htm"), fixture("bbsmenu-2024.html"));
  BoardListMaker().makeList("2ch.brd");
  Entries before = entries(BoardListMaker().readList("2ch.brd"));
  writeFileBytes(wd.file("BoardList.htm"), fixture("bbsmenu-2026.html"));
  BoardListMaker().makeList("2ch.brd");
  const Entries after = entries(BoardListMaker().readList("2ch.brd"));
  for (auto& category : before) {
    for (std::string& entry : category) {
      // 9 is the length of ".5ch.net/"; the slash is part of the match, so only the end of a host
      // name is replaced.
      const size_t at = entry.find(".5ch.net/");
      if (at != std::string::npos) entry.replace(at, 9, ".5ch.io/");
    }
  }
  EXPECT_EQ(after, before);
}

// Mixes the variants a menu may contain. Unquoted, single-quoted and double-quoted links all
// count, the host is put in lower case, and a <b> inside a link belongs to the name instead of
// opening a category. Links without a board key, to a page below one or to another site are left
// out without a notice, and neither the empty <B></B> nor 空, which has no boards, becomes a
// category.
TEST(BoardListMakerTodaysForm, ReadsTheLayoutOfTodaysMenu) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd,
            "<HTML><BODY><font size=2>\n"
            "<A HREF=https://www.5ch.io/ TARGET=\"_top\">5ちゃんねる</A><br>\n"
            "<A HREF=https://info.5ch.io/guide/>案内</A><br>\n"
            "<br><br><B>ニュース</B><br>\n"
            "<A HREF=https://egg.5ch.io/news/>ニュース速報</A><br>"
            "<a href=\"http://Egg.5ch.io/newsplus/\" target=_blank>ニュース<b>速報</b>+</a><br>\n"
            "<A HREF=https://newsnavi.5ch.io/>ニュースナビ</A><br>\n"
            "<A HREF=https://egg.5ch.io/kako/2020.html>過去ログ</A><br>\n"
            "<br><br><B></B><br><B>趣味 &amp; 生活</B><br>\n"
            "<A HREF='https://x.bbspink.com/pink/'>&lt;PINK&gt; &#12354;&#x3044;</A><br>\n"
            "<A HREF=https://egg.5ch.io/news/>ニュース速報</A>\n"
            "<br><br><B>空</B><br>\n"
            "<A HREF=https://www.example.com/>よそ</A><br>\n"
            "</font></BODY></HTML>\n");
  BoardListMaker maker;
  EXPECT_TRUE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(maker.problems().empty());
  // The board listed under both categories appears twice, with ids 0 and 3. The references
  // &#12354; and &#x3044; are decoded to あ and い, unlike in the old form.
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|ニュース|", "https://egg.5ch.io/news/|ニュース速報|0",
                      "http://egg.5ch.io/newsplus/|ニュース速報+|1"},
                     {"|趣味 & 生活|", "https://x.bbspink.com/pink/|<PINK> あい|2",
                      "https://egg.5ch.io/news/|ニュース速報|3"}}));
}

// Boards that cannot be stored are left out and counted in one notice after
// the job; the others are listed.
TEST(BoardListMakerTodaysForm, SkipsBoardsThatCannotBeStoredAndTellsOnceHowMany) {
  const std::string good = "<A HREF=https://egg.5ch.io/news/>ニュース</A><br>\n";
  // Thirteen links, matching the number in the notice. They fail on the scheme, on path steps out
  // of the folder, plain or percent-encoded, on a malformed host (a label of 64 characters is one
  // more than DNS allows), on a port or user name, on an overlong key, or on an empty name.
  const std::vector<std::string> unstorable = {
      "<A HREF=javascript:alert(1)>罠</A><br>",
      "<A HREF=\"file:///etc/passwd\">罠</A><br>",
      "<A HREF=https://egg.5ch.io/../>上</A><br>",
      "<A HREF=https://egg.5ch.io/../../etc/>上の上</A><br>",
      "<A HREF=https://egg.5ch.io/a%2F..%2F/>符号</A><br>",
      "<A HREF=https://egg..5ch.io/news/>空のラベル</A><br>",
      "<A HREF=https://-egg.5ch.io/news/>ハイフン</A><br>",
      "<A HREF=https://" + std::string(64, 'a') + ".5ch.io/news/>長いラベル</A><br>",
      "<A HREF=https://" + std::string(300, 'a') + "/news/>長い名前</A><br>",
      "<A HREF=https://egg.5ch.io:8080/news/>ポート</A><br>",
      "<A HREF=https://user@egg.5ch.io/news/>ユーザー</A><br>",
      "<A HREF=https://egg.5ch.io/" + std::string(256, 'k') + "/>長いキー</A><br>",
      "<A HREF=https://egg.5ch.io/news/></A><br>",
  };
  // The script link before the first category is outside the list and not counted, so the notice
  // says 13 and not 14.
  std::string page = "<A HREF=javascript:void(0)>カテゴリーの前</A>\n<B>カテ</B><br>\n" + good;
  for (const std::string& line : unstorable) page += line + "\n";
  page += "<A HREF=https://egg.5ch.io/last/>最後</A><br>\n";
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, page);

  BoardListMaker maker;
  EXPECT_TRUE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(ui.messages.empty());
  ui.show(maker.problems());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "板一覧");
  EXPECT_EQ(ui.messages[0].text,
            "板一覧の 13 件は板として保存できないため、載せませんでした。");
  // The skipped boards take no ids: the two that remain are numbered 0 and 1.
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|カテ|", "https://egg.5ch.io/news/|ニュース|0",
                      "https://egg.5ch.io/last/|最後|1"}}));
}

// Guards against a limit on the number of boards. The last one has i = 9999, so its server is s49
// (9999 % 50) and its id 9999; the size of 10001 includes the category's own entry.
TEST(BoardListMakerTodaysForm, TenThousandBoardsAreAllListed) {
  std::string page = "<B>多い</B><br>\n";
  for (int i = 0; i < 10000; ++i) {
    page += "<A HREF=https://s" + std::to_string(i % 50) + ".5ch.io/b" + std::to_string(i) +
            "/>板" + std::to_string(i) + "</A><br>\n";
  }
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, page);
  BoardListMaker maker;
  EXPECT_TRUE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(maker.problems().empty());
  const Entries list = entries(BoardListMaker().readList("2ch.brd"));
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0].size(), 10001u);
  EXPECT_EQ(list[0].back(), "https://s49.5ch.io/b9999/|板9999|9999");
}

// Links count as boards only after a category has begun. These two come before any, so the page
// yields no boards, makeList returns false and the earlier file stays, without a notice about
// skipped links.
TEST(BoardListMakerTodaysForm, AMenuWithoutCategoriesListsNothingAndKeepsTheStoredList) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  const std::string stored = readFileBytes(wd.file("2ch.brd"));
  writePage(wd,
            "<A HREF=https://egg.5ch.io/news/>ニュース</A><br>\n"
            "<A HREF=https://egg.5ch.io/newsplus/>ニュース+</A><br>\n");
  BoardListMaker maker;
  EXPECT_FALSE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(maker.problems().empty());
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), stored);
}

// A page that shows the old form's guide line after lines of today's form is
// read in the old form, as it always was.
TEST(BoardListMakerTodaysForm, AMarkerOfTheOldFormMakesThePageOfThatForm) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  // The expected entries show which form was used: 今日の is missing because it stands before the
  // start marker, and "趣味&amp;遊び" keeps its reference, which today's form would have decoded.
  writePage(wd, "<B>今日の</B><br>\n<A HREF=https://egg.5ch.io/news/>ニュース</A><br>\n" +
                    twoCategoryPage);
  BoardListMaker maker;
  EXPECT_TRUE(maker.makeList("2ch.brd"));
  EXPECT_TRUE(maker.problems().empty());
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")), twoCategoryEntries);
}

}  // namespace
