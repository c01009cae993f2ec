// The full-text index of the log folder. Indexing a thread of 1,000 messages
// is measured against translating it, in the same run ("xTranslate": its
// time divided by the translation's, "xTranslateCpu" the same in processor
// time, which the machine's other work does not stretch). The worst inputs a
// download can store are indexed too. Searching 1,000,000 generated messages
// (2,000 threads of 500 on 20 boards, about 128 MB of dat files, made and
// indexed once per run into a temporary log folder, which takes a few
// minutes) is measured for a word that occurs a few hundred times and for
// one in a third of all messages, for the first 50 results and for a page of
// 1,000, beside the same search done the way readers without an index do
// it: reading every stored file. The size of the index beside the dat files
// it covers ("sizeRatio") and the time it took to build are reported by
// BM_SearchIndexBuild.
//
// The messages are made of words drawn from a vocabulary of 30,000 (kanji
// pairs, kanji with kana, katakana, Latin and kana words) with the uneven
// frequencies of real text, particles between them, a reply anchor in one
// message of five and an ID per poster, so that the index meets text about
// as varied as a board's.
#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "bbs/LogFolder.h"
#include "bbs/coe/Translator.h"
#include "bbs/search/SearchIndex.h"
#include "bbs/text/Cp932.h"
#include "bbs/text/TextFold.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Search::SearchIndex;
using BBS::Search::SearchPage;
using BBS::Search::SearchRequest;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time this thread has used, in seconds.
double threadCpuSeconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Shift_JIS text made the way a board's messages read, from a seed.
class MessageMaker {
 public:
  explicit MessageMaker(std::uint64_t seed) : random(seed) {
    std::vector<double> weights;
    for (int i = 0; i < 30000; ++i) {
      vocabulary.push_back(makeWord());
      weights.push_back(1.0 / std::pow(i + 1, 1.05));
    }
    pickWord = std::discrete_distribution<int>(weights.begin(), weights.end());
    for (const char* particle : {u8"の", u8"は", u8"が", u8"を", u8"に", u8"で", u8"と", u8"も",
                                 u8"から", u8"けど", u8"です", u8"ます", u8"した", u8"ない",
                                 u8"って", u8"w", u8"草", u8"ｗｗｗ", u8"、", u8"。"}) {
      particles.push_back(toShiftJis(particle));
    }
  }

  // A body of a few words; `extra` (Shift_JIS) somewhere among them.
  std::string body(const std::string& extra) {
    std::string text = " ";
    const int words = std::uniform_int_distribution<int>(2, 10)(random);
    const int extraAt = extra.empty() ? -1 : std::uniform_int_distribution<int>(0, words)(random);
    for (int i = 0; i <= words; ++i) {
      if (i == extraAt) text += extra;
      if (i == words) break;
      text += vocabulary[pickWord(random)];
      if (chance(0.5)) text += particles[std::uniform_int_distribution<std::size_t>(0, particles.size() - 1)(random)];
      if (chance(0.06)) text += " <br> ";
    }
    return text + " ";
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(random); }
  std::mt19937_64& generator() { return random; }
  const std::string& word() { return vocabulary[pickWord(random)]; }

 private:
  std::string pair(unsigned lead, unsigned trail) {
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
  }
  unsigned between(unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(random);
  }
  std::string kanji() {
    unsigned trail = between(0x40, 0xFB);
    if (trail >= 0x7F) ++trail;  // 0x7F is no second byte
    return pair(between(0x89, 0x97), trail);
  }
  std::string hiragana() { return pair(0x82, between(0x9F, 0xF1)); }
  std::string katakana() {
    unsigned trail = between(0x40, 0x92);
    if (trail >= 0x7F) ++trail;
    return pair(0x83, trail);
  }
  std::string makeWord() {
    const double kind = std::uniform_real_distribution<double>(0, 1)(random);
    std::string word;
    if (kind < 0.45) return kanji() + kanji();
    if (kind < 0.6) {
      word = kanji();
      for (unsigned i = between(1, 2); i > 0; --i) word += hiragana();
      return word;
    }
    if (kind < 0.8) {
      for (unsigned i = between(3, 6); i > 0; --i) word += katakana();
      return word;
    }
    if (kind < 0.9) {
      for (unsigned i = between(3, 8); i > 0; --i) word += static_cast<char>(between('a', 'z'));
      return word;
    }
    for (unsigned i = between(2, 4); i > 0; --i) word += hiragana();
    return word;
  }

  std::mt19937_64 random;
  std::vector<std::string> vocabulary;
  std::vector<std::string> particles;
  std::discrete_distribution<int> pickWord;
};

const std::string nanashi = u8"名無しさん";

