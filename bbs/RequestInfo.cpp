#include "bbs/RequestInfo.h"

#include "bbs/address/ThreadAddress.h"

namespace BBS {

RequestInfo requestFor(const BoardAddress& board) {
  return {board.host(), board.boardKey(), wxString(), board.secure()};
}

RequestInfo requestFor(const ThreadAddress& thread) {
  RequestInfo request = requestFor(thread.board());
  request.threadKey = thread.threadKey();
  return request;
}

}  // namespace BBS
