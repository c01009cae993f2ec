/*
 * Walks the markup once, handing each stretch between tags to a TextBuilder and telling it of tags
 * that break a line; other tags leave nothing. The builder holds back spaces and line feeds until
 * a further character comes, so none is left over at the end.
 */
#include "gui/thread_view/page/MessageText.h"

#include <wx/html/htmlpars.h>

#include <string_view>

namespace {

constexpr auto none = std::wstring_view::npos;

wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool breaksLine(std::wstring_view tag) {
  // "<b>" has only three characters, so this test keeps tag[3] within the view.
  if (tag.size() < 4) return false;
  const wchar_t first = lower(tag[1]);
  const wchar_t second = lower(tag[2]);
  const wchar_t after = tag[3];
  const bool nameEnds = after == L'>' || after == L' ' || after == L'/';
  return nameEnds && ((first == L'b' && second == L'r') || (first == L'h' && second == L'r'));
}

// Lines made of words: blanks become one space between words and none at
// either end of a line.
class TextBuilder {
 public:
  void add(std::wstring_view text) {
    for (const wchar_t c : text) {
      if (isBlank(c)) {
        // The flag outlasts a tag, so "a <b> b" still yields a single space; a blank after a break
        // is dropped at once.
        if (!out.empty() && breaks == 0) pendingSpace = true;
        continue;
      }
      if (!out.empty()) {
        if (breaks > 0) {
          out.append(breaks, L'\n');
        } else if (pendingSpace) {
          out += L' ';
        }
      }
      breaks = 0;
      pendingSpace = false;
      out += c;
    }
  }
  // For "a <br> b" the waiting space is dropped and one line feed stands between the letters; two
  // breaks in a row leave an empty line there.
  void lineBreak() {
    if (!out.empty()) ++breaks;
    pendingSpace = false;
  }
  std::wstring take() { return std::move(out); }

 private:
  std::wstring out;
  std::size_t breaks = 0;  // since the last character of text
  bool pendingSpace = false;
};

}  // namespace

std::wstring shownText(std::wstring_view markup) {
  static const wxHtmlEntitiesParser entities;
  const std::wstring_view text = markup;
  TextBuilder builder;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t tag = text.find(L'<', at);
    const std::size_t textEnd = tag == none ? text.size() : tag;
    if (textEnd > at) {
      const std::wstring_view run = text.substr(at, textEnd - at);
      if (run.find(L'&') == none) {
        builder.add(run);
      } else {
        const wxString resolved = entities.Parse(wxString(run.data(), run.size()));
        builder.add(std::wstring_view(resolved.wx_str(), resolved.length()));
      }
    }
    if (tag == none) break;
    const std::size_t tagEnd = text.find(L'>', tag);
    // A "<" with no ">" after it ends the text, and the rest of the markup is dropped.
    if (tagEnd == none) break;
    if (breaksLine(text.substr(tag, tagEnd + 1 - tag))) builder.lineBreak();
    at = tagEnd + 1;
  }
  return builder.take();
}