// One thread's dat file: messages of the maker's text, each with its date and
// one of the thread's posters' IDs; extraFor(i) is put into message i.
template <typename Extra>
std::string makeThread(MessageMaker& maker, const std::string& boardKey, long long key,
                       int messages, Extra extraFor) {
  static const std::string name = toShiftJis(nanashi);
  static const std::string weekday = toShiftJis(u8"(火)");
  static const char* const idCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::string> ids(static_cast<std::size_t>(std::max(3, messages / 6)));
  for (std::string& id : ids) {
    for (int i = 0; i < 8; ++i) id += idCharacters[maker.generator()() % 64];
  }
  std::string dat;
  for (int i = 0; i < messages; ++i) {
    const long long time = key + i * 37LL;
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char date[64];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    char clock[64];
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d.%02d ID:", parts.tm_hour, parts.tm_min,
                  parts.tm_sec, static_cast<int>(maker.generator()() % 100));
    std::string body;
    if (i > 0 && maker.chance(0.2)) {
      const int target = static_cast<int>(maker.generator()() % static_cast<unsigned>(i)) + 1;
      body = " <a href=\"../test/read.cgi/" + boardKey + "/" + std::to_string(key) + "/" +
             std::to_string(target) + "\" target=\"_blank\">&gt;&gt;" + std::to_string(target) +
             "</a> <br>";
    }
    body += maker.body(extraFor(i));
    dat += name + "<>sage<>" + date + weekday + clock + ids[maker.generator()() % ids.size()] +
           "<>" + body + "<>";
    if (i == 0) dat += maker.word() + maker.word() + " Part" + std::to_string(i % 50 + 1);
    dat += "\n";
  }
  return dat;
}

const std::string rareWord = u8"ケストルーネ";
const std::string commonWord = u8"草生える";

// The generated log folder and its index, made once for the whole run.
class Corpus {
 public:
  static constexpr int boards = 20;
  static constexpr int threads = 2000;
  static constexpr int messagesPerThread = 500;

  static Corpus& get() {
    static Corpus corpus;
    return corpus;
  }

  BBS::LogFolder logFolder() const { return BBS::LogFolder(wxString::FromUTF8(folder.path().c_str())); }
  const std::vector<ThreadAddress>& threadAddresses() const { return addresses; }

  double datBytes = 0;
  double indexBytes = 0;
  double buildSeconds = 0;
  long long rareCount = 0;
  long long commonCount = 0;

 private:
  Corpus() {
    const BBS::LogFolder log = logFolder();
    MessageMaker maker(20240102);
    const std::string rare = toShiftJis(rareWord);
    const std::string common = toShiftJis(commonWord);
    const long long firstKey = 1600000000;
    for (int t = 0; t < threads; ++t) {
      const BoardAddress board(BoardAddress::Scheme::https, "board" + std::to_string(t % boards) + ".example",
                               "board" + std::to_string(t % boards));
      const long long key = firstKey + static_cast<long long>(maker.generator()() % (3 * 365 * 86400LL));
      const ThreadAddress thread(board, std::to_string(key));
      const std::string dat = makeThread(maker, std::string(board.boardKey().utf8_str()), key,
                                         messagesPerThread, [&](int) {
                                           std::string extra;
                                           if (maker.chance(1.0 / 3)) {
                                             extra += common;
                                             ++commonCount;
                                           }
                                           if (maker.chance(300.0 / (threads * messagesPerThread))) {
                                             extra += rare;
                                             ++rareCount;
                                           }
                                           return extra;
                                         });
      const std::string path(log.datPath(board.boardKey(), thread.threadKey()).utf8_str());
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      writeFileBytes(path, dat);
      datBytes += static_cast<double>(dat.size());
      addresses.push_back(thread);
    }

    // As the background job would: what is pending, oldest first, in
    // batches.
    const auto start = Clock::now();
    {
      SearchIndex index(log);
      const auto pending = index.pendingThreads(addresses);
      for (std::size_t at = 0; at < pending.size();) {
        SearchIndex::Batch batch(index);
        for (const std::size_t end = std::min(pending.size(), at + 16); at < end; ++at) {
          index.updateThread(pending[at].thread);
        }
        batch.commit();
      }
      index.connection().execute("PRAGMA wal_checkpoint(TRUNCATE);");
    }
    buildSeconds = secondsSince(start);
    indexBytes = static_cast<double>(
        std::filesystem::file_size(std::string(log.searchIndexPath().utf8_str())));
  }

  TempDir folder;
  std::vector<ThreadAddress> addresses;
};

void BM_SearchIndexBuild(benchmark::State& state) {
  Corpus& corpus = Corpus::get();
  for (auto _ : state) state.SetIterationTime(corpus.buildSeconds);
  state.counters["datMB"] = corpus.datBytes / 1e6;
  state.counters["indexMB"] = corpus.indexBytes / 1e6;
  state.counters["sizeRatio"] = corpus.indexBytes / corpus.datBytes;
  state.counters["messagesPerSecond"] =
      Corpus::threads * Corpus::messagesPerThread / corpus.buildSeconds;
  state.counters["rareMessages"] = static_cast<double>(corpus.rareCount);
  state.counters["commonMessages"] = static_cast<double>(corpus.commonCount);
}

