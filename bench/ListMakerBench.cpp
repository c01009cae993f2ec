// Reading a board's thread list and making the board-list file, each against
// the iconv baseline of decoding the same bytes. Each case reports "xIconv":
// its time per iteration divided by the baseline's, measured in the same run.
// Today's menu is measured against the old form's instead ("xOldForm").
#include <benchmark/benchmark.h>
#include <wx/string.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "bench/IconvBaseline.h"
#include "support/RecordingUiRequests.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

// A subject.txt of the given number of threads; every tenth title holds a
// parenthesised part number of its own.
std::string generateSubject(int threads) {
  std::string text;
  for (int i = 0; i < threads; ++i) {
    text += std::to_string(1700000000 + i) + ".dat<>" + shiftJisHiragana(18, i);
    if (i % 10 == 0) text += " Part(" + std::to_string(i / 10 + 1) + ")";
    text += " (" + std::to_string(1 + i % 1000) + ")\n";
  }
  return text;
}

// A board-list page of the given number of boards, twenty to a category,
// with the surrounding lines the service's page has.
std::string generateBoardListPage(int boards) {
  std::string page = toShiftJis(
      "<HTML>\n<HEAD><TITLE>BBS MENU</TITLE></HEAD>\n<BODY>\n<FONT SIZE=2>\n"
      "<A HREF=http://info.2ch.net/guide/>2ch総合案内</A>\n");
  for (int i = 0; i < boards; ++i) {
    const std::string host = "http://host" + std::to_string(i % 37) + ".2ch.net/board";
    // A category's first board shares the line of its name.
    page += i % 20 == 0 ? "<BR><B>" + shiftJisHiragana(4, i) + "</B><BR>" : std::string();
    page += "<A HREF=" + host + std::to_string(i) + "/>" + shiftJisHiragana(6, i) + "</A><br>\n";
  }
  page += toShiftJis(
      "<BR><BR>【<B>チャット</B>】<A HREF=http://irc.2ch.net/ TARGET=_blank>"
      "２ｃｈ＠ＩＲＣ</A>\n</FONT></BODY></HTML>\n");
  return page;
}

// Today's menu: links that are no boards first, then the categories, each
// a bold name and its boards' links separated by "<br>" (every fifth line two
// of them), a headline page and a site's front page in the first category,
// two boards listed again in the last one but one, and the sister service's
// boards last.
std::string generateTodaysMenu(int boards, int categories) {
  std::string page = toShiftJis(
      "<HTML>\n<HEAD><TITLE>BBS MENU</TITLE></HEAD>\n<BODY>\n<font size=2>\n"
      "<A HREF=https://www.5ch.io/ TARGET=\"_top\">5ちゃんねる</A><br>\n"
      "<A HREF=https://info.5ch.io/guide/>総合案内</A><br>\n"
      "<A HREF=https://find.5ch.io/search?q=>検索</A><br>\n");
  const int perCategory = boards / categories;
  const auto link = [](int i, const char* domain) {
    return "<A HREF=https://server" + std::to_string(i % 37) + "." + domain + "/board" +
           std::to_string(i) + "/>" + shiftJisHiragana(6, i) + "</A><br>";
  };
  int listed = 0;
  for (int c = 0; c < categories; ++c) {
    page += "<br><br><B>" + shiftJisHiragana(4, c) + "</B><br>\n";
    if (c == 0) {
      page += "<A HREF=https://headline.5ch.io/bbynews/>" + shiftJisHiragana(5, 1) + "</A><br>\n";
      page += "<A HREF=https://newsnavi.5ch.io/>" + shiftJisHiragana(5, 2) + "</A><br>\n";
      ++listed;
    }
    if (c == categories - 2) {
      page += link(0, "5ch.io") + "\n" + link(1, "5ch.io") + "\n";
      listed += 2;
    }
    const int end = c == categories - 1 ? boards - listed : perCategory;
    for (int i = 0; i < end; ++i) {
      const int board = c * perCategory + i;
      page += link(board, c == categories - 1 ? "bbspink.com" : "5ch.io");
      if (i % 5 != 0) page += "\n";
    }
    listed += end;
    page += "\n";
  }
  page += toShiftJis("<br><br>更新日 2026/03/06<br>\n</font></BODY></HTML>\n");
  return page;
}

void BM_SubjectIconvBaseline(benchmark::State& state) {
  runIconvBaseline(state, generateSubject(static_cast<int>(state.range(0))));
}

void BM_ReadThreadList(benchmark::State& state) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  const std::string bytes = generateSubject(static_cast<int>(state.range(0)));
  writeFileBytes(wd.file("subject.txt"), bytes);
  measureAgainstIconv(state, bytes, [] {
    benchmark::DoNotOptimize(BBS::ListMaker::ThreadListMaker().readList("subject.txt"));
  });
  if (!ui.messages.empty()) state.SkipWithError("the generated subject.txt did not parse");
}

