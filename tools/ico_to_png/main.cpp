// Writes each image of an ICO file as a PNG into an icon-theme folder:
//   kestrune_ico_to_png ICON.ico FOLDER NAME  ->  FOLDER/<W>x<H>/apps/NAME.png
// Desktops look program icons up by size in the hicolor theme; the program's
// own icon holds every size it has as one ICO file.
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.ico FOLDER NAME\n", argv[0]);
    return 2;
  }
  // A console initialisation: the toolkit's image code needs no display.
  wxInitializer toolkit;
  wxLogStderr toStderr;
  wxLog* previous = wxLog::SetActiveTarget(&toStderr);
  wxInitAllImageHandlers();

  const wxString icon = wxString::FromUTF8(argv[1]);
  const wxString folder = wxString::FromUTF8(argv[2]);
  const wxString name = wxString::FromUTF8(argv[3]);
  const int count = wxImage::GetImageCount(icon, wxBITMAP_TYPE_ICO);
  int status = count > 0 ? 0 : 1;
  for (int index = 0; index < count && status == 0; ++index) {
    wxImage image;
    if (!image.LoadFile(icon, wxBITMAP_TYPE_ICO, index)) {
      status = 1;
      break;
    }
    const wxString size = wxString::Format("%dx%d", image.GetWidth(), image.GetHeight());
    const wxFileName png(folder + "/" + size + "/apps", name + ".png");
    if (!png.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        !image.SaveFile(png.GetFullPath(), wxBITMAP_TYPE_PNG)) {
      status = 1;
    }
  }
  if (status != 0) std::fprintf(stderr, "%s: cannot turn %s into PNG files\n", argv[0], argv[1]);
  wxLog::SetActiveTarget(previous);
  return status;
}
