#pragma once
// The bundled sample service on loopback, in-process, with the program pointed
// at it and a fresh working directory: what the GUI tests run against.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

// The site is made once per process: it takes a moment to generate.
const SampleService::SampleSite& sampleSite();

// The service, with KESTRUNE_MENU_HOST and KESTRUNE_HTTP_PORT naming it, and
// a fresh working directory, for as long as the object lives. It speaks
// HTTPS on the same port, under a certificate of the tests' own authority,
// which a test trusts through a TrustedTestAuthority.
class SampleServiceOnLoopback {
 public:
  SampleServiceOnLoopback();
  ~SampleServiceOnLoopback();

  // The first board of the first category.
  static const SampleService::SampleBoard& firstBoard();
  // The keys of a board's threads, in the order of its subject.txt.
  static std::vector<std::string> threadKeys(const std::string& boardKey);

  WorkingDirectory wd;
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", SampleService::primaryHost};
  std::unique_ptr<SampleService::SampleHttpServer> service;
  std::unique_ptr<ScopedEnvironmentVariable> port;
};

class SampleServiceFixture : public testing::Test, public SampleServiceOnLoopback {};
