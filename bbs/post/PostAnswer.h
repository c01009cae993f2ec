#pragma once
// What the service's "/test/bbs.cgi" answered a post: a Shift_JIS HTML page
// that says the message was written, asks to confirm (a first post without
// the service's cookie), or refuses it with a reason. Pages of the service's
// scripts carry a comment "2ch_X:<kind>"; older ones only their title.

#include <wx/string.h>

#include <string>

#include "bbs/post/PostForm.h"

namespace BBS::Post {

enum class PostOutcome { written, confirmation, refused, unknown };

struct PostAnswer {
  PostOutcome outcome = PostOutcome::unknown;
  // The page's text, for the reader: the reason of a refusal, the notice of
  // a confirmation. At most a few thousand characters.
  wxString text;
  // The hidden fields and the submit button's value of the page's form
  // (a confirmation page sends them back).
  FormFields hiddenFields;
  wxString submitValue;
};

// Reads the answer page (Shift_JIS bytes as received).
PostAnswer readPostAnswer(const std::string& page);

}  // namespace BBS::Post
