// The whole road of one thread through the board manager (download, store,
// translate, record in the index) for the sample service's longest thread,
// beside the download alone in the same run.
#include <benchmark/benchmark.h>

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

// The sample service on loopback, and its thread with the most bytes.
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

void BM_DownloadOnly(benchmark::State& state) {
  const SampleThread& thread = service().longest;
  WorkingDirectory wd;
  for (auto _ : state) {
    BBS::TCP_IP::Connect2ch connection(threadRequest(thread));
    if (connection.downloadThread().status != 200) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * thread.bytes));
}
BENCHMARK(BM_DownloadOnly)->Unit(benchmark::kMillisecond);

void BM_WholeThreadRoad(benchmark::State& state) {
  const SampleThread& thread = service().longest;
  WorkingDirectory wd;
  size_t pageLength = 0;
  for (auto _ : state) {
    BBS::Mgr2ch manager;
    pageLength = manager.getThread(threadRequest(thread), false).second.size();
  }
  state.counters["dat_bytes"] = static_cast<double>(thread.bytes);
  state.counters["page_chars"] = static_cast<double>(pageLength);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * thread.bytes));
}
BENCHMARK(BM_WholeThreadRoad)->Unit(benchmark::kMillisecond);

}  // namespace
