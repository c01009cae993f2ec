#include "bbs/tcp_ip/ConnectionMgr.h"

#include <wx/stream.h>

namespace BBS {
namespace TCP_IP {

ConnectionMgr::ConnectionMgr(const BBS::RequestInfo& request) : request(request) {}

ConnectionMgr::~ConnectionMgr() = default;

}  // namespace TCP_IP
}  // namespace BBS
