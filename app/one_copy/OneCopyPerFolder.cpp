#include "app/one_copy/OneCopyPerFolder.h"

#include <thread>

#include "app/one_copy/ComeForwardListener.h"
#include "app/one_copy/FolderLock.h"
#include "app/Settings.h"

OneCopyPerFolder::OneCopyPerFolder(std::function<void()> onComeForward,
                                   std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const auto giveUp = Clock::now() + patience;
  for (;;) {
    lock = std::make_unique<FolderLock>(Settings::folderLockFileName);
    switch (lock->outcome()) {
      case FolderLock::Outcome::claimed:
        listener = std::make_unique<ComeForwardListener>(Settings::comeForwardSocketName,
                                                         std::move(onComeForward));
        result = Decision::start;
        return;
      case FolderLock::Outcome::unavailable:
        // Nobody can claim a folder where no lock file can be made, so
        // nothing is gained by refusing to start there.
        lock.reset();
        result = Decision::start;
        return;
      case FolderLock::Outcome::refused:
        // Something in the lock's place would let a second copy run
        // beside this one: the reader is told what.
        why = lock->reason();
        lock.reset();
        result = Decision::refused;
        return;
      case FolderLock::Outcome::heldByAnother:
        holder = lock->holder();
        lock.reset();
        break;
    }
    if (askToComeForward(Settings::comeForwardSocketName, std::chrono::seconds(5))) {
      result = Decision::broughtForward;
      return;
    }
    if (Clock::now() >= giveUp) {
      result = Decision::alreadyRunning;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

OneCopyPerFolder::~OneCopyPerFolder() {
  // The socket goes first: a later copy that finds the folder free must not
  // find an old socket to ask.
  listener.reset();
  lock.reset();
}
