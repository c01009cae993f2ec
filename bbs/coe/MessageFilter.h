#pragma once
// The reader's filters ("あぼーん"): a message whose name, mail, ID, BE
// number or text matches one of the reader's rules, or that is longer than
// the reader allows, is hidden. Rules are plain text, never patterns, and
// compared without case for Latin letters and alike in full and half width.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

namespace BBS::Coe {

struct MessageFilterRules {
  std::vector<wxString> names;      // found in the name field
  std::vector<wxString> addresses;  // found in the mail field
  std::vector<wxString> ids;        // the poster's ID, whole
  std::vector<wxString> beIds;      // the poster's BE number, whole
  std::vector<wxString> words;      // found in the message's text
  std::vector<wxString> asciiArt;   // found in the message's text, spacing aside
  bool longMessages = false;        // hide messages of minLines lines or more
  std::size_t minLines = 1;
  // Hidden messages leave nothing on the page but their place.
  bool transparent = false;
};

class MessageFilter {
 public:
  explicit MessageFilter(const MessageFilterRules& rules);

  bool empty() const { return isEmpty; }
  bool transparent() const { return rules.transparent; }
  // Whether the message with these fields (as the dat file holds them) is
  // hidden.
  bool hides(std::wstring_view name, std::wstring_view mail, std::wstring_view date,
             std::wstring_view body) const;

  // The token after "ID:" or "BE:" in a date field (the BE number without
  // its rank); empty when there is none.
  static std::wstring_view idOf(std::wstring_view date);
  static std::wstring_view beIdOf(std::wstring_view date);

 private:
  struct Folded {
    std::vector<std::wstring> names, addresses, ids, beIds, words, asciiArt;
  };

  MessageFilterRules rules;
  Folded folded;
  bool isEmpty;
};

}  // namespace BBS::Coe
