/*
 * Keeps its own copy of the request, so the caller's object need not outlive the connection.
 */
#include "bbs/tcp_ip/ConnectionMgr.h"

#include <wx/stream.h>

namespace BBS {
namespace TCP_IP {

ConnectionMgr::ConnectionMgr(const BBS::RequestInfo& requestInfo) : request(requestInfo) {}

ConnectionMgr::~ConnectionMgr() = default;

}  // namespace TCP_IP
}  // namespace BBS
