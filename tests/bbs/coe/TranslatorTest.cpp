#include "bbs/coe/Translator.h"

#include "bbs/coe/MessageFilter.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using BBS::Coe::Translator;
using BBS::Coe::UrlClass;

const std::string head =
    "<html> \n<head> \n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"> \n<title>";
const std::string headEnd = "</title> \n</head>  \n<body>   \n";
const std::string tail = "</body> \n</html> \n";

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The service's files are Shift_JIS; the tables are written in UTF-8.
std::string shiftJis(const std::string& text) {
  const wxCharBuffer bytes = wxString::FromUTF8(text.c_str()).mb_str(wxCSConv("CP932"));
  return std::string(bytes.data(), bytes.length());
}

// The start of message number n: its link target and its number.
std::string numbered(int n) {
  return "<a name=\"" + std::to_string(n) + "\"></a>" + std::to_string(n) + " ：";
}

// A well-formed message as the page shows it.
std::string message(int n, const std::string& name, const std::string& mail,
                    const std::string& date, const std::string& body) {
  return numbered(n) + "<b><font color=\"#006600\">" + name + "</font></b> [" + mail + "] " +
         date + "<br> " + body + "<br><br>\n";
}

// The title's heading above the first message.
std::string heading(const std::string& title) {
  return "<font size=\"+1\" color=\"#CC0000\"><b>" + title + "</b></font><br><br>\n";
}

// What the page shows of a body longer than a field may be: its first
// 65,536 characters and a line saying how many were left out.
std::string shownBody(const std::string& text) {
  const wxString whole = wxString::FromUTF8(text);
  if (whole.length() <= 65536) return text;
  return utf8(whole.Left(65536)) +
         "<br><font color=\"#808080\">（長すぎるため、ここから先の " +
         std::to_string(whole.length() - 65536) + " 文字を省略しました）</font>";
}

struct Translation {
  std::string title;
  std::string page;
};

Translation translateBytes(const std::string& bytes) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("1234567890.dat"), bytes);
  Translator translator;
  wxString page = "left over";
  const wxString& title = translator.translate("1234567890.dat", page);
  return {utf8(title), utf8(page)};
}

// The messages of a page: what stands between the head (with the title's
// heading) and the tail.
std::string body(const std::string& page) {
  std::size_t start = page.find(headEnd);
  if (start == std::string::npos || page.size() < tail.size()) return "<no body>";
  start += headEnd.size();
  const std::string headingStart = "<font size=\"+1\"";
  if (page.compare(start, headingStart.size(), headingStart) == 0) {
    start = page.find("</b></font><br><br>\n", start) + 20;
  }
  return page.substr(start, page.size() - tail.size() - start);
}

std::string renderLine(const std::string& datLine) {
  return body(translateBytes(shiftJis(datLine) + "\n").page);
}

std::string linked(const std::string& text) {
  wxString out = "[";
  Translator::linkUrls(wxString::FromUTF8(text.c_str()), out);
  return utf8(out).substr(1);
}

struct LineCase {
  std::string datLine;
  std::string rendered;
};

void expectRendered(const std::vector<LineCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.datLine);
    EXPECT_EQ(renderLine(c.datLine), c.rendered);
  }
}

TEST(TranslatorPage, WholePageForTwoMessages) {
  const Translation result = translateBytes(shiftJis(
      "名無しさん<>sage<>2024/01/02(火) 03:04:05.67 ID:AbCd<> 一行目 <br> 二行目 <>スレの題 "
      "&amp; 名前\n"
      "名無し<><>2024/01/02(火) 03:05:00.00 ID:EfGh<> 返事 <>\n"));
  EXPECT_EQ(result.title, "スレの題 &amp; 名前");
  // The title stands once, above the first message; every message ends alike.
  EXPECT_EQ(result.page,
            head + "スレの題 &amp; 名前" + headEnd + heading("スレの題 &amp; 名前") +
                message(1, "名無しさん", "sage", "2024/01/02(火) 03:04:05.67 ID:AbCd",
                        " 一行目 <br> 二行目 ") +
                message(2, "名無し", "", "2024/01/02(火) 03:05:00.00 ID:EfGh", " 返事 ") + tail);
}

TEST(TranslatorPage, MissingOrUnreadableFileGivesAnEmptyPage) {
  WorkingDirectory wd;
  std::filesystem::create_directory(wd.file("folder"));
  writeFileBytes(wd.file("empty.dat"), "");
  for (const char* path : {"missing.dat", "folder", "empty.dat"}) {
    SCOPED_TRACE(path);
    Translator translator;
    wxString page = "left over";
    EXPECT_TRUE(translator.translate(path, page).empty());
    EXPECT_EQ(utf8(page), head + tail);
    EXPECT_EQ(translator.messageCount(), 0u);
  }
}

