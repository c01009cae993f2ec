#include "app/one_copy/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

FolderLock::FolderLock(const std::string& path) {
  // Close-on-exec, so a browser started from the program does not hold the
  // lock after the program has ended; no link is followed out of the folder.
  constexpr int flags = O_CLOEXEC | O_NOFOLLOW;
  file.reset(::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644));
  // Someone else's lock file can still be locked through a descriptor for
  // reading.
  if (!file.valid()) file.reset(::open(path.c_str(), O_RDONLY | flags));
  if (!file.valid()) return;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
    result = Outcome::claimed;
  } else if (errno == EWOULDBLOCK) {
    result = Outcome::heldByAnother;
    file.reset();
  } else {
    file.reset();
  }
}
