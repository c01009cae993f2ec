#pragma once
// What the settings in effect give the board manager of each job (the
// reader's filters, the log folder, the transfer policy), and what that log
// folder holds. Read afresh at each call, so a job runs with the settings
// in effect when it starts.

#include "bbs/BbsMgrSettings.h"
#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

class ksJobSettings {
 public:
  // The reader's filters, log folder, time-out and proxy in effect, and
  // the resolve list and extra trusted certificates of the environment.
  static BBS::BbsMgrSettings boardManagerSettings();
  // The log folder in effect.
  static BBS::LogFolder logFolder();

  // Whether the board's thread list, or the thread, has a stored copy.
  static bool hasStoredThreadList(const BBS::BoardAddress& board);
  static bool hasStoredThread(const BBS::ThreadAddress& thread);
};
