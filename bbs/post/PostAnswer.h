#pragma once
// What the service's "/test/bbs.cgi" answered a post: a Shift_JIS HTML page
// that says the message was written, asks to confirm (a first post without
// the service's cookie), or refuses it with a reason. Pages of the service's
// scripts carry a comment "2ch_X:<kind>"; older ones only their title.

#include <wx/string.h>

#include <string>

#include "bbs/post/PostForm.h"
#include "bbs/tcp_ip/PostResult.h"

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

// Reads the answer page (Shift_JIS bytes as received), in time linear in
// its length.
PostAnswer readPostAnswer(const std::string& page);

// One form's answer as it came, and what its page says when it came with
// 200. Made where the answer is received, so that the page is read on the
// worker that received it, never on the thread that waits for it.
struct AnsweredPost {
  AnsweredPost(TCP_IP::PostResult received = {});  // reads the page; not explicit on purpose

  TCP_IP::PostResult result;  // its body is dropped once read
  PostAnswer answer;          // unknown unless the status is 200
};

}  // namespace BBS::Post
