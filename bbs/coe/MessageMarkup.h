#pragma once
// What of a message's markup reaches the page. A message is written by a
// stranger, and the service passes on whatever a body holds that looks like a
// tag; the view's HTML parser and layout have no bounds of their own (deep
// nesting overflows its stack, a huge table cell grows memory without end).
// So a field keeps only the markup the service itself writes: line breaks,
// reply anchors (made links inside the page), "<hr>", "<font color>" and
// "<small>" to a small depth; anything else that looks like a tag is shown
// as text. A field longer than the limits is cut, with a line saying how much
// was left out; the stored file keeps everything.

#include <wx/string.h>

#include <cstddef>
#include <string_view>

namespace BBS::Coe {

class MessageMarkup {
 public:
  // How much of one field the page shows.
  static constexpr std::size_t maxCharacters = 64 * 1024;
  static constexpr std::size_t maxLineBreaks = 1000;
  // How deep "<font>" and "<small>" may nest.
  static constexpr int maxNesting = 4;

  // Writes a run of plain text of the field, linking what needs linking.
  using TextWriter = void (*)(std::wstring_view text, wxString& out);

  // Reply anchors into the thread of these keys become links inside the
  // page; those into another thread keep their text without a link. Empty
  // keys take every anchor for one into the page's thread.
  MessageMarkup(const wxString& boardKey, const wxString& threadKey);

  // Appends field to out as the page shows it.
  void append(std::wstring_view field, wxString& out, TextWriter writeText) const;

  // The text of a field with all markup taken away, "<br>" as a line feed and
  // the usual character references resolved, for matching.
  static std::wstring plainText(std::wstring_view field);

  // Appends text with "<", ">", "&" and '"' written as references.
  static void appendEscaped(std::wstring_view text, wxString& out);

 private:
  bool linksInsidePage(std::wstring_view board, std::wstring_view thread) const;

  std::wstring boardKey;
  std::wstring threadKey;
};

}  // namespace BBS::Coe