TEST(TranslatorPage, TitleBelongsToTheLastFileTranslated) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("a.dat"), "n<>m<>d<>b<>first\nn<>m<>d<>b<>second\n");
  Translator translator;
  wxString page;
  EXPECT_EQ(utf8(translator.translate("a.dat", page)), "first");
  EXPECT_TRUE(translator.translate("missing.dat", page).empty());
  EXPECT_EQ(utf8(page), head + tail);
}

// The title goes on into tab labels, the history and the settings store,
// which read it at every start: one as long as the file is cut where it is
// read, to what the heading shows.
TEST(TranslatorPage, TitleIsCutWhereItIsRead) {
  const std::string longTitle(1500000, 'T');
  const Translation result = translateBytes("n<>m<>d<>b<>" + longTitle + "\n");
  const std::string cut(1024, 'T');
  EXPECT_EQ(result.title, cut);
  EXPECT_EQ(result.page, head + cut + headEnd + heading(cut) + message(1, "n", "m", "d", "b") + tail);
}

TEST(TranslatorPage, TitleIsTextAndNeverGluedToAMessage) {
  const Translation result =
      translateBytes("n<>m<>d<>b<>a <font size=7>big</font> & <b>x</b>\nn<>m<>d<>c<>\n");
  // The page's title and heading show the title's tags as text; the title
  // given to the tab is the field as the file holds it.
  EXPECT_EQ(result.title, "a <font size=7>big</font> & <b>x</b>");
  const std::string shown = "a &lt;font size=7>big&lt;/font> & &lt;b>x&lt;/b>";
  EXPECT_EQ(result.page, head + shown + headEnd + heading(shown) +
                             message(1, "n", "m", "d", "b") + message(2, "n", "m", "d", "c") +
                             tail);
  // A first line without a title has no heading.
  EXPECT_EQ(translateBytes("n<>m<>d<>b<>\n").page,
            head + headEnd + message(1, "n", "m", "d", "b") + tail);
}

TEST(TranslatorPage, NumbersCountEveryLine) {
  const struct {
    std::string dat;
    std::string messages;
    std::size_t count;
  } cases[] = {
      {"n<>m<>d<>b<>T\n", message(1, "n", "m", "d", "b"), 1},
      {"n<>m<>d<>b<>T", message(1, "n", "m", "d", "b"), 1},
      // A line that cannot be split keeps its number and shows its text; a
      // blank line keeps its number and shows nothing.
      {"n<>m<>d<>b<>T\nbroken <>line\n\nn<>m<>d<>c<>\n",
       message(1, "n", "m", "d", "b") + numbered(2) + "<br> broken  line<br><br>\n" +
           message(4, "n", "m", "d", "c"),
       4},
      {"\n\nn<>m<>d<>c<>\n", message(3, "n", "m", "d", "c"), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dat);
    WorkingDirectory wd;
    writeFileBytes(wd.file("t.dat"), c.dat);
    Translator translator;
    wxString page;
    translator.translate("t.dat", page);
    EXPECT_EQ(body(utf8(page)), c.messages);
    EXPECT_EQ(translator.messageCount(), c.count);
  }
}

TEST(TranslatorPage, NewMessagesAreMarked) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("t.dat"), "n<>m<>d<>a<>T\nn<>m<>d<>b<>\nn<>m<>d<>c<>\n");
  const std::string marker =
      "<a name=\"new\"></a><hr><font color=\"#CC0000\"><b>ここから新着</b></font><br><br>\n";
  const struct {
    std::size_t firstNew;
    std::string messages;
  } cases[] = {
      {0, message(1, "n", "m", "d", "a") + message(2, "n", "m", "d", "b") +
              message(3, "n", "m", "d", "c")},
      {3, message(1, "n", "m", "d", "a") + message(2, "n", "m", "d", "b") + marker +
              message(3, "n", "m", "d", "c")},
      // Nothing is new when every message is, and a number past the last
      // marks nothing.
      {1, message(1, "n", "m", "d", "a") + message(2, "n", "m", "d", "b") +
              message(3, "n", "m", "d", "c")},
      {4, message(1, "n", "m", "d", "a") + message(2, "n", "m", "d", "b") +
              message(3, "n", "m", "d", "c")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstNew);
    Translator::Options options;
    options.firstNewMessage = c.firstNew;
    Translator translator(options);
    wxString page;
    translator.translate("t.dat", page);
    EXPECT_EQ(body(utf8(page)), c.messages);
  }
}

TEST(TranslatorPage, FilteredMessagesKeepTheirNumbers) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("t.dat"),
                 shiftJis("n<>m<>d ID:aaa<>a<>T\nコテハン<>m<>d ID:bbb<>b<>\nn<>m<>d ID:ccc<>c<>\n"));
  BBS::Coe::MessageFilterRules rules;
  rules.names = {wxString::FromUTF8("コテハン")};
  rules.ids = {"ccc"};
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    rules.transparent = transparent;
    const BBS::Coe::MessageFilter filter(rules);
    Translator::Options options;
    options.filter = &filter;
    Translator translator(options);
    wxString page;
    translator.translate("t.dat", page);
    const std::string hidden = transparent ? "" : " ：あぼーん<br><br>";
    EXPECT_EQ(body(utf8(page)),
              message(1, "n", "m", "d ID:aaa", "a") + "<a name=\"2\"></a>" +
                  (transparent ? "" : "2") + hidden + "\n" + "<a name=\"3\"></a>" +
                  (transparent ? "" : "3") + hidden + "\n");
    EXPECT_EQ(translator.messageCount(), 3u);
  }
}

