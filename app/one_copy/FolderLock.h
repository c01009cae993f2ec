#pragma once
// A running program's claim on its working folder: an exclusive lock on a
// file in that folder, held as long as the object lives. The kernel drops
// the lock when the process ends, however it ends, so a crash leaves no claim
// behind; the file itself stays, empty. The folder is told apart by the file,
// so two names of one folder (a link, a mount) are one folder.
//
// The file is the user's alone (0600), opened for writing and never through
// a link: a lock that another user made or could open, a link or a folder in
// its place, or a file that cannot be locked would let two copies run, so
// each refuses the claim with the reason, for the reader.

#include <sys/types.h>

#include <string>

#include "app/one_copy/UniqueFd.h"

class FolderLock {
 public:
  enum class Outcome {
    claimed,        // this object holds the lock
    heldByAnother,  // another process of the user holds it
    unavailable,    // no file can be made there (the folder is gone or read-only)
    refused,        // something is in the lock's place that no claim can rely on
  };

  explicit FolderLock(const std::string& path);

  Outcome outcome() const { return result; }
  // Why the claim was refused, for the reader (UTF-8); empty otherwise.
  const std::string& reason() const { return why; }
  // The process that holds the lock when another does, or 0 when it cannot
  // be told.
  pid_t holder() const { return holdingProcess; }

 private:
  void refuse(std::string reason);

  UniqueFd file;
  Outcome result = Outcome::unavailable;
  std::string why;
  pid_t holdingProcess = 0;
};
