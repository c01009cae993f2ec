// Which boards a refreshed board list names on another server.
#include "bbs/list_maker/board_list/BoardListMoves.h"

#include <gtest/gtest.h>

namespace {

using BBS::BoardMove;
using BBS::ListMaker::BoardInfo;
using BBS::ListMaker::BoardList;
using BBS::ListMaker::boardMoves;

// One category of the given addresses.
BoardList listOf(std::initializer_list<const char*> urls) {
  // The category's own entry comes first with an empty address, as in a list read from a file. All
  // boards share one name and id, so only their addresses can make a difference.
  std::vector<BoardInfo> category{BoardInfo("", "カテ", "")};
  for (const char* url : urls) category.emplace_back(url, "板", "0");
  return {category};
}

// Keeps the order of the moves, so a comparison checks the sequence as well as the content.
std::vector<std::string> shown(const std::vector<BoardMove>& moves) {
  std::vector<std::string> lines;
  for (const BoardMove& move : moves) {
    lines.push_back(std::string(move.from.url().utf8_str()) + " -> " +
                    std::string(move.to.url().utf8_str()));
  }
  return lines;
}

// A board is followed by its key within one service. 5ch.net and 5ch.io count as the same service,
// bbspink.com as another, and hosts of neither give no moves. The key must stand at exactly one
// place on each side: news on egg before and on both mevius and hayabusa9 after is ambiguous and
// gives nothing, while the same address listed twice is still one place.
TEST(BoardListMoves, AKeyOfOneServiceListedElsewhereIsAMove) {
  const struct {
    const char* what;
    BoardList before, after;
    // Empty where no move may be reported, which includes a board that is merely gone from the new
    // list.
    std::vector<std::string> moves;
  } cases[] = {
      {"another server",
       listOf({"https://egg.5ch.io/news/", "https://egg.5ch.io/food/"}),
       listOf({"https://mevius.5ch.io/news/", "https://egg.5ch.io/food/"}),
       {"https://egg.5ch.io/news/ -> https://mevius.5ch.io/news/"}},
      {"the new domain and scheme", listOf({"http://egg.5ch.net/news/"}),
       listOf({"https://egg.5ch.io/news/"}),
       {"http://egg.5ch.net/news/ -> https://egg.5ch.io/news/"}},
      {"listed twice at one place", listOf({"https://egg.5ch.io/news/"}),
       listOf({"https://mevius.5ch.io/news/", "https://mevius.5ch.io/news/"}),
       {"https://egg.5ch.io/news/ -> https://mevius.5ch.io/news/"}},
      {"unchanged", listOf({"https://egg.5ch.io/news/"}), listOf({"https://egg.5ch.io/news/"}),
       {}},
      {"gone", listOf({"https://egg.5ch.io/news/"}), listOf({"https://egg.5ch.io/food/"}), {}},
      {"the sister's board of the same key", listOf({"https://egg.5ch.io/news/"}),
       listOf({"https://mercury.bbspink.com/news/"}), {}},
      {"at two places after", listOf({"https://egg.5ch.io/news/"}),
       listOf({"https://mevius.5ch.io/news/", "https://hayabusa9.5ch.io/news/"}), {}},
      {"at two places before",
       listOf({"https://egg.5ch.io/news/", "https://hayabusa9.5ch.io/news/"}),
       listOf({"https://mevius.5ch.io/news/"}), {}},
      {"no service's", listOf({"http://127.0.0.1/news/"}), listOf({"http://127.0.0.2/news/"}),
       {}},
      {"no board address", listOf({"http://h.example/\"q\"/"}), listOf({"https://egg.5ch.io/q/"}),
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(boardMoves(c.before, c.after)), c.moves) << c.what;
  }
}

TEST(BoardListMoves, MovesComeInTheOrderOfTheirOldAddresses) {
  // The old list names zzz before aaa, yet the move of aaa is expected first, so the result
  // follows the sorted old addresses and not the order of the menu.
  const auto moves = boardMoves(listOf({"https://egg.5ch.io/zzz/", "https://egg.5ch.io/aaa/"}),
                                listOf({"https://nova.5ch.io/aaa/", "https://nova.5ch.io/zzz/"}));
  EXPECT_EQ(shown(moves), (std::vector<std::string>{
                              "https://egg.5ch.io/aaa/ -> https://nova.5ch.io/aaa/",
                              "https://egg.5ch.io/zzz/ -> https://nova.5ch.io/zzz/"}));
}

}  // namespace
