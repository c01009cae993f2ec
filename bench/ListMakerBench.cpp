// Reading a board's thread list and making the board-list file, each against
// the iconv baseline of decoding the same bytes. Each case reports "xIconv":
// its time per iteration divided by the baseline's, measured in the same run.
#include <benchmark/benchmark.h>
#include <wx/string.h>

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

}  // namespace