TEST(TranslatorReading, EveryLineTerminatorEndsAMessage) {
  const std::string expected = translateBytes("n<>m<>d<>one<>T\nn<>m<>d<>two<>\n").page;
  EXPECT_EQ(body(expected),
            message(1, "n", "m", "d", "one") + message(2, "n", "m", "d", "two"));
  EXPECT_EQ(translateBytes("n<>m<>d<>one<>T\r\nn<>m<>d<>two<>\r\n").page, expected);
  EXPECT_EQ(translateBytes("n<>m<>d<>one<>T\rn<>m<>d<>two<>").page, expected);
}

TEST(TranslatorReading, LargeFilesAreReadWhole) {
  // Files are read in blocks of 64 KiB: the first terminator is put across
  // the first block's end, and two lines span several blocks, one of them
  // Japanese with invalid bytes before spaces all along. The page shows the
  // first 64 Ki characters of a long body and how many more the file holds.
  const std::string first = std::string(65535 - 12, 'a');
  const std::string ai = shiftJis("あい");
  std::string longLine, longText;
  for (int i = 0; i < 40000; ++i) {
    longLine += ai + (i % 7 ? " " : "\x82 ");
    longText += i % 7 ? "あい " : "あい\uFFFD ";
  }
  for (const std::string terminator : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(terminator));
    std::string dat = "n<>m<>d<>" + first + "<>T" + terminator;
    ASSERT_EQ(dat.find(terminator), 65535u);
    int number = 1;
    std::string expected = message(number, "n", "m", "d", first);
    for (int i = 0; i < 300; ++i) {
      std::string text = std::to_string(i);
      for (int k = 0; k < i * 5; ++k) text += "あ";
      if (i == 100) text += std::string(200000, 'x');
      dat += shiftJis("n<>m<>d<>" + text + "<>") + terminator;
      expected += message(++number, "n", "m", "d", shownBody(text));
      if (i == 200) {
        dat += "n<>m<>d<>" + longLine + "<>" + terminator;
        expected += message(++number, "n", "m", "d", shownBody(longText));
      }
    }
    EXPECT_TRUE(body(translateBytes(dat).page) == expected);
  }
}

TEST(TranslatorReading, ACrLineIsNotJoinedToALongLineAfterIt) {
  std::string spaced;
  for (int i = 0; i < 100000; ++i) spaced += "y ";
  const Translation result =
      translateBytes("n<>m<>d<>a<>T\nn<>m<>d<>b<>\rn<>m<>d<>" + spaced + "<>\n");
  EXPECT_TRUE(body(result.page) == message(1, "n", "m", "d", "a") +
                                       message(2, "n", "m", "d", "b") +
                                       message(3, "n", "m", "d", shownBody(spaced)));
}

TEST(TranslatorReading, AnInvalidByteCostsOnlyItsOwnCharacter) {
  // 0xFF is no Shift_JIS byte; 0x82 at the end of the body lacks its second byte.
  const Translation result =
      translateBytes("n<>m<>d<>\x82\xa0\xff\x82\xa2\x82<>T\n" + shiftJis("n<>m<>d<>続き<>\n"));
  EXPECT_EQ(result.title, "T");
  EXPECT_EQ(body(result.page), message(1, "n", "m", "d", "あ\uFFFDい\uFFFD") +
                                   message(2, "n", "m", "d", "続き"));
}

TEST(TranslatorRendering, Fields) {
  expectRendered({
      {"名前<>メール<>日付 ID:x<> 本文 <br> &gt; 引用 <>題",
       message(1, "名前", "メール", "日付 ID:x", " 本文 <br> &gt; 引用 ")},
      {"<b>n</b><>m<b>x</b><>d</b><> <b>b</b> <><b>t</b>", message(1, "n", "mx", "d", " b ")},
      // "</b>" goes first, so a "<b>" that its removal joins goes too.
      {"n<>m<>d<>a<</b>b>c<>t", message(1, "n", "m", "d", "ac")},
      // Separators between the date and the title become spaces of the body;
      // a line of four fields has a body and no title.
      {"n<>m<>d<>b<>x<>t", message(1, "n", "m", "d", "b x")},
      {"n<>m<>d<>b", message(1, "n", "m", "d", "b")},
      // Fields all empty show the number alone.
      {"<><><><>", numbered(1) + "<br><br>\n"},
  });
}

