#pragma once
// What a board manager works with besides its request: the reader's filters,
// where the log tree lies, how its downloads may run and how long its index
// waits for another writer. Whoever makes a manager gives it these (the GUI
// manager, from the settings in effect); the defaults are the program's own,
// with no filter and the log tree in the working directory.

#include <chrono>

#include "bbs/LogFolder.h"
#include "bbs/coe/MessageFilter.h"
#include "bbs/tcp_ip/TransferPolicy.h"
#include "sqlite/SQLiteConnection.h"

namespace BBS {

struct BbsMgrSettings {
  Coe::MessageFilterRules filters;
  LogFolder logFolder;
  TCP_IP::TransferPolicy transfer;
  // How long a write to a board's log index waits for another connection's
  // lock before it counts as failed.
  std::chrono::milliseconds indexBusyTimeout = SQLite::SQLiteConnection::defaultBusyTimeout;
};

}  // namespace BBS
