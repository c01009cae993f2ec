/*
 * Unwraps a jump-page link by stepping through a view of it: scheme, host, "/?", then the
 * remainder, which must pass isBrowsableAddress; the wxString overload wraps the view one and
 * copies its result.
 */
#include "bbs/links/JumpLink.h"

#include <cwctype>

#include "bbs/address/ServiceDomains.h"
#include "bbs/links/LinkPolicy.h"

namespace BBS::Links {

namespace {

// The prefix in lower must already be lower case, since only text is folded.
bool startsWithLetters(std::wstring_view text, std::wstring_view lower) {
  if (text.size() < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))) != lower[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::wstring_view> jumpTarget(std::wstring_view url) {
  // Stays empty when neither scheme matches, so the label check below refuses it.
  std::wstring_view rest;
  for (const std::wstring_view scheme : {std::wstring_view(L"http://"), std::wstring_view(L"https://")}) {
    if (startsWithLetters(url, scheme)) rest = url.substr(scheme.size());
  }
  constexpr std::wstring_view jumpLabel = L"jump.";
  if (!startsWithLetters(rest, jumpLabel)) return std::nullopt;
  const std::size_t hostEnd = rest.find(L'/');
  if (hostEnd == std::wstring_view::npos) return std::nullopt;
  // "jump." and a domain of the services, nothing between.
  const ServiceDomains::ServiceDomain* domain = ServiceDomains::domainOf(rest.substr(0, hostEnd));
  // For "jump.5ch.io" the slash is at 11 = 5 + 6; "jump.x.5ch.io" puts it at 13 and is refused.
  if (domain == nullptr || hostEnd != jumpLabel.size() + std::wstring_view(domain->domain).size()) {
    return std::nullopt;
  }
  const std::wstring_view after = rest.substr(hostEnd);
  if (after.substr(0, 2) != L"/?") return std::nullopt;
  const std::wstring_view target = after.substr(2);
  if (!isBrowsableAddress(wxString(target.data(), target.size()))) return std::nullopt;
  return target;
}

std::optional<wxString> jumpTarget(const wxString& target) {
  const std::optional<std::wstring_view> found =
      jumpTarget(std::wstring_view(target.wx_str(), target.length()));
  if (!found) return std::nullopt;
  // Copied because found points into target's own buffer.
  return wxString(found->data(), found->size());
}

}  // namespace BBS::Links
