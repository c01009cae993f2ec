#pragma once
// One download from a board service: a connection is made for one request,
// performs one of the download operations and is destroyed. Failures are
// reported through the returned status only; nothing here throws or shows a
// message.

#include <atomic>
#include <memory>
#include <string>

#include "bbs/RequestInfo.h"
#include "bbs/tcp_ip/PostResult.h"
#include "bbs/tcp_ip/ResponseInfo.h"

class wxInputStream;

namespace BBS {
namespace TCP_IP {

// Raised (set to true) on any thread, it ends a running transfer within about
// a tenth of a second; the transfer then reports itself stopped.
using StopSignal = std::shared_ptr<const std::atomic<bool>>;

class ConnectionMgr {
 public:
  explicit ConnectionMgr(const BBS::RequestInfo& request);
  virtual ~ConnectionMgr();
  ConnectionMgr(const ConnectionMgr&) = delete;
  ConnectionMgr& operator=(const ConnectionMgr&) = delete;

  // Each stores the body of a complete 200 response in its file and leaves the
  // stored file as it was otherwise.
  virtual ResponseInfo downloadBoardList() = 0;
  virtual ResponseInfo downloadThreadList() = 0;
  virtual ResponseInfo downloadThread() = 0;
  // Sends one GET for path and returns the decoded body, or null when no
  // response with a body came. The stream reads from this connection: release
  // it before the connection.
  virtual std::unique_ptr<wxInputStream> openStream(const wxString& path) = 0;
  // Sends one POST of body, a form already encoded as
  // application/x-www-form-urlencoded, to path on the request's host, and
  // reads the answer whole.
  virtual PostResult postForm(const wxString& path, const std::string& body,
                              const wxString& referer) = 0;

  // Every later transfer of this connection ends when signal is raised;
  // null takes the signal away.
  void setStopSignal(StopSignal signal) { stop = std::move(signal); }

 protected:
  const BBS::RequestInfo request;
  StopSignal stop;
};

}  // namespace TCP_IP
}  // namespace BBS