TEST(TranslatorRendering, ReplyAnchorsBecomeLinksInsideThePage) {
  const auto anchor = [](const std::string& address, const std::string& shown,
                         const std::string& attributes = " target=\"_blank\"") {
    return "<a href=\"" + address + "\"" + attributes + ">&gt;&gt;" + shown + "</a>";
  };
  const std::string here = "../test/read.cgi/news/1234567890/";
  const struct {
    std::string body;
    std::string shown;
  } cases[] = {
      {anchor(here + "12", "12"), "<a href=\"#12\">&gt;&gt;12</a>"},
      {" " + anchor(here + "12", "12") + " <br> はい ", " <a href=\"#12\">&gt;&gt;12</a> <br> はい "},
      {anchor(here + "12-15", "12-15"), "<a href=\"#12-15\">&gt;&gt;12-15</a>"},
      {anchor(here + "12,14", "12,14"), "<a href=\"#12,14\">&gt;&gt;12,14</a>"},
      {anchor(here + "3/", "3"), "<a href=\"#3\">&gt;&gt;3</a>"},
      {anchor("/test/read.cgi/news/1234567890/3", "3"), "<a href=\"#3\">&gt;&gt;3</a>"},
      // The service's close may repeat its ">".
      {anchor(here + "5", "5") + ">>x", "<a href=\"#5\">&gt;&gt;5</a>x"},
      // Attributes in any order, either quote, further attributes.
      {"<a rel=\"noopener noreferrer\" href='" + here + "7' target=_blank class=\"r\">&gt;&gt;7</a>",
       "<a href=\"#7\">&gt;&gt;7</a>"},
      {anchor(here + "8", "8", " rel=\"noopener noreferrer\" target=\"_blank\""),
       "<a href=\"#8\">&gt;&gt;8</a>"},
      // Into another thread or board: the text stays, without a link.
      {anchor("../test/read.cgi/news/999/4", "4"), "&gt;&gt;4"},
      {anchor("../test/read.cgi/newsplus/1234567890/4", "4"), "&gt;&gt;4"},
      // What is no reply anchor is shown as the text it is.
      {"<a href=\"" + here + "2\" target=\"_blank\">&gt;&gt;2",
       "&lt;a href=\"" + here + "2\" target=\"_blank\"><a href=\"#2\">&gt;&gt;2</a>"},
      {anchor("http://evil.example/", "2"),
       "&lt;a href=\"<a href=\"http://evil.example/\">http://evil.example/</a>\" "
       "target=\"_blank\"><a href=\"#2\">&gt;&gt;2</a>&lt;/a>"},
      {anchor(here + "x", "x"), "&lt;a href=\"" + here + "x\" target=\"_blank\">&gt;&gt;x&lt;/a>"},
      {"<a href=\"" + here + "2\" onclick=\"x()\" href=\"" + here + "3\">&gt;&gt;2</a>",
       "&lt;a href=\"" + here + "2\" onclick=\"x()\" href=\"" + here +
           "3\"><a href=\"#2\">&gt;&gt;2</a>&lt;/a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    WorkingDirectory wd;
    writeFileBytes(wd.file("t.dat"), shiftJis("n<>m<>d<>" + c.body + "<>\n"));
    Translator::Options options;
    options.boardKey = "news";
    options.threadKey = "1234567890";
    Translator translator(options);
    wxString page;
    translator.translate("t.dat", page);
    EXPECT_EQ(body(utf8(page)), message(1, "n", "m", "d", c.shown));
  }
  // Without the thread's keys every anchor links inside the page.
  EXPECT_EQ(renderLine("n<>m<>d<>" + anchor("../test/read.cgi/news4vip/1/3", "3") + "<>"),
            message(1, "n", "m", "d", "<a href=\"#3\">&gt;&gt;3</a>"));
}

TEST(TranslatorRendering, AnchorsWrittenWithoutALinkBecomeLinksInsideThePage) {
  expectRendered({
      {"n<>m<>d<>&gt;&gt;950<>", message(1, "n", "m", "d", "<a href=\"#950\">&gt;&gt;950</a>")},
      {"n<>m<>d<>次スレは&gt;&gt;950が <br> &gt;&gt;2 乙<>",
       message(1, "n", "m", "d",
               "次スレは<a href=\"#950\">&gt;&gt;950</a>が <br> <a href=\"#2\">&gt;&gt;2</a> 乙")},
      // Full-width marks and digits, ranges and lists, as posters write them.
      {"n<>m<>d<>＞＞２<>", message(1, "n", "m", "d", "<a href=\"#2\">＞＞２</a>")},
      {"n<>m<>d<>&gt;＞１２<>", message(1, "n", "m", "d", "<a href=\"#12\">&gt;＞１２</a>")},
      {"n<>m<>d<>&gt;&gt;5-7<>", message(1, "n", "m", "d", "<a href=\"#5-7\">&gt;&gt;5-7</a>")},
      {"n<>m<>d<>&gt;&gt;5,8<>", message(1, "n", "m", "d", "<a href=\"#5,8\">&gt;&gt;5,8</a>")},
      {"n<>m<>d<>＞＞５－７，９<>", message(1, "n", "m", "d", "<a href=\"#5-7,9\">＞＞５－７，９</a>")},
      // A separator with no number after it stays text.
      {"n<>m<>d<>&gt;&gt;5-です<>",
       message(1, "n", "m", "d", "<a href=\"#5\">&gt;&gt;5</a>-です")},
      // No number, a single mark, message 0 or a number no thread reaches: text.
      {"n<>m<>d<>&gt;&gt;x &gt;5 &gt;&gt;0 &gt;&gt;123456<>",
       message(1, "n", "m", "d", "&gt;&gt;x &gt;5 &gt;&gt;0 &gt;&gt;123456")},
      // Marks in a row: the last two with the number make the anchor.
      {"n<>m<>d<>&gt;&gt;&gt;3<>", message(1, "n", "m", "d", "&gt;<a href=\"#3\">&gt;&gt;3</a>")},
      // Inside an address the numbers belong to the address.
      {"n<>m<>d<>http://example.com/?q=&gt;&gt;3<>",
       message(1, "n", "m", "d",
               "<a href=\"http://example.com/?q=&gt;&gt;3\">http://example.com/?q=&gt;&gt;3</a>")},
      // Only the body links to messages.
      {"&gt;&gt;3<>&gt;&gt;4<>d<>b<>", message(1, "&gt;&gt;3", "&gt;&gt;4", "d", "b")},
  });
}

TEST(TranslatorRendering, MarkupOfTheServiceItselfIsKept) {
  // One line per form the service writes today, then all of them in one
  // message; none shows up as visible tag text.
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"</b>名前<b></b>(神奈川県)<b><>sage<>d<>b<>",
       message(1, "名前(神奈川県)", "sage", "d", "b")},
      {"名無し<small>[US]</small><><>d<>b<>", message(1, "名無し<small>[US]</small>", "", "d", "b")},
      {"n<><>2024/01/02(火) 03:04:05.67 ID:AbCd+/0 ● BE:123456789-2BP(1000)<>b<>",
       message(1, "n", "", "2024/01/02(火) 03:04:05.67 ID:AbCd+/0 ● BE:123456789-2BP(1000)", "b")},
      {"n<>m<>d<> sssp://img.2ch.net/ico/anime_giko02.gif <br> 本文 <>",
       message(1, "n", "m", "d", " <small>[BE]</small> <br> 本文 ")},
      {"n<>m<>d<>sssp://img.2ch.net/ico/a.gif<br>x<>",
       message(1, "n", "m", "d", "<small>[BE]</small><br>x")},
      {"n<>m<>d<> 上 <hr> 下 <>", message(1, "n", "m", "d", " 上 <hr> 下 ")},
      {"n<>m<>d<> <font color=\"red\">★</font> <font color=#FF0000>お知らせ</font> <>",
       message(1, "n", "m", "d",
               " <font color=\"red\">★</font> <font color=\"#FF0000\">お知らせ</font> ")},
      {"n<>m<>d<> <font color='#00f'>a <>",
       message(1, "n", "m", "d", " <font color=\"#00f\">a </font>")},
      {"</b>名前<b></b>(東京都)<b><small>[JP]</small><>sage<>2024/01/02 ID:x ● BE:1-2BP(3)<> "
       "sssp://img.2ch.net/ico/a.gif <br> <a href=\"../test/read.cgi/news/1/2\" "
       "rel=\"noopener noreferrer\" target=\"_blank\">&gt;&gt;2</a> <hr> <font color=\"red\">x</font> "
       "<script>y</script> <>",
       message(1, "名前(東京都)<small>[JP]</small>", "sage", "2024/01/02 ID:x ● BE:1-2BP(3)",
               " <small>[BE]</small> <br> <a href=\"#2\">&gt;&gt;2</a> <hr> <font "
               "color=\"red\">x</font> &lt;script>y&lt;/script> ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(renderLine(c.line), c.shown);
  }
}

TEST(TranslatorRendering, AnyOtherTagIsText) {
  expectRendered({
      {"n<>m<>d<><img src=\"http://a.example/x.png\"><>",
       message(1, "n", "m", "d",
               "&lt;img src=\"<a href=\"http://a.example/x.png\"><font "
               "color=\"#CC6600\">http://a.example/x.png</font></a>\">")},
      {"n<>m<>d<><table><tr><td colspan=99999 rowspan=99999>x</td></tr></table><>",
       message(1, "n", "m", "d",
               "&lt;table>&lt;tr>&lt;td colspan=99999 rowspan=99999>x&lt;/td>&lt;/tr>&lt;/table>")},
      {"n<>m<>d<><font size=7 color=red>x</font><>",
       message(1, "n", "m", "d", "&lt;font size=7 color=red>x")},
      {"n<>m<>d<><font color=\"red\" onmouseover=\"x\">x<>",
       message(1, "n", "m", "d", "&lt;font color=\"red\" onmouseover=\"x\">x")},
      {"<i>n</i><><u>m</u><><s>d</s><>b<>",
       message(1, "&lt;i>n&lt;/i>", "&lt;u>m&lt;/u>", "&lt;s>d&lt;/s>", "b")},
      {"n<>m<>d<>a < b > c<>", message(1, "n", "m", "d", "a &lt; b > c")},
  });
}

TEST(TranslatorRendering, HostileBodiesStayHarmless) {
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string red = "<font color=\"red\">";
  const std::string depth4 = repeated(red, 4);
  const std::string closed4 = repeated("</font>", 4);
  // Colours nest no deeper than four, and every one opened is closed.
  EXPECT_EQ(renderLine("n<>m<>d<>" + repeated("<font color=red>", 2000) +
                       repeated("</font>", 2000) + "<>"),
            message(1, "n", "m", "d", depth4 + closed4));
  EXPECT_EQ(renderLine("n<>m<>d<>" + repeated("</font></small>", 2000) + "<>"),
            message(1, "n", "m", "d", ""));
  for (const std::string& hostile :
       {repeated("<font color=red>", 10000) + repeated("</font>", 10000),
        repeated("<font color=red>x", 10000), repeated("<table><tr><td>", 10000)}) {
    const std::string page = renderLine("n<>m<>d<>" + hostile + "<>");
    // What is shown as text grows by its references, and no more.
    EXPECT_LT(page.size(), 4u * 65536u);
    EXPECT_EQ(page.find("<table"), std::string::npos);
    EXPECT_EQ(page.find(repeated(red, 5)), std::string::npos);
    EXPECT_NE(page.find("を省略しました）</font>" + (hostile[1] == 'f' ? closed4 : "") +
                        "<br><br>\n"),
              std::string::npos);
  }
}

TEST(TranslatorRendering, LongFieldsAreCut) {
  const std::string word(4 * 1024 * 1024, 'w');
  EXPECT_TRUE(renderLine("n<>m<>d<>" + word + "<>") == message(1, "n", "m", "d", shownBody(word)));

  std::string lines, shown;
  for (int i = 0; i < 1500; ++i) lines += "l <br> ";
  for (int i = 0; i < 1000; ++i) shown += "l <br> ";
  EXPECT_EQ(renderLine("n<>m<>d<>" + lines + "end<>"),
            message(1, "n", "m", "d",
                    shown + "l <br><font color=\"#808080\">（長すぎるため、ここから先の 500 "
                            "行を省略しました）</font>"));

  // A cut never splits a character reference or a tag.
  const std::string nearLimit = std::string(65536 - 3, 'a');
  EXPECT_EQ(renderLine("n<>m<>d<>" + nearLimit + "&amp;b<>"),
            message(1, "n", "m", "d",
                    nearLimit + "<br><font color=\"#808080\">（長すぎるため、ここから先の 6 "
                                "文字を省略しました）</font>"));
  EXPECT_EQ(renderLine("n<>m<>d<>" + nearLimit + "<br>b<>"),
            message(1, "n", "m", "d",
                    nearLimit + "<br><font color=\"#808080\">（長すぎるため、ここから先の 5 "
                                "文字を省略しました）</font>"));
  // The name, mail and date fields are cut alike.
  const std::string name = renderLine(word + "<>m<>d<>b<>");
  EXPECT_LT(name.size(), 70000u);
  EXPECT_NE(name.find("文字を省略しました"), std::string::npos);
}

TEST(TranslatorLinks, ClassDecidesTheColour) {
  const struct {
    const char* url;
    UrlClass urlClass;
  } cases[] = {
      {"http://hayabusa.2ch.net/test/read.cgi/news/1234567890/", UrlClass::threadLink},
      {"http://hayabusa.2ch.net/test/read.cgi/news/1/a.jpg", UrlClass::threadLink},
      {"http://2ch.net/test/read.cgi/news/1/", UrlClass::other},
      {"https://youtu.be/abc", UrlClass::video},
      {"https://www.youtube.com/watch?v=abc", UrlClass::video},
      {"https://youtube.com/watch?v=abc", UrlClass::other},
      {"http://www.nicovideo.jp/watch/sm9", UrlClass::video},
      {"https://youtu.be/a.png", UrlClass::video},
      {"http://i.example.com/a.jpg", UrlClass::image},
      {"http://i.example.com/a.png", UrlClass::image},
      {"http://i.example.com/a.gif?x=1", UrlClass::image},
      {"http://i.example.com/a.tif", UrlClass::image},
      {"http://i.example.com/a.tiff", UrlClass::image},
      {"http://i.example.com/a.JPG", UrlClass::other},
      {"http://i.example.com/a.jpeg", UrlClass::other},
      {"http://example.com/", UrlClass::other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Translator::classifyUrl(c.url), c.urlClass) << c.url;
  }
  EXPECT_EQ(linked("http://hayabusa.2ch.net/test/read.cgi/news/1/"),
            "<a href=\"http://hayabusa.2ch.net/test/read.cgi/news/1/\"><font "
            "color=\"#663333\">http://hayabusa.2ch.net/test/read.cgi/news/1/</font></a>");
  EXPECT_EQ(
      linked("https://youtu.be/abc"),
      "<a href=\"https://youtu.be/abc\"><font color=\"#FF3300\">https://youtu.be/abc</font></a>");
  EXPECT_EQ(linked("http://i.example.com/a.gif"),
            "<a href=\"http://i.example.com/a.gif\"><font "
            "color=\"#CC6600\">http://i.example.com/a.gif</font></a>");
  EXPECT_EQ(linked("http://example.com/"),
            "<a href=\"http://example.com/\">http://example.com/</a>");
}

TEST(TranslatorLinks, ThreadsOfEveryServiceDomainAndOfTheSmartphoneReaderAreThreadLinks) {
  const struct {
    const char* url;
    UrlClass urlClass;
  } cases[] = {
      {"https://egg.5ch.io/test/read.cgi/news/1234567890/", UrlClass::threadLink},
      {"https://egg.5ch.net/test/read.cgi/news/1234567890/", UrlClass::threadLink},
      {"https://mercury.bbspink.com/test/read.cgi/pinkqa/1/", UrlClass::threadLink},
      {"http://sample1.kestrune.test/test/read.cgi/news/1/", UrlClass::threadLink},
      {"https://itest.5ch.io/egg/test/read.cgi/news/1234567890/", UrlClass::threadLink},
      {"https://itest.5ch.net/egg/test/read.cgi/news/1234567890/", UrlClass::threadLink},
      {"https://itest.5ch.io/egg/news/", UrlClass::other},
      {"https://5ch.io/test/read.cgi/news/1/", UrlClass::other},
      {"https://egg.6ch.io/test/read.cgi/news/1/", UrlClass::other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Translator::classifyUrl(c.url), c.urlClass) << c.url;
  }
}

TEST(TranslatorLinks, AJumpLinkShowsAndLeadsWhereItJumps) {
  EXPECT_EQ(linked("https://jump.5ch.io/?https://example.com/page.html"),
            "<a href=\"https://example.com/page.html\">https://example.com/page.html</a>");
  // Coloured by where it leads.
  EXPECT_EQ(linked("https://jump.5ch.io/?https://i.example.com/a.jpg"),
            "<a href=\"https://i.example.com/a.jpg\"><font "
            "color=\"#CC6600\">https://i.example.com/a.jpg</font></a>");
  EXPECT_EQ(linked("https://jump.5ch.io/?https://egg.5ch.io/test/read.cgi/news/1/"),
            "<a href=\"https://egg.5ch.io/test/read.cgi/news/1/\"><font "
            "color=\"#663333\">https://egg.5ch.io/test/read.cgi/news/1/</font></a>");
  // Written without its h, it still jumps.
  EXPECT_EQ(linked("ttps://jump.5ch.io/?https://example.com/"),
            "<a href=\"https://example.com/\">https://example.com/</a>");
  // A jump to what may not be opened stays the jump page's link.
  EXPECT_EQ(linked("https://jump.5ch.io/?javascript:alert(1)"),
            "<a href=\"https://jump.5ch.io/?javascript:alert(1)\">"
            "https://jump.5ch.io/?javascript:alert(1)</a>");
  EXPECT_EQ(linked("text https://jump.5ch.io/?http://example.com/a <br> more"),
            "text <a href=\"http://example.com/a\">http://example.com/a</a> <br> more");
}

std::string link(const std::string& url) { return "<a href=\"" + url + "\">" + url + "</a>"; }

TEST(TranslatorLinks, WhereAnAddressStartsAndEnds) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"see http://a.example/x?b=1&amp;c=2 now",
       "see " + link("http://a.example/x?b=1&amp;c=2") + " now"},
      {"https://a.example/", link("https://a.example/")},
      {"ttp://a.example/", "<a href=\"http://a.example/\">ttp://a.example/</a>"},
      {"ttps://a.example/p.png",
       "<a href=\"https://a.example/p.png\"><font "
       "color=\"#CC6600\">ttps://a.example/p.png</font></a>"},
      {"xhttp://a.example/", "x" + link("http://a.example/")},
      {"http://a.example/x<br>y", link("http://a.example/x") + "<br>y"},
      {"http://a.example/ text <br>", link("http://a.example/") + " text <br>"},
      {"http://a.example/xあいう", link("http://a.example/x") + "あいう"},
      {"http://a.example/\tx", link("http://a.example/") + "\tx"},
      {"\"http://a.example/\"", "\"" + link("http://a.example/") + "\""},
      {"http://a.example/?u=http://b.example/", link("http://a.example/?u=http://b.example/")},
      {"x://y http://a.example/", "x://y " + link("http://a.example/")},
      {"HTTP://a.example/ :// tp://x", "HTTP://a.example/ :// tp://x"},
      {"http:// http://", "http:// http://"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linked(c.text), c.expected) << c.text;
  }
}

