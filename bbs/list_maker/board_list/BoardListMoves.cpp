#include "bbs/list_maker/board_list/BoardListMoves.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bbs/address/ServiceDomains.h"

namespace BBS::ListMaker {

namespace {

// A service's name and a board's key.
using BoardOfService = std::pair<std::wstring, std::wstring>;

// Each board of a service in list, at the one address the list gives it; none
// for a board listed at two.
std::map<BoardOfService, std::optional<BoardAddress>> addressesOf(const BoardList& list) {
  std::map<BoardOfService, std::optional<BoardAddress>> addresses;
  for (const auto& category : list) {
    for (const BoardInfo& entry : category) {
      const std::optional<BoardAddress> address = BoardAddress::fromUrl(entry.url);
      if (!address) continue;
      const ServiceDomains::ServiceDomain* domain = ServiceDomains::domainOf(address->host());
      if (domain == nullptr) continue;
      const BoardOfService board{domain->service, address->boardKey().ToStdWstring()};
      const auto [known, added] = addresses.emplace(board, address);
      if (!added && known->second != address) known->second.reset();
    }
  }
  return addresses;
}

}  // namespace

std::vector<BoardMove> boardMoves(const BoardList& before, const BoardList& after) {
  const auto now = addressesOf(after);
  std::vector<BoardMove> moves;
  for (const auto& [board, address] : addressesOf(before)) {
    const auto found = now.find(board);
    if (!address || found == now.end() || !found->second || *found->second == *address) continue;
    moves.push_back({*address, *found->second});
  }
  std::sort(moves.begin(), moves.end(),
            [](const BoardMove& a, const BoardMove& b) { return a.from < b.from; });
  return moves;
}

}  // namespace BBS::ListMaker
