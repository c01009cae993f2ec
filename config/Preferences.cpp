/*
 * Brings a set of preferences into its permitted values and compares two sets by value. clamped()
 * works on its own copy and returns it; the equality operators compare the tuples built by the
 * fields() overloads, so a member missing from its overload could differ unnoticed.
 */
#include "config/Preferences.h"

#include <algorithm>
#include <tuple>

#include "bbs/address/BoardListAddress.h"

namespace Config {

namespace {

void dropEmptyRules(std::vector<wxString>& rules) {
  // remove_if moves the rules that stay to the front in their order and erase cuts the rest: "a",
  // "", "b" becomes "a", "b". A rule of spaces is not empty and stays.
  rules.erase(
      std::remove_if(rules.begin(), rules.end(), [](const wxString& rule) { return rule.empty(); }),
      rules.end());
}

auto fields(const DisplayPreferences& d) { return std::tie(d.threadFontFace, d.threadFontSize); }
auto fields(const SystemPreferences& s) {
  return std::tie(s.timeoutSeconds, s.rememberTabs, s.limitRememberedTabs, s.tabLimit,
                  s.noNewMessageJump, s.logFolder, s.boardListAddress);
}
auto fields(const ProxyPreferences& p) { return std::tie(p.host, p.port); }
auto fields(const UserBoard& b) { return std::tie(b.name, b.url, b.category); }
auto fields(const FilterPreferences& f) {
  return std::tie(f.addresses, f.beIds, f.ids, f.names, f.words, f.longMessages,
                  f.longMessageMinimumLines, f.transparentForAll, f.asciiArts);
}
auto fields(const WritingPreferences& w) { return std::tie(w.name, w.mail, w.sage); }

}  // namespace

Preferences clamped(Preferences p) {
  int& fontSize = p.display.threadFontSize;
  // Zero stands for the toolkit's size, so -3 becomes 0 and not the range's lower end; only a
  // positive size goes through the range.
  fontSize = fontSize <= 0 ? 0 : Settings::threadFontSizeRange.clamp(fontSize);
  p.system.timeoutSeconds = Settings::timeoutSecondsRange.clamp(p.system.timeoutSeconds);
  p.system.tabLimit = Settings::tabLimitRange.clamp(p.system.tabLimit);
  if (!BBS::BoardListAddress::fromUrl(p.system.boardListAddress)) {
    p.system.boardListAddress = Settings::defaultBoardListAddress;
  }
  p.proxy.port = Settings::proxyPortRange.clamp(p.proxy.port);
  FilterPreferences& f = p.filters;
  f.longMessageMinimumLines = Settings::longMessageLinesRange.clamp(f.longMessageMinimumLines);
  // Pointers, so that the lists inside p are changed and not copies of them.
  for (auto* rules : {&f.addresses, &f.beIds, &f.ids, &f.names, &f.words, &f.asciiArts}) {
    dropEmptyRules(*rules);
  }
  return p;
}

bool operator==(const UserBoard& a, const UserBoard& b) { return fields(a) == fields(b); }

bool operator==(const Preferences& a, const Preferences& b) {
  return fields(a.display) == fields(b.display) && fields(a.system) == fields(b.system) &&
         fields(a.proxy) == fields(b.proxy) && a.userBoards == b.userBoards &&
         fields(a.filters) == fields(b.filters) && fields(a.writing) == fields(b.writing);
}

}  // namespace Config
