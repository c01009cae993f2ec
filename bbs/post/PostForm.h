#pragma once
// The form of a post to the service's "/test/bbs.cgi", as its writing page
// sends it: application/x-www-form-urlencoded over Shift_JIS (CP932) bytes.
// A character CP932 cannot hold is sent as a decimal character reference
// ("&#128512;"), as a browser does, so that nothing typed is lost; line
// breaks go as CR LF.

#include <wx/string.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace BBS::Post {

using FormFields = std::vector<std::pair<wxString, wxString>>;

struct PostDraft {
  wxString boardKey;
  wxString threadKey;
  wxString name;
  wxString mail;
  wxString message;
};

// The fields of a first post in the service's order: bbs, key, time, FROM,
// mail, MESSAGE, submit ("書き込む").
FormFields firstPostFields(const PostDraft& draft, std::time_t now);

// The fields of the post sent again after the service asked to confirm: the
// first post's fields with the values the confirmation page's form holds
// (what it added, and its own time and submit), but the reader's own name,
// mail and message as typed, and the reader's board and thread.
FormFields confirmedPostFields(const FormFields& first, const FormFields& pageHidden,
                               const wxString& pageSubmit);

// "name=value&..." with each name and value encoded.
std::string encodeForm(const FormFields& fields);

// One value: CP932 bytes (character references for what CP932 lacks, line
// breaks as CR LF), then percent-encoded with a space as "+".
std::string encodeValue(const wxString& value);

}  // namespace BBS::Post
