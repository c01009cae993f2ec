#pragma once
// One program per working folder: two copies in one folder would both write
// the board list, the index and the settings. The first copy claims the
// folder and listens there; a later copy asks it to bring its window forward
// and ends, having touched nothing. Copies in different folders run side by
// side.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

class FolderLock;
class ComeForwardListener;

class OneCopyPerFolder {
 public:
  enum class Decision {
    start,           // the folder is this program's (or cannot be claimed by anyone)
    broughtForward,  // the running copy was asked to come forward: end
    alreadyRunning,  // a copy holds the folder but did not answer: say so and end
    refused,         // the folder's lock cannot be relied on: say why and end
  };

  // Claims the working folder, or asks the copy that holds it to come
  // forward. A copy that is ending may still hold the folder without
  // listening; the claim is tried again for up to patience before a copy
  // that does not answer counts as running. onComeForward runs on a thread
  // of the listener when a later copy asks.
  explicit OneCopyPerFolder(std::function<void()> onComeForward,
                            std::chrono::milliseconds patience = std::chrono::seconds(3));
  // Stops listening, then releases the folder.
  ~OneCopyPerFolder();
  OneCopyPerFolder(const OneCopyPerFolder&) = delete;
  OneCopyPerFolder& operator=(const OneCopyPerFolder&) = delete;

  Decision decision() const { return result; }
  // Why the lock cannot be relied on (UTF-8), when refused.
  const std::string& reason() const { return why; }
  // The process that holds the folder when it is already running, or 0
  // when it cannot be told.
  pid_t holdingProcess() const { return holder; }

 private:
  std::unique_ptr<FolderLock> lock;
  std::unique_ptr<ComeForwardListener> listener;
  Decision result = Decision::start;
  std::string why;
  pid_t holder = 0;
};
