#pragma once
// The boards a refreshed board list names on another server than the list
// before it: when the service moves a board, its menu names the board's key
// under the new server. A key counts within one service (see
// ServiceDomains), so a board of the sister service with the same key is
// another board; a key listed at two addresses in either list tells
// nothing, and neither does a board of no service.

#include <vector>

#include "bbs/address/BoardMove.h"
#include "bbs/list_maker/board_list/BoardInfo.h"

namespace BBS::ListMaker {

// The moves from before to after, ordered by the address moved from.
std::vector<BoardMove> boardMoves(const BoardList& before, const BoardList& after);

}  // namespace BBS::ListMaker
