/*
 * Builds the hint printed to standard error when the icons are not found: the expected icons
 * folder and, if a search upwards from the executable finds write.ico in a resources folder, that
 * folder too.
 */
#include "app/MissingIcons.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdio>

namespace {

// The source tree's resources folder above the executable (a build folder
// is one or two levels down), or empty when there is none.
wxString sourceResourcesAbove(const wxString& executable) {
  wxFileName folder(executable);
  // The executable's own folder is not tested: for /src/build/bin/app the loop tries
  // /src/build/resources/, then /src/resources/. Reaching the root ends it early.
  for (int up = 0; up < 3 && folder.GetDirCount() > 0; ++up) {
    folder.RemoveLastDir();
    const wxString resources =
        folder.GetPath(wxPATH_GET_SEPARATOR) + "resources" + wxFILE_SEP_PATH;
    if (wxFileExists(resources + "write.ico")) return resources;
  }
  return {};
}

}  // namespace

wxString missingIconsHint(const wxString& workingFolder, const wxString& executable) {
  wxString hint = wxString::FromUTF8("Kestrune: アイコンが見つかりません。") +
                  wxFileName::DirName(workingFolder).GetPath(wxPATH_GET_SEPARATOR) + "icons" +
                  wxFILE_SEP_PATH +
                  wxString::FromUTF8(" に renewal.ico, tab.ico, write.ico を置いてください。\n");
  const wxString resources = sourceResourcesAbove(executable);
  if (!resources.empty()) {
    hint += wxString::FromUTF8("Kestrune: ソースツリーでは ") + resources +
            wxString::FromUTF8(" にあります (tools/run-demo.sh は demo/icons/ に写して起動します)。\n");
  }
  return hint;
}

void tellWhereIconsBelong() {
  const wxString hint =
      missingIconsHint(wxGetCwd(), wxStandardPaths::Get().GetExecutablePath());
  // fputs takes the text as it is, so a percent sign in a path is printed unchanged.
  std::fputs(hint.utf8_str().data(), stderr);
}
