// The worst inputs of each kind of download, at the kind's size limit, on the
// whole road the board manager takes with them: download, store, read (and
// for a thread translate), record in the index. Each input runs in a fresh
// child process, whose peak resident memory (VmHWM) is its own, and is
// reported beside its size and beside the same child that only downloads the
// input: the baseline of the same run, holding the served copy, the toolkit
// and the server thread.
//
// Inputs: only line feeds; only "<>" separators; one line as long as the
// limit allows; one line of web addresses and reply anchors; and the input
// that gives the most records (threads, boards) per byte.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "bbs/Mgr2ch.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "bench/WorstInputChild.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingUiRequests.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

enum class Kind { boardList, threadList, dat };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::boardList:
      return "boardList";
    case Kind::threadList:
      return "threadList";
    case Kind::dat:
      return "dat";
  }
  return "";
}

std::size_t limitOf(Kind kind) {
  switch (kind) {
    case Kind::boardList:
      return Settings::maxBoardListPageBytes;
    case Kind::threadList:
      return Settings::maxThreadListBytes;
    case Kind::dat:
      return Settings::maxDatBytes;
  }
  return 0;
}

// pattern repeated to fill size bytes, cut where the size ends.
std::string filled(const std::string& pattern, std::size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() + pattern.size() <= size) text += pattern;
  text += pattern.substr(0, size - text.size());
  return text;
}

// Exactly limit bytes: head, then pattern repeated, then tail.
std::string framed(const std::string& head, const std::string& pattern, const std::string& tail,
                   std::size_t limit) {
  return head + filled(pattern, limit - head.size() - tail.size()) + tail;
}

// A board-list page reads its lines only after the start marker, so every
// page begins with it.
std::string startMarkerLine() {
  return toShiftJis("<A HREF=http://" + std::string(Settings::guideHost) +
                    "/guide/>2ch総合案内</A>\n");
}

std::string lineFeeds(Kind kind, std::size_t limit) {
  return framed(kind == Kind::boardList ? startMarkerLine() : "", "\n", "", limit);
}

std::string separators(Kind kind, std::size_t limit) {
  return framed(kind == Kind::boardList ? startMarkerLine() : "", "<>", "", limit);
}

std::string oneLongLine(Kind kind, std::size_t limit) {
  switch (kind) {
    case Kind::boardList: {
      // One category and one board, each name half the page.
      const std::string head = startMarkerLine() + "<B>";
      const std::string middle = "</B><A HREF=http://h.example/b/>";
      const std::size_t half = (limit - head.size() - middle.size() - 4) / 2;
      return framed(head + std::string(half, 'c') + middle, "n", "</A>", limit);
    }
    case Kind::threadList:
      return framed("1234567890.dat<>", "t", " (1)\n", limit);
    case Kind::dat:
      return framed("name<>sage<>2024/05/01 ID:x<>", "b", "<>title\n", limit);
  }
  return {};
}

// Addresses written without their "h" and naming images expand the most when
// linked; the anchors are removed.
std::string addressesAndAnchors(Kind kind, std::size_t limit) {
  const std::string anchor =
      "<a href=\"../test/read.cgi/news/1234567890/1\" target=\"_blank\">&gt;&gt;1</a>";
  const std::string addresses = filled("ttp://a.jpg ", 12 * 8);
  switch (kind) {
    case Kind::boardList:
      return framed(startMarkerLine(), "<A HREF=http://h.example/b/>b</A>" + anchor, "\n", limit);
    case Kind::threadList:
      return framed("1234567890.dat<>", addresses + anchor, " (1)\n", limit);
    case Kind::dat:
      return framed("name<>sage<>2024/05/01 ID:x<>", addresses + anchor, "<>title\n", limit);
  }
  return {};
}

// The shortest line that still makes a record.
std::string mostRecords(Kind kind, std::size_t limit) {
  switch (kind) {
    case Kind::boardList:
      return framed(startMarkerLine(), "<A HREF=http://a/>b</A>\n", "", limit);
    case Kind::threadList:
      return framed("", "<>(\n", "", limit);
    case Kind::dat:
      return framed("", "<><><>\n", "", limit);
  }
  return {};
}

using InputMaker = std::string (*)(Kind, std::size_t);

// --- The child --------------------------------------------------------------

