#pragma once
// Posting a message as the reader asked: the first post, the service's
// confirmation step, and what the reader is told of the outcome. A first
// post without the service's cookie is answered with a notice; when the
// reader accepts it, the form goes once more with what the notice's page
// holds, and the cookie the first answer set. How one form reaches the
// service and how the reader is asked are the caller's: the program posts
// on a worker and asks in a box, a test answers at once.

#include <wx/string.h>

#include <ctime>
#include <functional>
#include <string>

#include "bbs/post/PostAnswer.h"
#include "bbs/post/PostForm.h"
#include "bbs/tcp_ip/PostResult.h"

namespace BBS::Post {

// What became of a message posted to a thread.
struct PostReport {
  enum class Outcome { written, refused, cancelled };
  Outcome outcome = Outcome::refused;
  // Why it was refused: the service's own text, or what went wrong on the
  // way. Empty when it was written or cancelled.
  wxString reason;
};

// Sends one encoded form to the thread's writing script and gives the
// answer, read where it was received (see AnsweredPost).
using PostOnce = std::function<AnsweredPost(const std::string& form)>;
// Puts the service's confirmation notice to the reader; true to post it.
using AskReader = std::function<bool(const wxString& notice)>;

// Posts draft at now. A second request to confirm is a refusal: the
// service did not take what it asked for, and asking again would loop. A
// confirmation page whose form names another board or thread is refused
// before the reader is asked: the message goes where the reader wrote it or
// nowhere.
PostReport postWithConfirmation(const PostDraft& draft, std::time_t now, const PostOnce& postOnce,
                                const AskReader& askReader);

}  // namespace BBS::Post
