// The session the program remembers: the windows' owner records their
// places and tabs.
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"

void ksGuiMgr::RememberSession() { owner->rememberSession(); }
