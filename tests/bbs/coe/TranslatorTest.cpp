#include "bbs/coe/Translator.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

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

// A well-formed message as the page shows it.
std::string message(const std::string& name, const std::string& mail, const std::string& date,
                    const std::string& body, const std::string& title) {
  return "<b><font color=\"#006600\">" + name + "</font></b> [" + mail + "] " + date + "<br> " +
         body + "<br><br> " + title;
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

// The messages of a page: what stands between the head and the tail.
std::string body(const std::string& page) {
  const std::size_t start = page.find(headEnd);
  if (start == std::string::npos || page.size() < tail.size()) return "<no body>";
  return page.substr(start + headEnd.size(), page.size() - tail.size() - start - headEnd.size());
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
  EXPECT_EQ(result.page,
            head + "スレの題 &amp; 名前" + headEnd +
                message("名無しさん", "sage", "2024/01/02(火) 03:04:05.67 ID:AbCd",
                        " 一行目 <br> 二行目 ", "スレの題 &amp; 名前") +
                message("名無し", "", "2024/01/02(火) 03:05:00.00 ID:EfGh", " 返事 ", "") + tail);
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

TEST(TranslatorReading, EveryLineTerminatorEndsAMessage) {
  const std::string expected = translateBytes("n<>m<>d<>one<>T\nn<>m<>d<>two<>\n").page;
  EXPECT_EQ(body(expected), message("n", "m", "d", "one", "T") + message("n", "m", "d", "two", ""));
  EXPECT_EQ(translateBytes("n<>m<>d<>one<>T\r\nn<>m<>d<>two<>\r\n").page, expected);
  EXPECT_EQ(translateBytes("n<>m<>d<>one<>T\rn<>m<>d<>two<>").page, expected);
}

TEST(TranslatorReading, LargeFilesAreReadWhole) {
  // Files are read in blocks of 64 KiB: the first terminator is put across
  // the first block's end, and two lines span several blocks, one of them
  // Japanese with invalid bytes before spaces all along.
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
    std::string expected = message("n", "m", "d", first, "T");
    for (int i = 0; i < 300; ++i) {
      std::string text = std::to_string(i);
      for (int k = 0; k < i * 5; ++k) text += "あ";
      if (i == 100) text += std::string(200000, 'x');
      dat += shiftJis("n<>m<>d<>" + text + "<>") + terminator;
      expected += message("n", "m", "d", text, "");
      if (i == 200) {
        dat += "n<>m<>d<>" + longLine + "<>" + terminator;
        expected += message("n", "m", "d", longText, "");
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
  EXPECT_TRUE(body(result.page) == message("n", "m", "d", "a", "T") +
                                       message("n", "m", "d", "b", "") +
                                       message("n", "m", "d", spaced, ""));
}

TEST(TranslatorReading, AnInvalidByteCostsOnlyItsOwnCharacter) {
  // 0xFF is no Shift_JIS byte; 0x82 at the end of the body lacks its second byte.
  const Translation result =
      translateBytes("n<>m<>d<>\x82\xa0\xff\x82\xa2\x82<>T\n" + shiftJis("n<>m<>d<>続き<>\n"));
  EXPECT_EQ(result.title, "T");
  EXPECT_EQ(body(result.page),
            message("n", "m", "d", "あ\uFFFDい\uFFFD", "T") + message("n", "m", "d", "続き", ""));
}

TEST(TranslatorRendering, Fields) {
  expectRendered({
      {"名前<>メール<>日付 ID:x<> 本文 <br> &gt; 引用 <>題",
       message("名前", "メール", "日付 ID:x", " 本文 <br> &gt; 引用 ", "題")},
      {"<b>n</b><>m<b>x</b><>d</b><> <b>b</b> <><b>t</b>", message("n", "mx", "d", " b ", "t")},
      // "</b>" goes first, so a "<b>" that its removal joins goes too.
      {"n<>m<>d<>a<</b>b>c<>t", message("n", "m", "d", "ac", "t")},
      // Extra separators become spaces; the last one ends the body.
      {"n<>m<>d<>b<>x<>t", "<b><font color=\"#006600\">n</font></b> [m] d<br> b x<br><br> t"},
      {"n<>m<>d<>b", "<b><font color=\"#006600\">n</font></b> [m] d<br><br><br> b"},
      {"<><><><>", message("", "", "", "", "")},
  });
}

TEST(TranslatorRendering, LinesWithFewerThanThreeSeparatorsAreLeftOut) {
  expectRendered({{"", ""}, {"just text", ""}, {"n<>m", ""}, {"n<>m<>d", ""}});
  const Translation result = translateBytes("n<>m<>t\n\nn<>m<>d<>b<>\nbroken <b>\n");
  EXPECT_EQ(result.title, "t");
  EXPECT_EQ(body(result.page), message("n", "m", "d", "b", ""));
}

TEST(TranslatorRendering, ReplyAnchors) {
  const std::string anchor =
      "<a href=\"../test/read.cgi/news/1234567890/12\" target=\"_blank\">&gt;&gt;12</a>";
  const std::string range =
      "<a href=\"../test/read.cgi/news/1234567890/12-15\" target=\"_blank\">&gt;&gt;12-15</a>";
  const std::string digitsInBoard =
      "<a href=\"../test/read.cgi/news4vip/1234567890/3\" target=\"_blank\">&gt;&gt;3</a>";
  const std::string unclosed = "<a href=\"../test/read.cgi/news/1/2\" target=\"_blank\">&gt;&gt;2";
  expectRendered({
      {"n<>m<>d<> " + anchor + " <br> はい <>", message("n", "m", "d", "  <br> はい ", "")},
      {"n<>m<>d<>" + anchor + anchor + ">>x<>", message("n", "m", "d", "x", "")},
      {"n<>m<>d<>" + range + "<>", message("n", "m", "d", range, "")},
      {"n<>m<>d<>" + digitsInBoard + "<>", message("n", "m", "d", digitsInBoard, "")},
      {"n<>m<>d<>" + unclosed + " " + anchor + "<>", message("n", "m", "d", unclosed + " ", "")},
      {"n<>m<>d<>" + anchor.substr(0, 40) + "あ" + anchor.substr(40) + "<>",
       message("n", "m", "d", anchor.substr(0, 40) + "あ" + anchor.substr(40), "")},
      // The pattern's "." before "cgi" stands for any character.
      {"n<>m<>d<>x<a href=\"../test/readあcgi/news/1/2\" target=\"_blank\">&gt;&gt;3</a>y<>",
       message("n", "m", "d", "xy", "")},
  });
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
            message("n", "m", "d",
                    " 画像 <a href=\"http://i.example.com/a.jpg\"><font "
                    "color=\"#CC6600\">ttp://i.example.com/a.jpg</font></a> ",
                    "題名") +
                message("n", "m", "d", " " + link("http://a.example/") + "<br>x ", ""));
}

TEST(TranslatorLinks, AddressesInOtherFields) {
  expectRendered({
      // The "]" after the mail field is printable ASCII, so an address there
      // takes it in.
      {"n<>http://a.example/<>d<>b<>", "<b><font color=\"#006600\">n</font></b> [" +
                                           link("http://a.example/]") + " d<br> b<br><br> "},
      {"n<>m<>d<>b<>http://a.example/ 題",
       message("n", "m", "d", "b", link("http://a.example/") + " 題")},
  });
  // The page's title is text, not a link.
  EXPECT_EQ(translateBytes("n<>m<>d<>b<>http://a.example/\n").title, "http://a.example/");
}

TEST(TranslatorLinks, ALineOfThousandsOfAddressesAndAnchors) {
  const std::string anchor =
      "<a href=\"../test/read.cgi/news/1234567890/7\" target=\"_blank\">&gt;&gt;7</a>";
  std::string text;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string url = "http://a.example/" + std::to_string(i % 7);
    text += url + " " + anchor + " <br> ";
    expected += link(url) + "  <br> ";
  }
  // Compared as a whole without printing a line this long.
  EXPECT_TRUE(renderLine("n<>m<>d<>" + text + "<>") == message("n", "m", "d", expected, ""));
}

TEST(TranslatorLinks, ALineFullOfSchemelessSeparators) {
  // Each "://" without a scheme before it must cost a constant, not a walk
  // over the rest of the line.
  std::string bare, lettered;
  for (int i = 0; i < 100000; ++i) bare += "://";
  for (int i = 0; i < 100000; ++i) lettered += "x://";
  for (const std::string& text : {bare, lettered}) {
    const std::string rendered = renderLine("n<>m<>d<>" + text + " http://a.example/<>");
    EXPECT_TRUE(rendered == message("n", "m", "d", text + " " + link("http://a.example/"), ""));
  }
}

}  // namespace