long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// "download": Connect2ch alone; "road": the board manager's operation.
std::string runStage(Kind kind, const std::string& stage) {
  const BBS::RequestInfo boardList{"127.0.0.1", "", ""};
  const BBS::RequestInfo threadList{"127.0.0.1", "news", ""};
  const BBS::RequestInfo thread{"127.0.0.1", "news", "1234567890"};
  if (stage == "download") {
    switch (kind) {
      case Kind::boardList:
        return std::to_string(BBS::TCP_IP::Connect2ch(boardList).downloadBoardList().status);
      case Kind::threadList:
        return std::to_string(BBS::TCP_IP::Connect2ch(threadList).downloadThreadList().status);
      case Kind::dat:
        return std::to_string(BBS::TCP_IP::Connect2ch(thread).downloadThread().status);
    }
  }
  switch (kind) {
    case Kind::boardList:
      return std::to_string(BBS::Mgr2ch().getBoardList(boardList, false).size()) + "_categories";
    case Kind::threadList:
      return std::to_string(BBS::Mgr2ch().getThreadList(threadList, false).size()) + "_threads";
    case Kind::dat:
      return std::to_string(BBS::Mgr2ch().getThread(thread, false).second.size()) + "_chars";
  }
  return {};
}

}  // namespace

int runWorstInputChild(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string kindText = argv[2], stage = argv[3];
  Kind kind = Kind::dat;
  if (kindText == "boardList") kind = Kind::boardList;
  if (kindText == "threadList") kind = Kind::threadList;
  const std::string bytes = readFileBytes(argv[4]);
  RecordingUiRequests ui;
  LoopbackHttpServer server([&bytes](const std::string&) {
    LoopbackHttpServer::Reply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n";
    reply.body = bytes;
    return reply;
  });
  WorkingDirectory wd;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  ScopedEnvironmentVariable menu{"KESTRUNE_MENU_HOST", "127.0.0.1"};
  const auto start = std::chrono::steady_clock::now();
  const std::string result = runStage(kind, stage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld %.3f %s\n", peakKilobytes(), seconds, result.c_str());
  return 0;
}

namespace {

// --- The parent -------------------------------------------------------------

struct ChildFigures {
  double peakMegabytes = -1;
  double seconds = -1;
  std::string result;
};

ChildFigures runChild(Kind kind, const char* stage, const std::string& file) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  self[length] = '\0';
  std::istringstream output(commandOutput(std::string("'") + self + "' " + worstInputChildSwitch +
                                          " " + kindName(kind) + " " + stage + " '" + file + "'"));
  ChildFigures figures;
  long kilobytes = -1;
  output >> kilobytes >> figures.seconds >> figures.result;
  figures.peakMegabytes = static_cast<double>(kilobytes) / 1024;
  return figures;
}

void BM_WorstInput(benchmark::State& state, Kind kind, InputMaker make) {
  TempDir dir;
  const std::string file = dir.file("input");
  const std::string bytes = make(kind, limitOf(kind));
  writeFileBytes(file, bytes);
  ChildFigures download, road;
  for (auto _ : state) {
    download = runChild(kind, "download", file);
    road = runChild(kind, "road", file);
    state.SetIterationTime(road.seconds);
  }
  if (road.peakMegabytes < 0 || download.result != "200") {
    state.SkipWithError(("the child failed: download " + download.result).c_str());
    return;
  }
  state.counters["input_MiB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
  state.counters["peak_MiB"] = road.peakMegabytes;
  state.counters["download_peak_MiB"] = download.peakMegabytes;
  state.counters["download_s"] = download.seconds;
  state.SetLabel(road.result);
}

const struct {
  const char* name;
  InputMaker make;
} inputs[] = {
    {"lineFeeds", lineFeeds},     {"separators", separators},
    {"oneLongLine", oneLongLine}, {"addressesAndAnchors", addressesAndAnchors},
    {"mostRecords", mostRecords},
};

const bool registered = [] {
  for (const Kind kind : {Kind::boardList, Kind::threadList, Kind::dat}) {
    for (const auto& input : inputs) {
      benchmark::RegisterBenchmark(
          (std::string("BM_WorstInput/") + kindName(kind) + "/" + input.name).c_str(),
          [kind, make = input.make](benchmark::State& state) { BM_WorstInput(state, kind, make); })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
