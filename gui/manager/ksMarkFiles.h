#pragma once
// The reader's history and favourites, each read from its file in the
// working directory at its first use. What reading and, later, each change
// finds for the reader is shown through the UI seam, before the windows that
// show the marks are told of the change.

#include <memory>

namespace BBS::Marks {
class Favourites;
class History;
}  // namespace BBS::Marks

class ksMarkFiles {
 public:
  ksMarkFiles();
  ~ksMarkFiles();
  ksMarkFiles(const ksMarkFiles&) = delete;
  ksMarkFiles& operator=(const ksMarkFiles&) = delete;

  BBS::Marks::History& history();
  BBS::Marks::Favourites& favourites();

 private:
  std::unique_ptr<BBS::Marks::History> historyMarks;
  std::unique_ptr<BBS::Marks::Favourites> favouriteMarks;
};
