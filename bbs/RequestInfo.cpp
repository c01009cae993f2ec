/*
 * Turns an address into the fields of one request. The thread form starts from the board form and
 * adds its key, so both name host, board and scheme alike.
 */
#include "bbs/RequestInfo.h"

#include "bbs/address/BoardListAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace BBS {

RequestInfo requestFor(const BoardAddress& board) {
  return {board.host(), board.boardKey(), wxString(), board.secure()};
}

RequestInfo requestFor(const BoardListAddress& menu) {
  RequestInfo request;
  request.hostKey = menu.host();
  request.secure = menu.secure();
  request.boardListPath = menu.path();
  return request;
}

RequestInfo requestFor(const ThreadAddress& thread) {
  RequestInfo request = requestFor(thread.board());
  request.threadKey = thread.threadKey();
  return request;
}

}  // namespace BBS
