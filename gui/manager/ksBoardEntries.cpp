/*
 * Builds the category vectors for the trees and hands the boards' names to BoardNames on the way.
 * The board list keeps its given grouping and has its URLs read by listedBoardAddress, while the
 * reader's own boards must pass BoardAddress::fromUrl and are grouped here by category name.
 */
#include "gui/manager/ksBoardEntries.h"

#include <wx/uri.h>

#include <algorithm>

ksBoardEntries::Categories ksBoardEntries::fromBoardList(const BBS::ListMaker::BoardList& boards,
                                                         BBS::BoardNames& names) {
  Categories categories;
  categories.reserve(boards.size());
  for (const auto& category : boards) {
    std::vector<ksBoardEntry>& entries = categories.emplace_back();
    entries.reserve(category.size());
    for (const BBS::ListMaker::BoardInfo& board : category) {
      const BBS::BoardAddress address = listedBoardAddress(board.url);
      names.listed(address, board.name);
      entries.push_back({board.name, address});
    }
  }
  return categories;
}

ksBoardEntries::Categories ksBoardEntries::fromUserBoards(
    const std::vector<Config::UserBoard>& boards, BBS::BoardNames& names) {
  Categories categories;
  for (const Config::UserBoard& board : boards) {
    const auto address = BBS::BoardAddress::fromUrl(board.url);
    // Skipped before the category is looked up, so a category without a valid board never appears.
    if (!address) continue;
    // front() needs a non-empty vector, which holds because a category is created with its own
    // entry. Boards of categories A, B, A give two vectors, the first with its own entry and two
    // boards.
    auto category = std::find_if(categories.begin(), categories.end(), [&](const auto& entries) {
      return entries.front().name == board.category;
    });
    if (category == categories.end()) {
      categories.push_back({ksBoardEntry{board.category, BBS::BoardAddress()}});
      // push_back may move the vectors, so the iterator is taken anew.
      category = categories.end() - 1;
    }
    names.met(*address, board.name);
    category->push_back({board.name, *address});
  }
  return categories;
}

bool ksBoardEntries::isUserBoardUrl(const wxString& url) {
  return BBS::BoardAddress::fromUrl(url).has_value();
}

wxString ksBoardEntries::boardKeyFromPath(const wxString& path) {
  // Taken as the board list has always been read: from the first "/" on, as
  // many characters as the second "/" stands from the start, without "/".
  const int first = path.Find('/');
  // For "/news4/123" first is 0 and second is 6: Mid(1, 6) gives "news4/", and Replace leaves
  // "news4". Without any "/" first is -1, and the whole path becomes the key.
  const size_t second = path.find('/', static_cast<size_t>(first + 1));
  wxString key = second == wxString::npos ? path.Mid(first + 1) : path.Mid(first + 1, second);
  key.Replace("/", "");
  return key;
}

BBS::BoardAddress ksBoardEntries::listedBoardAddress(const wxString& url) {
  const wxURI uri(url);
  // A board whose address is https is fetched over HTTPS.
  const bool secure = uri.GetScheme().CmpNoCase("https") == 0;
  return BBS::BoardAddress(
      secure ? BBS::BoardAddress::Scheme::https : BBS::BoardAddress::Scheme::http, uri.GetServer(),
      boardKeyFromPath(uri.GetPath()));
}
