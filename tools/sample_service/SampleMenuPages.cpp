/*
 * Builds the service's two board menus as one HTML string each, in UTF-8; the META line already
 * names Shift_JIS because SampleSite.cpp encodes the finished page before it is served. Both pages
 * open with the same head and walk the category lists in order. The old form links each board to
 * its host over http, while today's form asks serverOf for each link, so that moved boards appear
 * on their new servers. Nothing is kept between calls.
 */
#include "tools/sample_service/SampleMenuPages.h"

#include "app/Settings.h"
#include "tools/sample_service/SampleBoards.h"

namespace SampleService {

namespace {

std::string pageHead(const std::string& title) {
  return "<HTML>\n<HEAD>\n"
         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
         "<TITLE>" +
         title +
         "</TITLE>\n"
         "<BASE TARGET=\"cont\">\n</HEAD>\n"
         "<BODY TEXT=\"#CC3300\" BGCOLOR=\"#FFFFFF\" link=\"#0000FF\" alink=\"#ff0000\" "
         "vlink=\"#660099\">\n"
         "<font size=2>\n";
}

// The lookup goes by board key alone, so a moved board changes server in each place where today's
// menu lists it. Keys in movedBoards that no listed board has are ignored.
std::string serverOf(const SampleBoard& board,
                     const std::map<std::string, std::string>& movedBoards) {
  const auto moved = movedBoards.find(board.key);
  return moved != movedBoards.end() ? moved->second : board.server;
}

std::string todaysLink(const SampleBoard& board,
                       const std::map<std::string, std::string>& movedBoards) {
  return "<A HREF=https://" + serverOf(board, movedBoards) + "/" + board.key + "/>" + board.name +
         "</A>";
}

}  // namespace

std::string oldFormMenuPage() {
  std::string page = pageHead("BBS MENU for Kestrune サンプル") +
                     "<B>Kestrune サンプル掲示板</B><BR>\n"
                     "Kestrune の試験のために作った架空の掲示板です。書き込みはすべて作り物です。"
                     "<BR><BR>\n";
  // The guide and chat hosts are named only in the two marker lines; nothing
  // ever contacts them.
  page += std::string("<A HREF=http://") + Settings::guideHost + "/guide/>2ch総合案内</A>\n";
  // The category's name is written together with its first board, on the same line, so a category
  // without boards would leave no trace on the page. Today's form differs: there the heading comes
  // before the board loop and appears in any case.
  for (const SampleCategory& category : sampleCategories()) {
    bool first = true;
    for (const SampleBoard& board : category.boards) {
      if (first) page += "<BR><BR><B>" + category.name + "</B><BR>";
      page += "<A HREF=http://" + board.host + "/" + board.key + "/>" + board.name + "</A><br>\n";
      first = false;
    }
  }
  page += std::string("<BR><BR>【<B>チャット</B>】<A HREF=http://") + Settings::chatHost +
          "/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>\n";
  page += "<BR><BR>更新日 2024/05/01<BR>\n</font>\n</BODY>\n</HTML>\n";
  return page;
}

std::string todaysMenuPage(const std::map<std::string, std::string>& movedBoards) {
  std::string page = pageHead("BBS MENU for Kestrune サンプル");
  page +=
      "<A HREF=https://www.5ch.io/ TARGET=\"_top\">Kestrune サンプル掲示板</A><br>\n"
      "<A HREF=https://" +
      std::string(primaryServer) +
      "/guide/>サンプル総合案内</A><br>\n"
      "<A HREF=https://find.5ch.io/search?q=>スレッド検索</A><br>\n"
      "<A HREF=https://stat.5ch.io/>統計</A><br>\n";
  const std::vector<SampleCategory>& categories = sampleCategories();
  for (std::size_t at = 0; at < categories.size(); ++at) {
    const SampleCategory& category = categories[at];
    page += "<br><br><B>" + category.name + "</B><br>\n";
    if (at == 0) {
      // Entries that are no boards, as the service's first category has.
      page +=
          "<A HREF=https://headline.5ch.io/bbynews/>ニュースヘッドライン</A><br>\n"
          "<A HREF=https://newsnavi.5ch.io/>ニュースナビ</A><br>\n";
    }
    // A line break tag follows each link; only the newline in the source varies. With five boards
    // in the category at index 2, newlines come after b = 1, 3 and 4, the last because the final
    // board must end its line even when it stands alone.
    for (std::size_t b = 0; b < category.boards.size(); ++b) {
      page += todaysLink(category.boards[b], movedBoards) + "<br>";
      // The third category has its boards two to a line.
      if (at != 2 || b % 2 == 1 || b + 1 == category.boards.size()) page += "\n";
    }
    // This needs the first category to hold at least one board. The link goes through the same
    // lookup as the first listing, so both name the same server after a move.
    if (at + 1 == categories.size()) {
      // The first board again, in the last category as well.
      page += todaysLink(categories.front().boards.front(), movedBoards) + "<br>\n";
    }
  }
  for (const SampleCategory& category : sisterCategories()) {
    page += "<br><br><B>" + category.name + "</B><br>\n";
    for (const SampleBoard& board : category.boards) {
      page += todaysLink(board, movedBoards) + "<br>\n";
    }
  }
  page += "<br><br>更新日 2026/03/06<br>\n</font>\n</BODY>\n</HTML>\n";
  return page;
}

}  // namespace SampleService
