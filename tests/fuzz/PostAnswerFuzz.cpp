// Any bytes as the service's answer to a post: reading them must neither
// crash nor read or write out of bounds, and when they ask to confirm, the
// form sent again still names the reader's board and thread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bbs/post/PostFlow.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  using namespace BBS::Post;
  const std::string page(reinterpret_cast<const char*>(data), size);
  BBS::TCP_IP::PostResult answer;
  answer.status = 200;
  answer.body = page;
  std::vector<std::string> sent;
  const PostOnce postOnce = [&](const std::string& form) {
    sent.push_back(form);
    return AnsweredPost(answer);
  };
  const PostDraft draft{"news", "1700000000", "name", "", "message"};
  postWithConfirmation(draft, 1700000000, postOnce, [](const wxString&) { return true; });
  const std::string board = "bbs=news&key=1700000000&";
  for (const std::string& form : sent) {
    if (form.rfind(board, 0) != 0) std::abort();
    // Named once, at the start.
    const std::size_t rest = board.size() - 1;
    if (form.find("&bbs=", rest) != std::string::npos ||
        form.find("&key=", rest) != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
