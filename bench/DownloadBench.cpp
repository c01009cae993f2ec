// Downloads through Connect2ch against the same transfer read by a plain
// socket client in the same run: both fetch the body from one server on
// loopback and write it to a file, decoding gzip with zlib where the response
// is compressed. Also the growth of peak memory during one download, which
// must not depend on the body's size.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "app/Settings.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "support/TrustedTestAuthority.h"
#include "tools/sample_service/SampleCertificates.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

using Clock = std::chrono::steady_clock;

// How the body travels; codingName turns it into the first part of the path, by which the server
// picks its reply.
enum class Coding { Identity, Gzip };

// 64 KiB of dat-like text: realistic for the decoder, cheap to repeat.
const std::string& textBlock() {
  // The seed is fixed and unsigned arithmetic wraps, so each run of the program measures the same
  // bytes.
  static const std::string block = [] {
    std::string text;
    unsigned seed = 12345;
    while (text.size() < 65536) {
      seed = seed * 1103515245 + 12345;
      text += "名無しさん<>sage<>2024/05/01(水) 12:" + std::to_string(seed % 60) + ":" +
              std::to_string(seed % 97) + ".12 ID:" + std::to_string(seed) +
              "<> 本文です <br> http://example.com/" + std::to_string(seed % 1000) +
              ".jpg <br> それな <>\n";
    }
    // The last line usually overshoots; cutting it makes the block exactly 64 KiB, even if that
    // splits a character.
    text.resize(65536);
    return text;
  }();
  return block;
}

// Repeats the block and cuts the last copy to fit: 1,000,000 bytes are 15 whole blocks and 16,960
// bytes of a sixteenth.
std::string repeatedText(size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() < bytes) text += textBlock().substr(0, bytes - text.size());
  return text;
}

// The gzip body for a size, made once.
const std::string& gzipBody(size_t bytes) {
  static std::mutex lock;
  static std::map<size_t, std::string> made;
  // Held while a missing body is compressed, so two callers never make the same one twice. The
  // reference returned outlives the lock because a std::map does not move its entries when others
  // are added.
  std::lock_guard<std::mutex> guard(lock);
  auto found = made.find(bytes);
  if (found == made.end()) found = made.emplace(bytes, gzipBytes(repeatedText(bytes))).first;
  return found->second;
}

// Requests name their body: /<identity|gzip>/dat/<decoded size>.dat.
LoopbackHttpServer& server() {
  static LoopbackHttpServer instance([](const std::string& request) {
    // The 5 skips "/dat/" itself; "GET /gzip/dat/1000000.dat" gives 1000000.
    const size_t start = request.find("/dat/") + 5;
    const size_t bytes = std::stoul(request.substr(start, request.find(".dat") - start));
    LoopbackHttpServer::Reply reply;
    // Position 4 is just after "GET ", where the path begins.
    if (request.compare(4, 6, "/gzip/") == 0) {
      reply = httpReply("200 OK", "Content-Encoding: gzip\r\n", gzipBody(bytes));
    } else {
      reply.head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n";
      // The reply carries one block whatever the size, and bodyLength gives the full length,
      // matching Content-Length. The server runs in the process whose memory is measured below, so
      // a whole body built here could show in that figure.
      reply.body = textBlock();
      reply.bodyLength = bytes;
    }
    return reply;
  });
  return instance;
}

const char* codingName(Coding coding) { return coding == Coding::Gzip ? "gzip" : "identity"; }

// The coding and the size take the places of board and thread key, which makes the path that
// server() parses. KESTRUNE_HTTP_PORT must already name that server's port; both callers set it
// first.
void connect2chDownload(Coding coding, size_t bytes) {
  const BBS::TCP_IP::ResponseInfo result =
      BBS::TCP_IP::Connect2ch({"127.0.0.1", codingName(coding), std::to_string(bytes)})
          .downloadThread();
  if (result.status != 200) throw std::runtime_error("download failed");
}

