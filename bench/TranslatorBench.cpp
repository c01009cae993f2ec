// Translating a generated thread against the iconv baseline of decoding the
// same bytes. Each translation case reports "xIconv": its time per iteration
// divided by the baseline's, measured in the same run.
#include <benchmark/benchmark.h>
#include <wx/string.h>

#include <chrono>
#include <string>
#include <vector>

#include "bbs/coe/Translator.h"
#include "bench/IconvBaseline.h"
#include "support/TempDir.h"

namespace {

const std::string nanashi = "\x96\xbc\x96\xb3\x82\xb5\x82\xb3\x82\xf1";  // 名無しさん

std::string reply(int board, int number) {
  return "<a href=\"../test/read.cgi/news" + std::string(board % 2 ? "" : "plus") + "/1234567890/" +
         std::to_string(number) + "\" target=\"_blank\">&gt;&gt;" + std::to_string(number) + "</a>";
}

// A thread of the given number of messages, about 400 bytes each; every
// fifth message answers an earlier one and carries addresses.
std::string generateThread(int messages) {
  std::string dat;
  for (int i = 0; i < messages; ++i) {
    std::string body = " ";
    if (i % 5 == 4) {
      body += reply(i, i / 2 + 1) + " <br> ";
      body += shiftJisHiragana(20, i) + " http://hayabusa.2ch.net/test/read.cgi/news/1234567890/" +
              std::to_string(i) + " <br> ";
      body += "ttp://i.example.com/" + std::to_string(i) + ".jpg <br> ";
      body += "https://www.youtube.com/watch?v=abc" + std::to_string(i) + " <br> ";
      body += shiftJisHiragana(30, i + 1);
    } else {
      for (int line = 0; line < 4; ++line) body += shiftJisHiragana(35, i + line) + " <br> ";
      body += shiftJisHiragana(25, i) + " &gt; " + shiftJisHiragana(10, i);
    }
    dat += nanashi + "<>sage<>2024/01/02(\x89\xce) 03:04:" + std::to_string(10 + i % 50) +
           ".67 ID:AbCd" + std::to_string(i % 1000) + "<>" + body + " <>";
    if (i == 0) dat += shiftJisHiragana(16, 3) + " Part" + std::to_string(messages);
    dat += "\n";
  }
  return dat;
}

// One message whose body holds the given number of addresses and anchors.
std::string generateCrowdedLine(int addresses) {
  std::string body;
  for (int i = 0; i < addresses; ++i) {
    body += " http://a.example/" + std::to_string(i) + " ttp://i.example.com/" + std::to_string(i) +
            ".png " + reply(1, i) + " <br>";
  }
  return nanashi + "<><>2024/01/02<>" + body + " <>title\n";
}

// One message whose body repeats piece count times: a "://" with no scheme
// before it, or a field separator, each of which must cost a constant.
std::string generateRepeatedLine(const std::string& piece, int count) {
  std::string body;
  body.reserve(piece.size() * count);
  for (int i = 0; i < count; ++i) body += piece;
  return nanashi + "<><>2024/01/02<>" + body + " <>title\n";
}

void runTranslation(benchmark::State& state, const std::string& dat) {
  WorkingDirectory wd;
  writeFileBytes(wd.file("thread.dat"), dat);
  wxString page;
  measureAgainstIconv(state, dat, [&page] {
    BBS::Coe::Translator translator;
    benchmark::DoNotOptimize(translator.translate("thread.dat", page));
  });
}

void BM_TranslatorIconvBaseline(benchmark::State& state) {
  runIconvBaseline(state, generateThread(static_cast<int>(state.range(0))));
}

void BM_TranslateThread(benchmark::State& state) {
  runTranslation(state, generateThread(static_cast<int>(state.range(0))));
}

void BM_TranslateCrowdedLine(benchmark::State& state) {
  runTranslation(state, generateCrowdedLine(static_cast<int>(state.range(0))));
}

void BM_TranslateSchemelessLine(benchmark::State& state) {
  runTranslation(state, generateRepeatedLine("x://", static_cast<int>(state.range(0))));
}

void BM_TranslateSeparatorLine(benchmark::State& state) {
  runTranslation(state, generateRepeatedLine("a<>", static_cast<int>(state.range(0))));
}

BENCHMARK(BM_TranslatorIconvBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateThread)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateCrowdedLine)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateSchemelessLine)
    ->Arg(30000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateSeparatorLine)
    ->Arg(30000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
