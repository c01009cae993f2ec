/*
 * Folds the reader's rules once, when the filter is built, and then tests a message's fields
 * against them. hides folds each field in the way its rules were folded, so that a plain search or
 * comparison is enough, and returns at the first match. Name, mail and body have their markup
 * taken away first, while the ID and BE number are cut out of the date as it stands.
 */
#include "bbs/coe/MessageFilter.h"

#include "bbs/coe/MessageMarkup.h"
#include "bbs/text/TextFold.h"

namespace BBS::Coe {

namespace {


// Runs of spaces and line breaks as one space, none at either end: ASCII art
// is copied with its spacing changed.
std::wstring squeezed(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  bool space = false;
  for (const wchar_t c : text) {
    if (c == L' ' || c == L'\n' || c == L'\t' || c == L'\r') {
      // A blank only sets the flag, and the space is written ahead of the next character. So
      // blanks at the end are dropped, as are those at the start, where out is still empty: " a \n
      // b " gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += L' ';
    space = false;
    out += c;
  }
  return out;
}

std::vector<std::wstring> foldAll(const std::vector<wxString>& rules, bool squeezeSpaces) {
  std::vector<std::wstring> folded;
  for (const wxString& rule : rules) {
    // A rule of nothing but blanks would hide nearly every message.
    const std::wstring text = wxString(rule).Trim(true).Trim(false).ToStdWstring();
    if (text.empty()) continue;
    // Squeezed before folding, the order hides uses on the body, so that rule and text are changed
    // alike.
    folded.push_back(TextFold::fold(squeezeSpaces ? squeezed(text) : text));
  }
  return folded;
}

bool containsAny(const std::wstring& text, const std::vector<std::wstring>& rules) {
  for (const auto& rule : rules) {
    if (text.find(rule) != std::wstring::npos) return true;
  }
  return false;
}

bool equalsAny(const std::wstring& text, const std::vector<std::wstring>& rules) {
  for (const auto& rule : rules) {
    if (text == rule) return true;
  }
  return false;
}

// Gives what follows the first label in date, up to the first of stops or the end: with "BE:" and
// its stops, "BE:123-x(5)" gives "123". The result is a view into date, which must outlive it.
std::wstring_view tokenAfter(std::wstring_view date, std::wstring_view label,
                             std::wstring_view stops) {
  const std::size_t at = date.find(label);
  if (at == std::wstring_view::npos) return {};
  const std::size_t start = at + label.size();
  const std::size_t end = date.find_first_of(stops, start);
  return date.substr(start, (end == std::wstring_view::npos ? date.size() : end) - start);
}

// One more than the line feeds in the plain text, so an empty body has 1 line and "a<br>b<br>" has
// 3.
std::size_t lineCount(std::wstring_view body) {
  std::size_t lines = 1;
  for (const wchar_t c : MessageMarkup::plainText(body)) {
    if (c == L'\n') ++lines;
  }
  return lines;
}

}  // namespace

MessageFilter::MessageFilter(const MessageFilterRules& filterRules) : rules(filterRules) {
  folded.names = foldAll(rules.names, false);
  folded.addresses = foldAll(rules.addresses, false);
  folded.ids = foldAll(rules.ids, false);
  folded.beIds = foldAll(rules.beIds, false);
  folded.words = foldAll(rules.words, false);
  folded.asciiArt = foldAll(rules.asciiArt, true);
  // Looks at the folded lists, not the given ones, so rules that were all blank count as no rules.
  isEmpty = folded.names.empty() && folded.addresses.empty() && folded.ids.empty() &&
            folded.beIds.empty() && folded.words.empty() && folded.asciiArt.empty() &&
            !rules.longMessages;
}

std::wstring_view MessageFilter::idOf(std::wstring_view date) {
  return tokenAfter(date, L"ID:", L" \t");
}

std::wstring_view MessageFilter::beIdOf(std::wstring_view date) {
  return tokenAfter(date, L"BE:", L" \t-(");
}

bool MessageFilter::hides(std::wstring_view name, std::wstring_view mail, std::wstring_view date,
                          std::wstring_view body) const {
  if (isEmpty) return false;
  if (!folded.names.empty() &&
      containsAny(TextFold::fold(MessageMarkup::plainText(name)), folded.names)) {
    return true;
  }
  if (!folded.addresses.empty() &&
      containsAny(TextFold::fold(MessageMarkup::plainText(mail)), folded.addresses)) {
    return true;
  }
  if (!folded.ids.empty() && equalsAny(TextFold::fold(idOf(date)), folded.ids)) return true;
  if (!folded.beIds.empty() && equalsAny(TextFold::fold(beIdOf(date)), folded.beIds)) {
    return true;
  }
  // The limit itself is hidden too: with minLines 3, "a<br>b<br>c" goes. As lineCount gives at
  // least 1, minLines of 0 or 1 hides every message.
  if (rules.longMessages && lineCount(body) >= rules.minLines) return true;
  if (folded.words.empty() && folded.asciiArt.empty()) return false;
  // Made only when a text rule needs it, and shared by both tests; the spacing is squeezed for
  // ASCII art alone.
  const std::wstring text = MessageMarkup::plainText(body);
  if (!folded.words.empty() && containsAny(TextFold::fold(text), folded.words)) return true;
  return !folded.asciiArt.empty() && containsAny(TextFold::fold(squeezed(text)), folded.asciiArt);
}

}  // namespace BBS::Coe
