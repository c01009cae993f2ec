#include "app/one_copy/FolderLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string userName(uid_t user) {
  char buffer[1024];
  passwd entry {};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return "uid " + std::to_string(user);
}

// The process that holds an flock on the file, from the kernel's table of
// locks; 0 when none is listed.
pid_t flockHolder(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    long pid = 0;
    if (!(fields >> number >> kind >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (inode == file.st_ino && ::makedev(major, minor) == file.st_dev) return static_cast<pid_t>(pid);
  }
  return 0;
}

// Why what was found at path cannot be the user's lock; error is what
// opening it gave, or 0.
std::string whyNotOurs(const std::string& path, const struct stat& found, int error) {
  if (S_ISLNK(found.st_mode)) return path + " がシンボリックリンクです";
  if (!S_ISREG(found.st_mode)) return path + " が普通のファイルではありません";
  if (found.st_uid != ::geteuid()) {
    return path + " が別のユーザー (" + userName(found.st_uid) + ") のものです";
  }
  return path + " を開けません (" + std::strerror(error) + ")";
}

}  // namespace

void FolderLock::refuse(std::string reason) {
  result = Outcome::refused;
  why = std::move(reason);
  file.reset();
}

FolderLock::FolderLock(const std::string& path) {
  // Close-on-exec, so a browser started from the program does not hold the
  // lock after the program has ended; no link is followed out of the folder.
  file.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (!file.valid()) {
    const int error = errno;
    struct stat found {};
    // Nothing there, and none can be made: the folder is gone or read-only.
    if (::lstat(path.c_str(), &found) != 0) return;
    refuse(whyNotOurs(path, found, error));
    return;
  }
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0) {
    refuse(path + " を調べられません");
    return;
  }
  // Another user's lock is not ours to wait for, even one we may write.
  if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
    refuse(whyNotOurs(path, opened, 0));
    return;
  }
  // A lock left by an older program with wider rights becomes the user's alone.
  if ((opened.st_mode & 077) != 0) ::fchmod(file.get(), 0600);
  if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
    result = Outcome::claimed;
    return;
  }
  if (errno == EWOULDBLOCK) {
    result = Outcome::heldByAnother;
    holdingProcess = flockHolder(opened);
    file.reset();
    return;
  }
  refuse(path + " をロックできません (" + std::strerror(errno) + ")");
}
