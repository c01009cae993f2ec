#include "bbs/search/SearchQuery.h"

#include <algorithm>
#include <optional>

#include "bbs/text/TextFold.h"
#include "bbs/text/Utf8.h"

namespace BBS::Search {

namespace {

// So many runs of three characters of one term narrow the candidates as
// well as all of them would; the rest only cost time.
constexpr std::size_t maxRunsPerTerm = 8;
// The index's query language nests each further required string one level
// deeper, and its depth is bounded.
constexpr std::size_t maxRuns = 64;

bool isSpace(wchar_t c) { return c <= L' ' || c == 0x7F || c == 0x3000 || c == 0xA0; }
bool isQuote(wchar_t c) { return c == L'"' || c == 0xFF02; }

// Control characters inside a phrase are read as spaces: a pasted line
// break is no character a message holds in its text.
std::wstring phraseText(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    if (c < L' ' || c == 0x7F) c = L' ';
  }
  return out;
}

// The code points of UTF-8 text; nothing when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::wstring> decodeUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out += static_cast<wchar_t>(lead);
      ++at;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    out += static_cast<wchar_t>(c);
    at += length;
  }
  return out;
}

void appendQuoted(std::string& out, std::wstring_view run) {
  std::string utf8;
  Utf8::append(utf8, run);
  out += '"';
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Up to `most` of the term's distinct runs of three, spread over it, the
// first and the last among them.
std::vector<std::wstring_view> runsOf(std::wstring_view term, std::size_t most) {
  std::vector<std::wstring_view> all;
  for (std::size_t at = 0; at + 3 <= term.size(); ++at) {
    const std::wstring_view run = term.substr(at, 3);
    if (std::find(all.begin(), all.end(), run) == all.end()) all.push_back(run);
  }
  if (all.size() <= most) return all;
  std::vector<std::wstring_view> chosen;
  for (std::size_t i = 0; i < most; ++i) chosen.push_back(all[i * (all.size() - 1) / (most - 1)]);
  return chosen;
}

}  // namespace

SearchQuery SearchQuery::parse(std::wstring_view text) {
  SearchQuery query;
  std::size_t at = 0;
  while (at < text.size() && query.typedTerms.size() <= maxTerms) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    if (isQuote(text[at])) {
      std::size_t end = at + 1;
      while (end < text.size() && !isQuote(text[end])) ++end;
      query.addTerm(phraseText(text.substr(at + 1, end - at - 1)));
      at = end + 1;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !isSpace(text[end]) && !isQuote(text[end])) ++end;
    query.addTerm(std::wstring(text.substr(at, end - at)));
    at = end;
  }
  if (query.typedTerms.size() > maxTerms) {
    query = SearchQuery();
    query.refusal = wxString::Format(wxString::FromUTF8("検索する語が多すぎます（%zu 語まで）。"),
                                     maxTerms);
  } else if (query.typedTerms.empty()) {
    query.refusal = wxString::FromUTF8("検索する語を入力してください。");
  }
  return query;
}

SearchQuery SearchQuery::parseUtf8(std::string_view text) {
  const std::optional<std::wstring> decoded = decodeUtf8(text);
  if (!decoded) {
    SearchQuery query;
    query.refusal = wxString::FromUTF8("検索する語に文字として読めないところがあります。");
    return query;
  }
  return parse(*decoded);
}

void SearchQuery::addTerm(const std::wstring& typed) {
  std::wstring foldedTerm = TextFold::fold(typed);
  // A phrase of spaces alone would be found nearly everywhere.
  if (foldedTerm.find_first_not_of(L' ') == std::wstring::npos) return;
  if (std::find(folded.begin(), folded.end(), foldedTerm) != folded.end()) return;
  typedTerms.push_back(typed);
  folded.push_back(std::move(foldedTerm));
}

bool SearchQuery::usesIndex() const {
  return std::any_of(folded.begin(), folded.end(),
                     [](const std::wstring& term) { return term.size() >= shortestIndexedTerm; });
}

std::string SearchQuery::matchExpression() const {
  std::vector<std::vector<std::wstring_view>> runs;
  for (const std::wstring& term : folded) {
    if (term.size() >= shortestIndexedTerm) runs.push_back(runsOf(term, maxRunsPerTerm));
  }
  // Terms take turns, so that each is looked up when there are many.
  std::vector<std::wstring_view> chosen;
  for (std::size_t round = 0; chosen.size() < maxRuns; ++round) {
    bool any = false;
    for (const auto& termRuns : runs) {
      if (round >= termRuns.size() || chosen.size() == maxRuns) continue;
      any = true;
      if (std::find(chosen.begin(), chosen.end(), termRuns[round]) == chosen.end()) {
        chosen.push_back(termRuns[round]);
      }
    }
    if (!any) break;
  }
  std::string expression;
  for (const std::wstring_view run : chosen) {
    if (!expression.empty()) expression += " AND ";
    appendQuoted(expression, run);
  }
  return expression;
}

}  // namespace BBS::Search
