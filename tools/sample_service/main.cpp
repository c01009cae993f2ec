// The bundled sample service: serves made-up boards on 127.0.0.1 and
// 127.0.0.2 until interrupted, and takes posts to "/test/bbs.cgi" (kept in
// memory for the run only).
//
//   kestrune_sample_service [--port PORT] [--https CA_FILE] [--growing-thread]
//                           [--moving-board]
//
// PORT is 8080 by default; 0 takes a free port. With --https the same port
// serves HTTPS too, under a certificate made at start and signed by an
// authority made with it, whose certificate is written to CA_FILE for the
// client to trust. With --growing-thread the first thread of the first board
// gains three messages once it has been fetched, and the board's list shows
// them, as a live thread does while a reader reads it. With --moving-board
// the first board moves to another server of today's form once its thread
// list has been fetched: today's menu lists it there, and its old server
// sends its requests there.

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleCertificates.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

// The first thread of the first board grows after its first download.
void growFirstThread(const SampleService::SampleSite& site,
                     SampleService::SampleHttpServer& server) {
  const SampleService::SampleBoard& board = SampleService::sampleCategories().at(0).boards.at(0);
  const std::string subjectPath = "/" + board.key + "/subject.txt";
  const SampleService::SampleDocument* subject = site.find(subjectPath);
  if (subject == nullptr) return;
  const std::string key = subject->body.substr(0, subject->body.find(".dat<>"));
  const std::string datPath = "/" + board.key + "/dat/" + key + ".dat";
  const SampleService::SampleDocument* dat = site.find(datPath);
  if (dat == nullptr) return;
  const auto messages =
      static_cast<std::size_t>(std::count(dat->body.begin(), dat->body.end(), '\n'));
  // A fixed date keeps the service's answers the same from run to run.
  const long long grownAt = 1714608000;
  server.replaceAfter(
      datPath, 1, datPath,
      std::make_shared<const SampleService::SampleDocument>(SampleService::withMessagesAppended(
          *dat, {"新着レスその一", "新着レスその二", "新着レスその三"}, grownAt)));
  server.replaceAfter(datPath, 1, subjectPath,
                      std::make_shared<const SampleService::SampleDocument>(
                          SampleService::withThreadCount(*subject, key, messages + 3, grownAt)));
}

// The first board moves after its first thread list.
void moveFirstBoard(SampleService::SampleHttpServer& server) {
  const SampleService::SampleBoard& board = SampleService::sampleCategories().at(0).boards.at(0);
  server.moveBoardAfter("/" + board.key + "/subject.txt", 1, board.key,
                        SampleService::movedToServer);
}

}  // namespace

int main(int argc, char** argv) {
  long port = 8080;
  std::string authorityFile;
  bool growingThread = false;
  bool movingBoard = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--growing-thread") == 0) {
      growingThread = true;
    } else if (std::strcmp(argv[i], "--moving-board") == 0) {
      movingBoard = true;
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) port = -1;
    } else if (std::strcmp(argv[i], "--https") == 0 && i + 1 < argc) {
      authorityFile = argv[++i];
    } else {
      port = -1;
    }
    if (port < 0) {
      std::fprintf(stderr,
                   "usage: %s [--port PORT] [--https CA_FILE] [--growing-thread] "
                   "[--moving-board]\n",
                   argv[0]);
      return 2;
    }
  }

  // Wait for the signal on this thread; the server's threads must not take it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    const SampleService::SampleSite site;
    std::unique_ptr<SampleService::SampleCertificates> certificates;
    if (!authorityFile.empty()) {
      certificates = std::make_unique<SampleService::SampleCertificates>(
          SampleService::makeSampleCertificates());
      std::ofstream(authorityFile) << certificates->authorityPem;
    }
    SampleService::SampleHttpServer server(
        site, {SampleService::primaryHost, SampleService::secondaryHost},
        static_cast<unsigned short>(port), true, certificates ? &certificates->loopback : nullptr);
    if (growingThread) growFirstThread(site, server);
    if (movingBoard) moveFirstBoard(server);
    const std::string portText = std::to_string(server.port());
    std::printf("Kestrune sample service: %zu documents\n", site.documents().size());
    for (const std::string& address : server.addresses()) {
      std::printf("serving http://%s:%s/\n", address.c_str(), portText.c_str());
      if (certificates) {
        std::printf("serving https://%s:%s/ (authority in %s)\n", address.c_str(), portText.c_str(),
                    authorityFile.c_str());
      }
    }
    std::printf("board list: http://%s:%s/bbstable.html\n", SampleService::primaryHost,
                portText.c_str());
    std::printf("old form: run Kestrune with KESTRUNE_MENU_HOST=%s KESTRUNE_HTTP_PORT=%s\n",
                SampleService::primaryHost, portText.c_str());
    if (certificates) {
      std::printf(
          "today's form: https://menu.5ch.io:%s/bbsmenu.html; run Kestrune with "
          "KESTRUNE_RESOLVE='*:%s:%s' KESTRUNE_EXTRA_CA_FILE=%s KESTRUNE_HTTP_PORT=%s\n",
          portText.c_str(), portText.c_str(), SampleService::primaryHost, authorityFile.c_str(),
          portText.c_str());
    }
    std::printf("Ctrl-C stops\n");
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrune_sample_service: %s\n", error.what());
    return 1;
  }
  return 0;
}