TEST(TranslatorLinks, EachAddressIsLinkedOnceWhereItStands) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"http://a.example/ と http://b.example/",
       link("http://a.example/") + " と " + link("http://b.example/")},
      {"http://a.example/ http://a.example/",
       link("http://a.example/") + " " + link("http://a.example/")},
      {"http://a.example/ http://a.example/b",
       link("http://a.example/") + " " + link("http://a.example/b")},
      {"http://a.example/b http://a.example/",
       link("http://a.example/b") + " " + link("http://a.example/")},
      {"ttp://a.example/ http://b.example/",
       "<a href=\"http://a.example/\">ttp://a.example/</a> " + link("http://b.example/")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linked(c.text), c.expected) << c.text;
  }
}

TEST(TranslatorLinks, AddressAtTheEndOfABodyKeepsTheTitleOut) {
  const Translation result = translateBytes(shiftJis(
      "n<>m<>d<> 画像 ttp://i.example.com/a.jpg <>題名\nn<>m<>d<> http://a.example/<br>x <>\n"));
  EXPECT_EQ(result.title, "題名");
  EXPECT_EQ(body(result.page),
            message(1, "n", "m", "d",
                    " 画像 <a href=\"http://i.example.com/a.jpg\"><font "
                    "color=\"#CC6600\">ttp://i.example.com/a.jpg</font></a> ") +
                message(2, "n", "m", "d", " " + link("http://a.example/") + "<br>x "));
}

