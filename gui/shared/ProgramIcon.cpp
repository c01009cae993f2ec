/*
 * Decodes the icon file held in memory as KS_LOGO into an icon bundle.
 */
#include "gui/shared/ProgramIcon.h"

#include <wx/mstream.h>
#include <cstddef>

extern const unsigned char KS_LOGO[];
extern const std::size_t KS_LOGO_SIZE;

wxIconBundle programIcons() {
  wxMemoryInputStream stream(KS_LOGO, KS_LOGO_SIZE);
  return wxIconBundle(stream, wxBITMAP_TYPE_ICO);
}
