#include "app/one_copy/OneCopyPerFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/one_copy/FolderLock.h"
#include "app/Settings.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Decision = OneCopyPerFolder::Decision;

TEST(OneCopyPerFolder, LaterCopyInTheSameFolderBringsTheFirstForward) {
  WorkingDirectory wd;
  std::atomic<int> comeForward{0};
  auto first = std::make_unique<OneCopyPerFolder>([&] { ++comeForward; });
  EXPECT_EQ(first->decision(), Decision::start);
  const OneCopyPerFolder second([] { ADD_FAILURE() << "the later copy listens"; });
  EXPECT_EQ(second.decision(), Decision::broughtForward);
  EXPECT_EQ(comeForward, 1);
  // Once the first has ended, the folder is free again.
  first.reset();
  const OneCopyPerFolder third([] {});
  EXPECT_EQ(third.decision(), Decision::start);
}

TEST(OneCopyPerFolder, CopiesInDifferentFoldersBothStart) {
  std::unique_ptr<OneCopyPerFolder> first;
  {
    WorkingDirectory one;
    first = std::make_unique<OneCopyPerFolder>([] { ADD_FAILURE(); });
    WorkingDirectory two;
    const OneCopyPerFolder second([] { ADD_FAILURE(); });
    EXPECT_EQ(first->decision(), Decision::start);
    EXPECT_EQ(second.decision(), Decision::start);
  }
}

// A holder that does not answer (an older build, a socket the file system
// cannot hold) still keeps a second program out of the folder.
TEST(OneCopyPerFolder, HolderThatDoesNotAnswerIsStillRunning) {
  WorkingDirectory wd;
  const FolderLock silentHolder(Settings::folderLockFileName);
  ASSERT_EQ(silentHolder.outcome(), FolderLock::Outcome::claimed);
  const auto start = std::chrono::steady_clock::now();
  const OneCopyPerFolder later([] {}, 300ms);
  EXPECT_EQ(later.decision(), Decision::alreadyRunning);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  // Who holds it can be told.
  EXPECT_EQ(later.holdingProcess(), getpid());
}

// A copy that is ending has stopped listening but still holds the folder for
// a moment; the next one waits for it instead of refusing to start.
TEST(OneCopyPerFolder, FolderFreedWhileWaitingIsClaimed) {
  WorkingDirectory wd;
  auto ending = std::make_unique<FolderLock>(Settings::folderLockFileName);
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    ending.reset();
  });
  const OneCopyPerFolder next([] {}, 5s);
  release.join();
  EXPECT_EQ(next.decision(), Decision::start);
}

// Something in the lock's place that no claim can rely on (a folder, a
// link) would let two copies run side by side: none starts, and the reader
// is told why.
TEST(OneCopyPerFolder, LockThatCannotBeReliedOnRefusesToStart) {
  WorkingDirectory wd;
  std::filesystem::create_directory(wd.file(Settings::folderLockFileName));
  const OneCopyPerFolder copy([] {}, 100ms);
  EXPECT_EQ(copy.decision(), Decision::refused);
  EXPECT_NE(copy.reason().find(Settings::folderLockFileName), std::string::npos) << copy.reason();
}

// Peers that connect and say nothing are heard side by side, each for a
// short while: a later copy is still answered and brings the first forward
// (they used to be heard one after the other, a second each, and the later
// copy said the program was already running).
TEST(OneCopyPerFolder, SilentPeersDoNotKeepALaterCopyFromBeingAnswered) {
  WorkingDirectory wd;
  std::atomic<int> comeForward{0};
  const OneCopyPerFolder first([&] { ++comeForward; });
  ASSERT_EQ(first.decision(), Decision::start);
  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) {
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, Settings::comeForwardSocketName);
    connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address);
    silent.push_back(peer);
  }
  const OneCopyPerFolder later([] {});
  EXPECT_EQ(later.decision(), Decision::broughtForward);
  EXPECT_EQ(comeForward, 1);
  for (const int peer : silent) close(peer);
}

}  // namespace