TEST(TranslatorLinks, AddressesInOtherFields) {
  expectRendered({
      // The "]" after the mail field is printable ASCII, so an address there
      // takes it in.
      {"n<>http://a.example/<>d<>b<>", numbered(1) + "<b><font color=\"#006600\">n</font></b> [" +
                                           link("http://a.example/]") + " d<br> b<br><br>\n"},
      {"n<>m<>d<>b<>http://a.example/ 題", message(1, "n", "m", "d", "b")},
  });
  // The page's title is text, not a link.
  EXPECT_EQ(translateBytes("n<>m<>d<>b<>http://a.example/\n").title, "http://a.example/");
}

TEST(TranslatorLinks, ALineOfThousandsOfAddressesAndAnchors) {
  const std::string anchor =
      "<a href=\"../test/read.cgi/news/1234567890/7\" target=\"_blank\">&gt;&gt;7</a>";
  std::string text;
  std::string expected;
  for (int i = 0; i < 600; ++i) {
    const std::string url = "http://a.example/" + std::to_string(i % 7);
    text += url + " " + anchor + " <br> ";
    expected += link(url) + " <a href=\"#7\">&gt;&gt;7</a> <br> ";
  }
  // Compared as a whole without printing a line this long.
  EXPECT_TRUE(renderLine("n<>m<>d<>" + text + "<>") == message(1, "n", "m", "d", expected));
}

