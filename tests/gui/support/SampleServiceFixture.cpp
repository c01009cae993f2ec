/*
 * Runs the sample server inside the test process and points the program at it through the
 * environment. The server and threadKeys() use the one site from sampleSite(), so keys read here
 * match what is served.
 */
#include "gui/support/SampleServiceFixture.h"

#include "support/TrustedTestAuthority.h"

#include <vector>

const SampleService::SampleSite& sampleSite() {
  static const SampleService::SampleSite site;
  return site;
}

// The variable takes its value from the running server, so service must stay declared before port:
// members are made in that order.
SampleServiceOnLoopback::SampleServiceOnLoopback()
    : service(std::make_unique<SampleService::SampleHttpServer>(
          sampleSite(),
          std::vector<std::string>{SampleService::primaryHost, SampleService::secondaryHost}, 0,
          false, &testCertificates().loopback)),
      port(std::make_unique<ScopedEnvironmentVariable>("KESTRUNE_HTTP_PORT",
                                                       std::to_string(service->port()))) {}

SampleServiceOnLoopback::~SampleServiceOnLoopback() = default;

const SampleService::SampleBoard& SampleServiceOnLoopback::firstBoard() {
  return SampleService::sampleCategories()[0].boards[0];
}

std::vector<std::string> SampleServiceOnLoopback::threadKeys(const std::string& boardKey) {
  std::vector<std::string> keys;
  const SampleService::SampleDocument* subject = sampleSite().find("/" + boardKey + "/subject.txt");
  if (subject == nullptr) return keys;
  const std::string& body = subject->body;
  for (size_t start = 0; start < body.size();) {
    const size_t end = body.find('\n', start);
    const size_t dat = body.find(".dat<>", start);
    // The marker must lie before the line's end, or a line without one would borrow the next
    // line's. "171.dat<>Title" gives "171".
    if (dat != std::string::npos && (end == std::string::npos || dat < end)) {
      keys.push_back(body.substr(start, dat - start));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return keys;
}
