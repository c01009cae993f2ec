#pragma once
// The program icon KS_LOGO, compiled into the executable.

#include <wx/iconbndl.h>

// Every size of KS_LOGO, for wxTopLevelWindow::SetIcons.
wxIconBundle programIcons();