TEST(TranslatorLinks, ALineFullOfSchemelessSeparators) {
  // Each "://" without a scheme before it must cost a constant, not a walk
  // over the rest of the line.
  std::string bare, lettered;
  for (int i = 0; i < 20000; ++i) bare += "://";
  for (int i = 0; i < 15000; ++i) lettered += "x://";
  for (const std::string& text : {bare, lettered}) {
    const std::string rendered = renderLine("n<>m<>d<>" + text + " http://a.example/<>");
    EXPECT_TRUE(rendered == message(1, "n", "m", "d", text + " " + link("http://a.example/")));
  }
}

}  // namespace

namespace {

std::string fixture(const std::string& name) {
  return readFileBytes(std::string(KESTRUNE_SOURCE_DIR) + "/tests/bbs/coe/fixtures/" + name);
}

// A thread as the service writes it today (a trip, a province, a BE icon and
// number, reply anchors of three forms, addresses of every kind, ASCII art,
// references, the service's markup and a stranger's, a broken line), whole.
TEST(TranslatorPage, AThreadOfTodayRendersAsItsFixturePage) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("1714521600.dat"), fixture("real-thread.dat"));
  Translator::Options options;
  options.boardKey = "news";
  options.threadKey = "1714521600";
  Translator translator(options);
  wxString page;
  translator.translate("1714521600.dat", page);
  if (std::getenv("KESTRUNE_WRITE_FIXTURES") != nullptr) {
    writeFileBytes(std::string(KESTRUNE_SOURCE_DIR) + "/tests/bbs/coe/fixtures/real-thread.html",
                   utf8(page));
  }
  EXPECT_EQ(utf8(page), fixture("real-thread.html"));
  EXPECT_EQ(translator.messageCount(), 5u);
}

}  // namespace