// A title built to make a plain search stumble: the line holds 2n "a" and
// the title is n "a" and a "b". Finding it must cost time in proportion to
// the line, so ten times the input costs about ten times as much.
void BM_FindHostileTitle(benchmark::State& state) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  const auto n = static_cast<std::size_t>(state.range(0));
  writeFileBytes(wd.file("subject.txt"), "1.dat<>" + std::string(2 * n, 'a') + " (1)\n");
  const wxString title = wxString(std::string(n, 'a')) + "b ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(BBS::ListMaker::ThreadListMaker().findThreadKey("subject.txt", title));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (2 * n + 12)));
}

void BM_BoardListIconvBaseline(benchmark::State& state) {
  runIconvBaseline(state, generateBoardListPage(static_cast<int>(state.range(0))));
}

// Where "2ch.brd" is made. Replacing it on a disk's file system costs more
// than the making: ext4 starts writing the new file out when it is renamed
// over the old one, so that a crash leaves one of the two whole. In memory
// (/dev/shm, where there is one) the case measures the program's own work.
enum class Folder { Memory, Disk };

std::unique_ptr<WorkingDirectory> workingDirectoryOn(Folder folder) {
  if (folder == Folder::Memory && std::filesystem::is_directory("/dev/shm")) {
    const ScopedEnvironmentVariable inMemory("TMPDIR", "/dev/shm");
    return std::make_unique<WorkingDirectory>();
  }
  return std::make_unique<WorkingDirectory>();
}

void BM_MakeBoardList(benchmark::State& state, Folder folder) {
  const auto wd = workingDirectoryOn(folder);
  RecordingUiRequests ui;
  const int boards = static_cast<int>(state.range(0));
  const std::string bytes = generateBoardListPage(boards);
  writeFileBytes(wd->file("BoardList.htm"), bytes);
  measureAgainstIconv(state, bytes, [] { BBS::ListMaker::BoardListMaker().makeList("2ch.brd"); });
  if (!ui.messages.empty()) state.SkipWithError("the generated page did not parse");
  const auto list = BBS::ListMaker::BoardListMaker().readList("2ch.brd");
  size_t written = 0;
  for (const auto& category : list) written += category.size() - 1;
  if (written != static_cast<size_t>(boards)) state.SkipWithError("boards missing from 2ch.brd");
}

// Makes "2ch.brd" from the page in the working directory and reads it back
// as the board tree takes it; the number of boards read.
std::size_t makeAndReadBoardList() {
  BBS::ListMaker::BoardListMaker().makeList("2ch.brd");
  std::size_t boards = 0;
  for (const auto& category : BBS::ListMaker::BoardListMaker().readList("2ch.brd")) {
    boards += category.size() - 1;
  }
  return boards;
}

// Today's whole menu (state.range(0) boards in state.range(1) categories)
// made into "2ch.brd" and read back, against the old form's 2013 menu of
// 910 boards, taking turns in the same run; in memory where there is a
// file system there, so that the disk's writing-out does not decide.
void BM_TodaysMenuAgainstTheOldForm(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto wd = workingDirectoryOn(Folder::Memory);
  RecordingUiRequests ui;
  const std::string today = wd->file("today");
  const std::string old = wd->file("old");
  std::filesystem::create_directory(today);
  std::filesystem::create_directory(old);
  writeFileBytes(today + "/BoardList.htm", generateTodaysMenu(static_cast<int>(state.range(0)),
                                                               static_cast<int>(state.range(1))));
  writeFileBytes(old + "/BoardList.htm", generateBoardListPage(910));
  double todaySeconds = 0;
  double oldSeconds = 0;
  std::size_t todayBoards = 0;
  std::size_t oldBoards = 0;
  for (auto _ : state) {
    if (chdir(today.c_str()) != 0) state.SkipWithError("no folder for today's menu");
    const auto start = Clock::now();
    todayBoards = makeAndReadBoardList();
    const auto made = Clock::now();
    if (chdir(old.c_str()) != 0) state.SkipWithError("no folder for the old menu");
    const auto oldStart = Clock::now();
    oldBoards = makeAndReadBoardList();
    const auto oldMade = Clock::now();
    const double seconds = std::chrono::duration<double>(made - start).count();
    todaySeconds += seconds;
    oldSeconds += std::chrono::duration<double>(oldMade - oldStart).count();
    state.SetIterationTime(seconds);
  }
  if (chdir(wd->path().c_str()) != 0) state.SkipWithError("the working directory went");
  state.counters["xOldForm"] = todaySeconds / oldSeconds;
  state.counters["boards"] = static_cast<double>(todayBoards);
  if (oldBoards != 910) state.SkipWithError("boards missing from the old form's 2ch.brd");
  if (todayBoards < static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("boards missing from today's 2ch.brd");
  }
  if (!ui.messages.empty()) state.SkipWithError("a generated page did not parse");
}

BENCHMARK(BM_SubjectIconvBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThreadList)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindHostileTitle)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardListIconvBaseline)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MakeBoardList, inMemory, Folder::Memory)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MakeBoardList, onDisk, Folder::Disk)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TodaysMenuAgainstTheOldForm)
    ->Args({1100, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
