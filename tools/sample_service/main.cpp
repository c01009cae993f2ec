// The bundled sample service: serves made-up boards on 127.0.0.1 and
// 127.0.0.2 until interrupted.
//
//   kestrune_sample_service [--port PORT] [--https CA_FILE]
//
// PORT is 8080 by default; 0 takes a free port. With --https the same port
// serves HTTPS too, under a certificate made at start and signed by an
// authority made with it, whose certificate is written to CA_FILE for the
// client to trust.

#include <signal.h>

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

int main(int argc, char** argv) {
  long port = 8080;
  std::string authorityFile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) port = -1;
    } else if (std::strcmp(argv[i], "--https") == 0 && i + 1 < argc) {
      authorityFile = argv[++i];
    } else {
      port = -1;
    }
    if (port < 0) {
      std::fprintf(stderr, "usage: %s [--port PORT] [--https CA_FILE]\n", argv[0]);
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
    const SampleService::SampleHttpServer server(
        site, {SampleService::primaryHost, SampleService::secondaryHost},
        static_cast<unsigned short>(port), true, certificates ? &certificates->loopback : nullptr);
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
    std::printf("run Kestrune with KESTRUNE_MENU_HOST=%s KESTRUNE_HTTP_PORT=%s; Ctrl-C stops\n",
                SampleService::primaryHost, portText.c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrune_sample_service: %s\n", error.what());
    return 1;
  }
  return 0;
}
