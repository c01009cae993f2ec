#pragma once
// The board manager: the one entry through which the user interface asks for
// the board list, a board's thread list or a thread. Each request gets a
// manager of its own, on a worker thread.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Problem.h"
#include "bbs/RequestInfo.h"
#include "bbs/address/BoardMove.h"
#include "bbs/tcp_ip/PostResult.h"
#include "bbs/thread_state/ThreadDetails.h"
#include "bbs/list_maker/board_list/BoardInfo.h"
#include "bbs/list_maker/ThreadInfo.h"

namespace BBS {

namespace TCP_IP {
class ConnectionMgr;
}

}  // namespace BBS

namespace SQLite {
class SQLMgr;
}

namespace BBS {

class BbsMgr {
 public:
  BbsMgr();
  virtual ~BbsMgr();
  BbsMgr(const BbsMgr&) = delete;
  BbsMgr& operator=(const BbsMgr&) = delete;

  // (title, HTML page) of one thread.
  virtual std::pair<std::wstring, std::wstring> getThread(const RequestInfo& request,
                                                          bool localOnly) = 0;
  // The threads of one board, in the order of its subject.txt.
  virtual std::vector<ListMaker::ThreadInfo> getThreadList(const RequestInfo& request,
                                                           bool localOnly) = 0;
  // The categories of the board list, each beginning with its own entry.
  virtual ListMaker::BoardList getBoardList(const RequestInfo& request, bool localOnly) = 0;
  // Posts form (already encoded) to the service's writing script on the
  // request's host, for the thread the request names, and returns the
  // answer as it came. Nothing is stored.
  virtual TCP_IP::PostResult postMessage(const RequestInfo& request, const std::string& form) {
    static_cast<void>(request);
    static_cast<void>(form);
    return {};
  }
  // What the last getThread learnt besides its title and page.
  virtual ThreadDetails lastThreadDetails() const { return {}; }
  // What this manager's operations found that the reader is to be told once
  // they have returned (the failure notice of a download is shown at once
  // instead, and is not among them).
  const Problems& problems() const { return problemsFound; }
  // The move of the board that the last getThreadList or getThread followed:
  // the service answered that the board now lives on another of its
  // servers, and the list or thread came from there. None otherwise.
  const std::optional<BoardMove>& boardMove() const { return moveFollowed; }
  // Reserved for writing and logging in; they only open and close a
  // connection and return 0.
  virtual int checkConnection(const RequestInfo& request) = 0;
  virtual int checkWriteConnection(const RequestInfo& request) = 0;

  // Raised from any thread (the reader stops a fetch, or quits), it ends the
  // download in progress and every later one of this manager within about a
  // tenth of a second. A stopped download counts as failed, without the
  // communication-error notice. Null takes the signal away.
  void setStopSignal(std::shared_ptr<const std::atomic<bool>> signal) {
    stopSignal = std::move(signal);
  }

 protected:
  // Handed to every connection the manager makes.
  std::shared_ptr<const std::atomic<bool>> stopSignal;
  // The connection of the download in progress, empty between operations.
  std::unique_ptr<TCP_IP::ConnectionMgr> connection;
  // The board's log index; its database is opened after a successful download.
  std::unique_ptr<SQLite::SQLMgr> logIndex;
  Problems problemsFound;
  std::optional<BoardMove> moveFollowed;
};

}  // namespace BBS