// The baseline: POSIX sockets, zlib and write(2), nothing else.
void plainDownload(Coding coding, size_t bytes, const std::string& target) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(server().port());
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    throw std::runtime_error("connect failed");
  }
  // HTTP/1.0 without keep-alive has the server close after its reply. The receive loop relies on
  // that, since it ends at the close and never reads Content-Length.
  const std::string request = std::string("GET /") + codingName(coding) + "/dat/" +
                              std::to_string(bytes) + ".dat HTTP/1.0\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  z_stream inflater{};
  // 15 is zlib's largest window, and adding 16 makes it expect a gzip header and trailer.
  inflateInit2(&inflater, 15 + 16);
  // Kept between calls, so later iterations do not time the allocation of these buffers.
  static thread_local std::string buffer(65536, '\0'), decoded(65536, '\0');
  bool inBody = false;
  std::string head;
  size_t written = 0;
  ssize_t count;
  while ((count = recv(fd, buffer.data(), buffer.size(), 0)) > 0) {
    const char* data = buffer.data();
    size_t size = static_cast<size_t>(count);
    if (!inBody) {
      // Collected across reads, because the blank line that ends the head may be split between two
      // of them.
      head.append(data, size);
      const size_t end = head.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      inBody = true;
      // Moves to the body's first byte within this read. If 50 bytes came before, this read has
      // 200 and the blank line starts at 96, the body starts at 100 overall, so 50 into this read,
      // with 250 - 96 - 4 = 150 bytes left.
      data += end + 4 - (head.size() - size);
      size = head.size() - end - 4;
    }
    if (coding == Coding::Identity) {
      written += static_cast<size_t>(write(out, data, size));
      continue;
    }
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    inflater.avail_in = static_cast<uInt>(size);
    // One read can inflate to more than the output buffer holds, so it is written out piece by
    // piece until the input is used up.
    while (inflater.avail_in > 0) {
      inflater.next_out = reinterpret_cast<Bytef*>(decoded.data());
      inflater.avail_out = static_cast<uInt>(decoded.size());
      const int state = inflate(&inflater, Z_NO_FLUSH);
      written +=
          static_cast<size_t>(write(out, decoded.data(), decoded.size() - inflater.avail_out));
      // Tested first, because the end of the stream is a success that is not Z_OK.
      if (state == Z_STREAM_END) break;
      if (state != Z_OK) throw std::runtime_error("inflate failed");
    }
  }
  inflateEnd(&inflater);
  close(out);
  close(fd);
  // Counts decoded bytes in both codings, so a transfer cut short fails here instead of passing
  // for a fast one.
  if (written != bytes) throw std::runtime_error("plain download incomplete");
}

void DownloadVersusPlainClient(benchmark::State& state, Coding coding) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  WorkingDirectory dir;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server().port())};
  // Compresses the body before the timing starts; otherwise the first download, the plain one,
  // would be charged for it.
  if (coding == Coding::Gzip) gzipBody(bytes);
  double connectSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Both clients run in each iteration, so a slow spell of the machine tends to touch both sides
    // of the ratio.
    plainDownload(coding, bytes, dir.file("plain.dat"));
    const auto middle = Clock::now();
    connect2chDownload(coding, bytes);
    const auto end = Clock::now();
    const double connect = std::chrono::duration<double>(end - middle).count();
    plainSeconds += std::chrono::duration<double>(middle - start).count();
    connectSeconds += connect;
    // Only the Connect2ch part becomes the benchmark's own time; the plain client shows in the
    // counters.
    state.SetIterationTime(connect);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plainSeconds / iterations * 1000;
  state.counters["connect2ch_ms"] = connectSeconds / iterations * 1000;
  state.counters["ratio"] = connectSeconds / plainSeconds;
  // Counts decoded bytes, so the gzip rate is that of the text and not of the compressed transfer.
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// Reads one field of the process status: "VmRSS:   1234 kB" gives 1234, as stol skips the blanks
// and stops before the unit. The colon keeps a longer field name from matching. Gives -1 when the
// field is not there.
long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// The growth of the process's peak resident memory over one download.
void PeakMemoryOfOneDownload(benchmark::State& state, Coding coding) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  WorkingDirectory dir;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server().port())};
  if (coding == Coding::Gzip) gzipBody(bytes);
  connect2chDownload(coding, bytes);  // warm up the server's and the client's buffers
  long growth = 0;
  for (auto _ : state) {
    // Writing 5 to clear_refs resets the peak to the current size.
    std::ofstream("/proc/self/clear_refs") << "5";
    // Read after the reset and before the download, so that the peak less this value is what the
    // download added: from 40000 to a peak of 41500 is 1500.
    const long before = statusKilobytes("VmRSS");
    connect2chDownload(coding, bytes);
    // Keeps the worst iteration, not the average.
    growth = std::max(growth, statusKilobytes("VmHWM") - before);
  }
  state.counters["peak_rss_growth_kb"] = static_cast<double>(growth);
  state.counters["rss_kb"] = static_cast<double>(statusKilobytes("VmRSS"));
}

