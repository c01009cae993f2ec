#pragma once
// The fields of one line of a dat file, as the page shows them: name, mail,
// date (with the poster's ID) and body, separated by "<>", with the title
// after the last separator on the first line. "<b>" and "</b>" are taken out
// of the whole line first, as the service's own bold is not the poster's.
// A line of fewer than three separators cannot be split: it is all body,
// each separator read as a space. A body that holds separators of its own
// keeps them as spaces too.
//
// One DatLine is reused line after line; the views it gives point into the
// line or into its own buffers and last until the next split.

#include <wx/string.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace BBS::Coe {

class DatLine {
 public:
  void split(std::wstring_view line);

  // Whether the line had the fields of a message.
  bool hasFields() const { return fields; }
  std::wstring_view name() const { return nameField; }
  std::wstring_view mail() const { return mailField; }
  std::wstring_view date() const { return dateField; }
  std::wstring_view body() const { return bodyField; }

  // The title a first line gives: everything after its last separator, read
  // from the line as stored; empty when it has none.
  static std::wstring_view titleOf(std::wstring_view firstLine);

 private:
  std::wstring_view joined(std::wstring_view line, std::size_t from, std::size_t to);

  bool fields = false;
  std::wstring_view nameField, mailField, dateField, bodyField;
  wxString withoutBoldEnd, withoutBold, scratch;
  std::vector<std::size_t> separators;
};

}  // namespace BBS::Coe
