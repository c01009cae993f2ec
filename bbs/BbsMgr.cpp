/*
 * Creates and destroys the manager's owned objects where their types are complete.
 */
#include "bbs/BbsMgr.h"

#include "bbs/tcp_ip/ConnectionMgr.h"
#include "sqlite/SQLMgr.h"

namespace BBS {

BbsMgr::BbsMgr() : logIndex(std::make_unique<SQLite::SQLMgr>()) {}

BbsMgr::~BbsMgr() = default;

}  // namespace BBS
