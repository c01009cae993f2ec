#pragma once
// A running program's claim on its working folder: an exclusive lock on a
// file in that folder, held as long as the object lives. The kernel drops
// the lock when the process ends, however it ends, so a crash leaves no claim
// behind; the file itself stays, empty. The folder is told apart by the file,
// so two names of one folder (a link, a mount) are one folder.

#include <string>

#include "app/one_copy/UniqueFd.h"

class FolderLock {
 public:
  enum class Outcome {
    claimed,        // this object holds the lock
    heldByAnother,  // another process holds it
    unavailable,    // the file cannot be made or locked (a read-only folder)
  };

  explicit FolderLock(const std::string& path);

  Outcome outcome() const { return result; }

 private:
  UniqueFd file;
  Outcome result = Outcome::unavailable;
};
