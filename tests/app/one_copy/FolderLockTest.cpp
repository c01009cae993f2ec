#include "app/one_copy/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "support/TempDir.h"

namespace {

using Outcome = FolderLock::Outcome;

TEST(FolderLock, OneHolderAtATimeUntilItGoes) {
  TempDir dir;
  const std::string path = dir.file(".kestrune.lock");
  auto first = std::make_unique<FolderLock>(path);
  EXPECT_EQ(first->outcome(), Outcome::claimed);
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::heldByAnother);
  first.reset();
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::claimed);
  // The file stays, so the folder is always told apart by the same file.
  EXPECT_TRUE(fileExists(path));
}

TEST(FolderLock, LocksInDifferentFoldersAreApart) {
  TempDir one;
  TempDir two;
  const FolderLock first(one.file(".kestrune.lock"));
  const FolderLock second(two.file(".kestrune.lock"));
  EXPECT_EQ(first.outcome(), Outcome::claimed);
  EXPECT_EQ(second.outcome(), Outcome::claimed);
}

// A process that ends without a word, as in a crash, leaves no claim.
TEST(FolderLock, EndedProcessLeavesNoClaim) {
  TempDir dir;
  const std::string path = dir.file(".kestrune.lock");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FolderLock held(path);
    const char claimed = held.outcome() == Outcome::claimed ? 'y' : 'n';
    if (write(ready[1], &claimed, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char claimed = 0;
  ASSERT_EQ(read(ready[0], &claimed, 1), 1);
  close(ready[0]);
  EXPECT_EQ(claimed, 'y');
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::heldByAnother);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::claimed);
}

TEST(FolderLock, FolderWithoutRoomForTheFileIsUnavailable) {
  TempDir dir;
  const std::string path = dir.file("missing/.kestrune.lock");
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::unavailable);
}

// A link in the lock file's place is not followed out of the folder, and no
// claim is made: a second copy could lock the link's target instead.
TEST(FolderLock, LinkInThePlaceOfTheFileIsRefused) {
  TempDir dir;
  TempDir elsewhere;
  const std::string path = dir.file(".kestrune.lock");
  std::filesystem::create_symlink(elsewhere.file("target"), path);
  const FolderLock lock(path);
  EXPECT_EQ(lock.outcome(), Outcome::refused);
  EXPECT_NE(lock.reason().find("シンボリックリンク"), std::string::npos) << lock.reason();
  EXPECT_FALSE(fileExists(elsewhere.file("target")));
}

// Another user could read a lock made for everyone and hold it through a
// descriptor for reading; the lock is the user's alone.
TEST(FolderLock, LockFileIsTheUsersAlone) {
  TempDir dir;
  const std::string path = dir.file(".kestrune.lock");
  {
    const FolderLock lock(path);
    ASSERT_EQ(lock.outcome(), Outcome::claimed);
  }
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // One left by an older program for everyone to read is made the user's.
  std::filesystem::permissions(path, std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(FolderLock(path).outcome(), Outcome::claimed);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

// Another user's lock is not ours to wait for: it is refused, naming whose
// it is.
TEST(FolderLock, AnotherUsersLockIsRefusedNamingTheUser) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir dir;
  const std::string path = dir.file(".kestrune.lock");
  writeFileBytes(path, "");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  const FolderLock lock(path);
  EXPECT_EQ(lock.outcome(), Outcome::refused);
  EXPECT_NE(lock.reason().find("別のユーザー"), std::string::npos) << lock.reason();
  EXPECT_NE(lock.reason().find("nobody"), std::string::npos) << lock.reason();
}

TEST(FolderLock, HolderIsTold) {
  TempDir dir;
  const std::string path = dir.file(".kestrune.lock");
  const FolderLock first(path);
  const FolderLock second(path);
  EXPECT_EQ(second.outcome(), Outcome::heldByAnother);
  EXPECT_EQ(second.holder(), getpid());
}

}  // namespace
