// Which hosts are servers of the services, and which of them one service.
#include "bbs/address/ServiceDomains.h"

#include <gtest/gtest.h>

namespace {

using namespace BBS::ServiceDomains;

TEST(ServiceDomains, AServerIsAHostBelowADomainOfTheServices) {
  // A domain matches only at a dot with a name before it: "egg.5ch.io" passes, "evil5ch.io" and
  // the bare "5ch.io" do not. It must also end the host, so "egg.5ch.io.example.com" is refused,
  // as is the empty label in "a..5ch.io".
  const struct {
    const char* host;
    const wchar_t* domain;  // null: no server of the services
  } cases[] = {
      {"egg.5ch.io", L"5ch.io"},
      {"EGG.5CH.IO", L"5ch.io"},
      {"a.b.5ch.io", L"5ch.io"},
      {"egg.5ch.net", L"5ch.net"},
      {"hayabusa9.2ch.net", L"2ch.net"},
      {"mercury.bbspink.com", L"bbspink.com"},
      {"sample1.kestrune.test", L"kestrune.test"},
      {"5ch.io", nullptr},
      {".5ch.io", nullptr},
      {"a..5ch.io", nullptr},
      {"evil5ch.io", nullptr},
      {"egg.5ch.io.example.com", nullptr},
      {"egg.6ch.io", nullptr},
      {"127.0.0.1", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const ServiceDomain* found = domainOf(wxString(c.host));
    ASSERT_EQ(found != nullptr, c.domain != nullptr);
    if (found != nullptr) {
      // Wrapped in a std::wstring so that characters are compared and not pointers.
      EXPECT_EQ(std::wstring(found->domain), c.domain);
    }
  }
}

TEST(ServiceDomains, TheRenamedDomainsAreOneServiceAndTheSisterAndTheSampleTheirOwn) {
  // 5ch.io, 5ch.net and 2ch.net count as one service, and the server names before them need not
  // agree. A host that is no server belongs to no service, so the bare "5ch.io" does not match
  // even a server below it.
  const struct {
    const char* host;
    const char* other;
    bool same;
  } cases[] = {
      {"egg.5ch.io", "egg.5ch.net", true},
      {"egg.5ch.net", "mevius.5ch.io", true},
      {"hayabusa9.2ch.net", "hayabusa9.5ch.io", true},
      {"egg.5ch.io", "egg.5ch.io", true},
      {"egg.5ch.io", "mercury.bbspink.com", false},
      {"mercury.bbspink.com", "phoebe.bbspink.com", true},
      {"sample1.kestrune.test", "sample1.5ch.io", false},
      {"egg.5ch.io", "example.com", false},
      {"5ch.io", "egg.5ch.io", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sameService(c.host, c.other), c.same) << c.host << " " << c.other;
  }
}

}  // namespace
