#include "bbs/list_maker/board_list/BoardListMaker.h"

#include <gtest/gtest.h>
#include <iconv.h>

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
const std::string stopMarker =
    "【<B>チャット</B>】<A HREF=http://irc.2ch.net/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>";
const std::string debugLine = "@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。";

void writePage(const WorkingDirectory& wd, const std::string& utf8) {
  writeFileBytes(wd.file("BoardList.htm"), toShiftJis(utf8));
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

// A board list as UTF-8 strings, each entry "url|name|id", for readable
// comparisons.
using Entries = std::vector<std::vector<std::string>>;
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

const Entries twoCategoryEntries = {
    {"|ニュース|", "http://h1.example/newsplus/|ニュース速報+|0",
     "http://h2.example/news/|ニュース速報|1", "http://h3.example/food/|A&B料理|2"},
    {"|趣味 & \"遊び\" <x|", "http://h4.example/hobby/|趣味&amp;遊び|3",
     "http://h5.example/game/|ゲーム|4"},
};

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
    if (!c.page.empty()) writePage(wd, c.page);
    EXPECT_FALSE(BoardListMaker().makeList("2ch.brd"));
    EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), declaration + "<BoardList>\n</BoardList>");
    EXPECT_TRUE(BoardListMaker().readList("2ch.brd").empty());
    EXPECT_TRUE(ui.messages.empty());
  }
}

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
  writePage(wd, startMarker + "\n<B>カテ</B><A HREF=http://h.example/a/>A</A>\n" +
                    "<A HREF=http://h.example/last/>最後</A>");
  BoardListMaker().makeList("2ch.brd");
  EXPECT_EQ(entries(BoardListMaker().readList("2ch.brd")),
            (Entries{{"|カテ|", "http://h.example/a/|A|0", "http://h.example/last/|最後|1"}}));
}

TEST(BoardListMakerMakeList, ShowsUnparsableLinesAndSkipsTheirEntries) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  const std::string noCategory = "<B></B><A HREF=http://h.example/b/>B</A>";
  const std::string noAddress = "<A HREF=ftp://h.example/c/>C</A>";
  const std::string noName = "<A HREF=http://h.example/d/>";
  const std::string nothing = "<BR>";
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

TEST(BoardListMakerMakeList, CharactersXmlCannotHoldStillReadBack) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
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
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"2ch.brd", "BoardList.htm"}));
}

TEST(BoardListMakerMakeList, ReportsAnOldFileItCannotReplaceAndKeepsIt) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  writePage(wd, twoCategoryPage);
  writeFileBytes(wd.file("2ch.brd/kept"), "x");  // a folder holds the name
  BoardListMaker().makeList("2ch.brd");
  ASSERT_EQ(ui.errors.size(), 1u);
  const auto& e = ui.errors[0];
  EXPECT_EQ(e.cause, "can't open / find / delete file.");
  EXPECT_EQ(e.message, "you have not report this log...");
  EXPECT_EQ(e.className, "BoardListMaker");
  EXPECT_EQ(e.operation, "makeList");
  EXPECT_EQ(e.line, "34");
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd/kept")), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(wd.path()), {}), 2);
}

TEST(BoardListMakerMakeList, ReadersRunningMeanwhileAlwaysFindAWholeFile) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  DebugLog log;
  log.Open();
  DebugLog::setApplicationLog(&log);
  writePage(wd, twoCategoryPage);
  BoardListMaker().makeList("2ch.brd");
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) BoardListMaker().makeList("2ch.brd");
    done = true;
  });
  int reads = 0, wrong = 0;
  while (!done || reads == 0) {
    if (entries(BoardListMaker().readList("2ch.brd")) != twoCategoryEntries) ++wrong;
    ++reads;
  }
  writer.join();
  DebugLog::setApplicationLog(nullptr);
  EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
  EXPECT_EQ(readFileBytes(wd.file("kestrune.log")).find(debugLine), std::string::npos);
}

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
    EXPECT_EQ(written.substr(written.size() - debugLine.size() - 2), debugLine + "\r\n");
  }
}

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

}  // namespace
