#pragma once
// A board the service moved: the address it was asked at and the one it
// answers at now. Its key stays, and with it its folder of the log tree.

#include "bbs/address/BoardAddress.h"

namespace BBS {

struct BoardMove {
  BoardAddress from;
  BoardAddress to;

  friend bool operator==(const BoardMove& a, const BoardMove& b) {
    return a.from == b.from && a.to == b.to;
  }
  friend bool operator!=(const BoardMove& a, const BoardMove& b) { return !(a == b); }
};

}  // namespace BBS
