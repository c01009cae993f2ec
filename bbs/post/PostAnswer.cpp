#include "bbs/post/PostAnswer.h"

#include <optional>
#include <string_view>
#include <utility>

#include "bbs/coe/MessageMarkup.h"
#include "bbs/text/Cp932.h"

namespace BBS::Post {

namespace {

constexpr auto none = std::wstring_view::npos;
// More of a page's text than the reader needs to see why is left out.
constexpr std::size_t maxTextLength = 2000;
constexpr std::size_t maxBodyRead = 32 * maxTextLength;
// A confirmation form holds a handful of hidden fields; a page with
// thousands is sent back with the first of them only, so that matching them
// against the first post's fields stays quick.
constexpr std::size_t maxHiddenFields = 64;

wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

std::wstring lowerCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = lower(c);
  return out;
}

// The kind a "2ch_X:<kind>" comment names; empty when the page has none.
std::wstring commentKind(std::wstring_view page) {
  constexpr std::wstring_view marker = L"2ch_X:";
  // Comments do not nest: each is searched once, the next after its end.
  for (std::size_t open = page.find(L"<!--"); open != none; open = page.find(L"<!--", open)) {
    const std::size_t close = page.find(L"-->", open + 4);
    if (close == none) break;
    const std::wstring_view comment = page.substr(open + 4, close - open - 4);
    open = close + 3;
    const std::size_t at = comment.find(marker);
    if (at == none) continue;
    std::size_t end = at + marker.size();
    while (end < comment.size() && comment[end] != L' ' && comment[end] != L'-' &&
           comment[end] != L'\t' && comment[end] != L'\n') {
      ++end;
    }
    return lowerCase(comment.substr(at + marker.size(), end - at - marker.size()));
  }
  return {};
}

std::wstring_view title(std::wstring_view page, const std::wstring& lowered) {
  const std::size_t open = lowered.find(L"<title>");
  if (open == none) return {};
  const std::size_t close = lowered.find(L"</title>", open);
  if (close == none) return {};
  return page.substr(open + 7, close - open - 7);
}

// The value of attribute name in a tag's text (name lower-case); nothing
// when the tag has none.
std::optional<std::wstring> attribute(std::wstring_view tag, std::wstring_view name) {
  const std::wstring lowered = lowerCase(tag);
  for (std::size_t at = lowered.find(name); at != none; at = lowered.find(name, at + 1)) {
    if (at == 0 || (lowered[at - 1] != L' ' && lowered[at - 1] != L'\t' && lowered[at - 1] != L'\n')) {
      continue;
    }
    std::size_t i = at + name.size();
    while (i < tag.size() && tag[i] == L' ') ++i;
    if (i >= tag.size() || tag[i] != L'=') continue;
    ++i;
    while (i < tag.size() && tag[i] == L' ') ++i;
    if (i < tag.size() && (tag[i] == L'"' || tag[i] == L'\'')) {
      const wchar_t quote = tag[i];
      const std::size_t end = tag.find(quote, i + 1);
      if (end == none) return std::nullopt;
      return std::wstring(tag.substr(i + 1, end - i - 1));
    }
    std::size_t end = i;
    while (end < tag.size() && tag[end] != L' ' && tag[end] != L'>' && tag[end] != L'/') ++end;
    return std::wstring(tag.substr(i, end - i));
  }
  return std::nullopt;
}

void readForm(std::wstring_view page, const std::wstring& lowered, PostAnswer& answer) {
  // A tag ends at its ">": the next one is looked for after it, so that each
  // character is read once however the tags are written.
  for (std::size_t at = lowered.find(L"<input"); at != none; at = lowered.find(L"<input", at)) {
    const std::size_t end = page.find(L'>', at);
    if (end == none) break;
    const std::wstring_view tag = page.substr(at + 6, end - at - 6);
    at = end + 1;
    const auto type = attribute(tag, L"type");
    const auto name = attribute(tag, L"name");
    const auto value = attribute(tag, L"value");
    if (!type) continue;
    const std::wstring kind = lowerCase(*type);
    const wxString text(value ? Coe::MessageMarkup::plainText(*value) : std::wstring());
    if (kind == L"hidden" && name && !name->empty() && answer.hiddenFields.size() < maxHiddenFields) {
      answer.hiddenFields.emplace_back(wxString(*name), text);
    } else if (kind == L"submit" && value) {
      answer.submitValue = text;
    }
  }
}

// The page's text: what its body shows, blank lines and runs of blanks
// squeezed.
wxString shownText(std::wstring_view page, const std::wstring& lowered) {
  std::size_t start = 0;
  if (const std::size_t body = lowered.find(L"<body"); body != none) {
    const std::size_t end = page.find(L'>', body);
    start = end == none ? page.size() : end + 1;
  }
  // The text shown is short: the markup of its first part is all that is
  // read, however long the page is.
  const std::wstring_view body = page.substr(start, maxBodyRead);
  std::wstring text = Coe::MessageMarkup::plainText(body);
  std::wstring squeezed;
  bool blank = false;
  bool lineBreak = false;
  for (const wchar_t c : text) {
    if (c == L'\n' || c == L'\r') {
      lineBreak = !squeezed.empty();
      blank = false;
      continue;
    }
    if (c == L' ' || c == L'\t' || c == L'\u3000') {
      blank = !squeezed.empty();
      continue;
    }
    if (squeezed.size() + 2 > maxTextLength) break;
    if (lineBreak) {
      squeezed += L'\n';
    } else if (blank) {
      squeezed += L' ';
    }
    lineBreak = blank = false;
    squeezed += c;
  }
  return wxString(squeezed);
}

}  // namespace

AnsweredPost::AnsweredPost(TCP_IP::PostResult received) : result(std::move(received)) {
  if (result.status == 200) answer = readPostAnswer(result.body);
  // What the reader is shown is in the answer; the page itself is done with.
  std::string().swap(result.body);
}

PostAnswer readPostAnswer(const std::string& bytes) {
  std::wstring page;
  Cp932::appendDecoded(bytes.data(), bytes.size(), page);
  const std::wstring lowered = lowerCase(page);

  PostAnswer answer;
  const std::wstring kind = commentKind(page);
  if (kind == L"true") {
    answer.outcome = PostOutcome::written;
  } else if (kind == L"false" || kind == L"error") {
    answer.outcome = PostOutcome::refused;
  } else if (kind == L"check" || kind == L"cookie") {
    answer.outcome = PostOutcome::confirmation;
  } else if (kind.empty()) {
    const std::wstring_view shownTitle = title(page, lowered);
    if (shownTitle.find(L"書きこみました") != none) {
      answer.outcome = PostOutcome::written;
    } else if (shownTitle.find(L"書き込み確認") != none) {
      answer.outcome = PostOutcome::confirmation;
    } else if (shownTitle.find(L"ＥＲＲＯＲ") != none) {
      answer.outcome = PostOutcome::refused;
    }
  }
  answer.text = shownText(page, lowered);
  readForm(page, lowered, answer);
  return answer;
}

}  // namespace BBS::Post
