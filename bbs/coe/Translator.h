#pragma once
// Turns a stored dat file (one message a line, fields separated by "<>") into
// the HTML page the thread view shows, and gives the thread's title. Each
// call works on its own; a translator holds nothing but the last title, so a
// worker thread may use one of its own without locks.

#include <wx/string.h>

namespace BBS::Coe {

// What a web address points at; each class has its own link colour.
enum class UrlClass { threadLink, video, image, other };

class Translator {
 public:
  Translator();
  virtual ~Translator();
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Reads the dat file at datPath, overwrites page with the HTML page and
  // returns the title. A missing or unreadable file gives a page without
  // messages and an empty title.
  virtual const wxString& translate(const wxString& datPath, wxString& page);

  // Appends text to out with each web address turned into a coloured link.
  static void linkUrls(const wxString& text, wxString& out);
  static UrlClass classifyUrl(const wxString& url);

 private:
  wxString title;
};

}  // namespace BBS::Coe
