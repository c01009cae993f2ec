// Reading a post's answer page against the iconv baseline of decoding its
// bytes ("xIconv", measured in the same run), at the largest answer taken
// (1 MiB) and below, for an ordinary page and for the shapes that once made
// reading it quadratic: comments opened and never closed, "<input" tags
// never closed, and thousands of hidden fields. Linear reading keeps xIconv
// about the same at every size.
#include <benchmark/benchmark.h>

#include <string>

#include "bbs/post/PostAnswer.h"
#include "bench/IconvBaseline.h"

namespace {

std::string filledTo(const std::string& head, const std::string& piece, std::size_t size) {
  std::string page = head;
  while (page.size() + piece.size() <= size) page += piece;
  return page;
}

enum Shape { ordinaryPage, openComments, unclosedInputs, hiddenFields };

std::string answerPage(Shape shape, std::size_t size) {
  switch (shape) {
    case ordinaryPage:
      return filledTo("<html><!-- 2ch_X:error --><head><title>ERROR</title></head><body>",
                      shiftJisHiragana(30, 1) + "<br>\n", size);
    case openComments:
      return filledTo("", "<!--", size);
    case unclosedInputs:
      return filledTo("<html><body>", "<input type=hidden name=a value=b ", size);
    case hiddenFields:
      return filledTo("<html><!-- 2ch_X:cookie --><body><form>",
                      "<input type=\"hidden\" name=\"f\" value=\"v\">", size);
  }
  return {};
}

void BM_ReadPostAnswer(benchmark::State& state) {
  const std::string page =
      answerPage(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  measureAgainstIconv(state, page, [&page] {
    benchmark::DoNotOptimize(BBS::Post::readPostAnswer(page));
  });
}

}  // namespace

BENCHMARK(BM_ReadPostAnswer)
    ->ArgNames({"shape", "bytes"})
    ->ArgsProduct({{ordinaryPage, openComments, unclosedInputs, hiddenFields},
                   {128 * 1024, 1024 * 1024}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