// The same dat file over HTTPS and over plain HTTP from one sample service
// that speaks both on one port, gzipped as the service sends it: what TLS
// costs a download.
void HttpsVersusHttp(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  // Made once and shared, as the library may call this function several times while it settles the
  // number of iterations.
  static const SampleService::SampleSite site;
  const TrustedTestAuthority trusted;
  SampleService::SampleHttpServer service(site, {"127.0.0.1"}, 0, false,
                                          &testCertificates().loopback);
  auto document = std::make_shared<SampleService::SampleDocument>();
  document->contentType = "text/plain";
  document->body = repeatedText(bytes);
  // Both forms of the body are filled in beforehand, so compressing is not part of either timing.
  document->gzipBody = gzipBody(bytes);
  document->lastModified = SampleService::httpDate(0);
  document->eTag = "\"bench\"";
  // The path has to match the board and key of the request in fetch below.
  service.replace("/bench/dat/" + std::to_string(bytes) + ".dat", document);
  WorkingDirectory dir;
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(service.port())};
  // The two requests differ in secure alone, so the difference in time is that of the connection.
  // Anything but 200 stops the run, since a failed fetch would give a meaningless time.
  const auto fetch = [&](bool secure) {
    BBS::RequestInfo request{"127.0.0.1", "bench", std::to_string(bytes)};
    request.secure = secure;
    if (BBS::TCP_IP::Connect2ch(request, BBS::LogFolder(), trusted.trustedBy())
            .downloadThread()
            .status != 200) {
      throw std::runtime_error("download failed");
    }
  };
  double httpsSeconds = 0, httpSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    fetch(false);
    const auto middle = Clock::now();
    fetch(true);
    const auto end = Clock::now();
    const double https = std::chrono::duration<double>(end - middle).count();
    httpSeconds += std::chrono::duration<double>(middle - start).count();
    httpsSeconds += https;
    state.SetIterationTime(https);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["http_ms"] = httpSeconds / iterations * 1000;
  state.counters["https_ms"] = httpsSeconds / iterations * 1000;
  state.counters["ratio"] = httpsSeconds / httpSeconds;
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

constexpr int64_t MB = 1000 * 1000;
// The largest dat file a download may bring.
constexpr auto largestDat = static_cast<int64_t>(Settings::maxDatBytes);

// UseManualTime makes the library report the time set in the loop; its own clock would include the
// plain download too.
BENCHMARK_CAPTURE(DownloadVersusPlainClient, identity, Coding::Identity)
    ->Arg(largestDat)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DownloadVersusPlainClient, gzip, Coding::Gzip)
    ->Arg(largestDat)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HttpsVersusHttp)->Arg(largestDat)->UseManualTime()->Unit(benchmark::kMillisecond);
// Two sizes far apart show whether the growth follows the body's size: the two figures should be
// close. The iteration count is fixed because the result is a peak, not a time to be averaged.
BENCHMARK_CAPTURE(PeakMemoryOfOneDownload, identity, Coding::Identity)
    ->Arg(1 * MB)
    ->Arg(largestDat)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemoryOfOneDownload, gzip, Coding::Gzip)
    ->Arg(1 * MB)
    ->Arg(largestDat)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
