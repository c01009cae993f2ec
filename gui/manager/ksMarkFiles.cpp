/*
 * Opens each set of marks on first request and keeps it for later ones, with its problems passed
 * on to the reader.
 */
#include "gui/manager/ksMarkFiles.h"

#include "app/Settings.h"
#include "app/UiRequests.h"
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"

namespace {

template <typename Marks>
std::unique_ptr<Marks> openMarks(const char* path) {
  auto marks = std::make_unique<Marks>(path);
  Marks& opened = *marks;
  // Captures the object itself, not the local pointer, so the reference still holds after marks is
  // returned.
  opened.listeners().subscribe([&opened] { uiRequests().show(opened.takeProblems()); });
  uiRequests().show(opened.takeProblems());
  return marks;
}

}  // namespace

ksMarkFiles::ksMarkFiles() = default;

ksMarkFiles::~ksMarkFiles() = default;

BBS::Marks::History& ksMarkFiles::history() {
  if (!historyMarks) historyMarks = openMarks<BBS::Marks::History>(Settings::historyFile);
  return *historyMarks;
}

BBS::Marks::Favourites& ksMarkFiles::favourites() {
  if (!favouriteMarks) {
    favouriteMarks = openMarks<BBS::Marks::Favourites>(Settings::favouritesFile);
  }
  return *favouriteMarks;
}
