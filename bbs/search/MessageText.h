#pragma once
// What of a message a search looks at: its name, its date with the poster's
// ID and its body, each as text without markup (a line break as a line
// feed, the usual character references resolved) and no longer than the
// page shows of it. The index and the check of each result both read a
// message through this, so the two never differ.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Coe {
class DatLine;
}

namespace BBS::Search {

class MessageText {
 public:
  void read(const Coe::DatLine& line);

  const std::wstring& name() const { return nameText; }
  const std::wstring& date() const { return dateText; }
  const std::wstring& body() const { return bodyText; }

  // The three folded, one after another, for the terms to be found in.
  const std::vector<std::wstring>& folded();
  // The text the index holds for the message, UTF-8: the three folded, a
  // line feed between them. Gives how many characters it appended.
  std::size_t appendIndexText(std::string& out);

 private:
  std::wstring nameText, dateText, bodyText;
  std::vector<std::wstring> foldedTexts;
  bool foldedValid = false;
};

}  // namespace BBS::Search