// Args: 0 for the rare word, 1 for the common one; the page size.
void BM_SearchMessages(benchmark::State& state) {
  Corpus& corpus = Corpus::get();
  SearchIndex index(corpus.logFolder());
  SearchRequest request;
  request.text = wxString::FromUTF8(state.range(0) == 0 ? rareWord : commonWord);
  request.pageSize = static_cast<std::size_t>(state.range(1));
  std::size_t hits = 0;
  for (auto _ : state) {
    const SearchPage page = index.search(request);
    hits = page.messages.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// The same search by reading every stored file, as readers without an index
// do: each file decoded, folded and searched; the order of results needs
// every file read.
void BM_SearchByReadingEveryFile(benchmark::State& state) {
  Corpus& corpus = Corpus::get();
  const BBS::LogFolder log = corpus.logFolder();
  const std::wstring word =
      BBS::TextFold::fold(wxString::FromUTF8(state.range(0) == 0 ? rareWord : commonWord).ToStdWstring());
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    std::wstring text;
    for (const ThreadAddress& thread : corpus.threadAddresses()) {
      const std::string bytes = readFileBytes(std::string(
          log.datPath(thread.board().boardKey(), thread.threadKey()).utf8_str()));
      text.clear();
      BBS::Cp932::appendDecoded(bytes.data(), bytes.size(), text);
      const std::wstring folded = BBS::TextFold::fold(text);
      for (std::size_t at = folded.find(word); at != std::wstring::npos; at = folded.find(word, at + 1)) {
        ++hits;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// A generated thread of the given number of messages, from the same maker.
std::string benchThread(int messages) {
  MessageMaker maker(7);
  return makeThread(maker, "news", 1700000000, messages, [](int) { return std::string(); });
}

// Indexing a new thread of 1,000 messages into an index that grows with
// every iteration, each followed by translating the same file.
void BM_IndexThreadAgainstTranslating(benchmark::State& state) {
  WorkingDirectory directory;
  const std::string dat = benchThread(static_cast<int>(state.range(0)));
  SearchIndex index((BBS::LogFolder()));
  const BoardAddress board(BoardAddress::Scheme::https, "hayabusa.example", "news");
  double indexSeconds = 0;
  double translateSeconds = 0;
  double indexCpu = 0;
  double translateCpu = 0;
  long long key = 1700000000;
  wxString page;
  for (auto _ : state) {
    const ThreadAddress thread(board, std::to_string(key++));
    const std::string path(BBS::LogFolder().datPath("news", thread.threadKey()).utf8_str());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileBytes(path, dat);
    const double cpuStart = threadCpuSeconds();
    const auto start = Clock::now();
    index.updateThread(thread);
    const double seconds = secondsSince(start);
    const double cpuIndexed = threadCpuSeconds();
    const auto translated = Clock::now();
    BBS::Coe::Translator translator;
    benchmark::DoNotOptimize(translator.translate(wxString::FromUTF8(path.c_str()), page));
    translateSeconds += secondsSince(translated);
    translateCpu += threadCpuSeconds() - cpuIndexed;
    indexCpu += cpuIndexed - cpuStart;
    indexSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["xTranslate"] = indexSeconds / translateSeconds;
  state.counters["xTranslateCpu"] = indexCpu / translateCpu;
  state.counters["translateMs"] = translateSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["inputKB"] = static_cast<double>(dat.size()) / 1024.0;
}

// The worst a download can store, each indexed into a fresh index: 16 MiB
// of one word on lines of its own (arg 0) or on one line (1), and a message
// of 64 KiB without a space among ordinary ones (2).
void BM_IndexWorstThread(benchmark::State& state) {
  WorkingDirectory directory;
  std::string dat;
  if (state.range(0) == 0) {
    while (dat.size() + 5 <= Settings::maxDatBytes) dat += "word\n";
  } else if (state.range(0) == 1) {
    dat = std::string(Settings::maxDatBytes - 1, 'w') + "\n";
  } else {
    dat = benchThread(100);
    std::string body;
    for (int i = 0; body.size() < 64 * 1024; ++i) body += "x" + std::to_string(i * 2654435761u % 1000003);
    dat += toShiftJis(nanashi) + "<><>2024/01/02<>" + body + "<>\n";
  }
  const BoardAddress board(BoardAddress::Scheme::https, "hayabusa.example", "news");
  long long key = 1700000000;
  std::size_t messages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const ThreadAddress thread(board, std::to_string(key++));
    const std::string path(BBS::LogFolder().datPath("news", thread.threadKey()).utf8_str());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileBytes(path, dat);
    SearchIndex index((BBS::LogFolder()));
    state.ResumeTiming();
    messages = index.updateThread(thread).messagesAdded;
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["inputMB"] = static_cast<double>(dat.size()) / (1 << 20);
}

BENCHMARK(BM_IndexThreadAgainstTranslating)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexWorstThread)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchIndexBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SearchMessages)
    ->Args({0, 50})
    ->Args({0, 1000})
    ->Args({1, 50})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByReadingEveryFile)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
