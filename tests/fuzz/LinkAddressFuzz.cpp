// Any text as a link target or an address the reader typed: reading it as a
// reply link, a link into the service, a jump page or a board's, thread's or
// board list's address must neither crash nor read or write out of bounds,
// and a reply link's numbers are distinct and within the most shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/BoardListAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/links/JumpLink.h"
#include "bbs/links/LinkPolicy.h"
#include "bbs/links/ReplyLink.h"
#include "bbs/links/ServiceThreadLink.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
  if (text.empty()) text = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
  const auto numbers = BBS::Links::replyLinkMessages(text);
  if (numbers.size() > BBS::Links::maxReplyLinkMessages) std::abort();
  if (std::set<std::size_t>(numbers.begin(), numbers.end()).size() != numbers.size()) std::abort();
  if (BBS::Links::replyLinkMessageCount(text) < numbers.size()) std::abort();
  BBS::Links::isLinkInsidePage(text);
  BBS::Links::serviceThreadLink(text);
  BBS::Links::jumpTarget(text);
  BBS::Links::isBrowsableAddress(text);
  BBS::Links::shownLinkTarget(text);
  if (const auto board = BBS::BoardAddress::fromUrl(text)) {
    // An address read back from its own form is the same board.
    if (BBS::BoardAddress::fromUrl(board->url()) != board) std::abort();
  }
  BBS::ThreadAddress::fromReadCgiUrl(text);
  BBS::BoardListAddress::fromUrl(text);
  return 0;
}
