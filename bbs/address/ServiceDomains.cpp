/*
 * Tells which service a host belongs to. domainOf matches the end of the host against the table of
 * all(), and sameService asks it about both hosts and compares the service names, so hosts on
 * different domains can still match.
 */
#include "bbs/address/ServiceDomains.h"

#include <cwctype>

namespace BBS::ServiceDomains {

namespace {

bool sameLetters(std::wstring_view text, std::wstring_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))) != lower[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

const std::vector<ServiceDomain>& all() {
  static const std::vector<ServiceDomain> domains = {
      {L"5ch.io", L"5ch"},
      {L"5ch.net", L"5ch"},
      {L"2ch.net", L"5ch"},
      {L"bbspink.com", L"bbspink"},
      {L"kestrune.test", L"sample"},
  };
  return domains;
}

const ServiceDomain* domainOf(std::wstring_view host) {
  for (const ServiceDomain& entry : all()) {
    const std::wstring_view domain(entry.domain);
    // A label and a dot at least before the domain.
    if (host.size() < domain.size() + 2) continue;
    // For "egg.5ch.io" and "5ch.io" this is 10 - 6 - 1 = 3, the dot after "egg"; asking for that
    // dot keeps "my5ch.io" from matching.
    const std::size_t dot = host.size() - domain.size() - 1;
    if (host[dot] == L'.' && host[dot - 1] != L'.' &&
        sameLetters(host.substr(dot + 1), domain)) {
      return &entry;
    }
  }
  return nullptr;
}

const ServiceDomain* domainOf(const wxString& host) {
  return domainOf(std::wstring_view(host.wx_str(), host.length()));
}

bool sameService(const wxString& host, const wxString& otherHost) {
  const ServiceDomain* one = domainOf(host);
  const ServiceDomain* other = domainOf(otherHost);
  // The view compares characters; equal literals need not share one pointer.
  return one != nullptr && other != nullptr && std::wstring_view(one->service) == other->service;
}

}  // namespace BBS::ServiceDomains
