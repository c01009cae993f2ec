#pragma once
// The domains of the services Kestrune reads, and which of them are one
// service. The service was renamed twice: boards of 2ch.net went to 5ch.net
// and then to 5ch.io, and a stored address or a link may name any of the
// three. bbspink.com is the sister service listed in the same menu, whose
// boards never move to the other. kestrune.test is the bundled sample
// service's own, a name reserved for tests that never reaches the outside.
//
// A server of a service is a host of one or more labels below one of its
// domains ("egg.5ch.io"); the domain itself is no board server.

#include <wx/string.h>

#include <string_view>
#include <vector>

namespace BBS::ServiceDomains {

struct ServiceDomain {
  const wchar_t* domain;   // lower case
  const wchar_t* service;  // domains of one service share this name
};

// Every domain of the services, the newest name of each service first.
const std::vector<ServiceDomain>& all();

// The domain host is a server of, in any letter case; null when it is none.
const ServiceDomain* domainOf(std::wstring_view host);
const ServiceDomain* domainOf(const wxString& host);

// Whether both hosts are servers of one service ("egg.5ch.net" and
// "egg.5ch.io" are; "egg.5ch.io" and "x.bbspink.com" are not).
bool sameService(const wxString& host, const wxString& otherHost);

}  // namespace BBS::ServiceDomains
