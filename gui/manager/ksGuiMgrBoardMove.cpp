// What follows a board that lives at another address now: everything that
// names it by address, so that nothing goes on asking at the old one.
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"

void ksGuiMgr::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  if (from == to || from.empty() || to.empty()) return;
  names.rekeyBoard(from, to);
  history().rekeyBoard(from, to);
  favourites().rekeyBoard(from, to);
  owner->boardMoved(from, to);
  if (sessionSettings != nullptr) {
    Config::Session session = *sessionSettings->session();
    Config::rekeyBoard(session, from, to);
    sessionSettings->rememberSession(std::move(session));
  }
}
