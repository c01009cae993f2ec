// The whole road of one thread through the board manager (download, store,
// translate, record in the index) for the sample service's longest thread,
// beside the download alone in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/UiRequests.h"
#include "bbs/Mgr2ch.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "bbs/tcp_ip/ResponseInfo.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

struct SampleThread {
  std::string host = "127.0.0.1";
  std::string board;
  std::string key;
  size_t bytes = 0;
};

// The sample service on loopback, and its thread with the most bytes: the
// one of 1,000 messages.
struct Service {
  SampleService::SampleSite site;
  SampleService::SampleHttpServer server{site, {"127.0.0.1", "127.0.0.2"}, 0, false};
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  SampleThread longest;

  Service() {
    for (const auto& [path, document] : site.documents()) {
      const auto dat = path.find("/dat/");
      if (dat == std::string::npos || document.body.size() <= longest.bytes) continue;
      longest.board = path.substr(1, dat - 1);
      longest.key = path.substr(dat + 5, path.size() - dat - 5 - 4);
      longest.bytes = document.body.size();
    }
  }
};

Service& service() {
  static Service running;
  return running;
}

BBS::RequestInfo threadRequest(const SampleThread& thread) {
  return {wxString::FromUTF8(thread.host), wxString::FromUTF8(thread.board),
          wxString::FromUTF8(thread.key)};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration downloads the thread alone, then runs it through the board
// manager; the ratio of the two is what the road adds to the download.
void BM_ThreadRoadVersusDownload(benchmark::State& state) {
  const SampleThread& thread = service().longest;
  const BBS::RequestInfo request = threadRequest(thread);
  WorkingDirectory wd;
  double downloadSeconds = 0, roadSeconds = 0;
  size_t pageLength = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      BBS::TCP_IP::Connect2ch connection(request);
      if (connection.downloadThread().status != 200) state.SkipWithError("download failed");
    }
    downloadSeconds += secondsSince(start);

    start = std::chrono::steady_clock::now();
    BBS::Mgr2ch manager;
    const auto [title, page] = manager.getThread(request, false);
    roadSeconds += secondsSince(start);
    if (wxString(title) == BBS::Mgr2ch::failureTitle()) state.SkipWithError("road failed");
    pageLength = page.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["download_ms"] = downloadSeconds * 1000 / n;
  state.counters["road_ms"] = roadSeconds * 1000 / n;
  state.counters["xDownload"] = roadSeconds / downloadSeconds;
  state.counters["dat_bytes"] = static_cast<double>(thread.bytes);
  state.counters["page_chars"] = static_cast<double>(pageLength);
}
BENCHMARK(BM_ThreadRoadVersusDownload)->Unit(benchmark::kMillisecond);

}  // namespace
