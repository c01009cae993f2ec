#pragma once
// The file of one kind of mark (history, favourites): UTF-8 XML in the
// working directory, replaced as a whole on each change. A file that cannot
// be read is set aside as "<name>.broken" and the reader is told once, so
// that its entries are never silently dropped; a change that cannot be
// saved is reported once per run of the program.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

#include "bbs/marks/ThreadMark.h"

class wxXmlNode;

namespace BBS::Marks {

class MarksFile {
 public:
  // rootName names the document's root element ("history", "favourites").
  MarksFile(wxString path, wxString rootName);

  const wxString& path() const { return filePath; }

  // Calls take for every element below the root, in file order. A missing
  // file has none; a broken one is set aside and reported.
  void load(const std::function<void(const wxXmlNode&)>& take);
  // Writes these elements, in order, below the root over the file; the
  // document takes them. False (reported once) when it could not be
  // written.
  bool save(const std::vector<wxXmlNode*>& elements);

  // Elements of a board and a thread, and their readers: false for an
  // element whose host or keys could not name a request or a folder.
  static wxXmlNode* boardElement(const BoardMark& board);
  static wxXmlNode* threadElement(const ThreadMark& thread);
  static bool readBoard(const wxXmlNode& node, BoardMark& board);
  static bool readThread(const wxXmlNode& node, ThreadMark& thread);

 private:
  void setAside(const wxString& why);

  wxString filePath;
  wxString rootName;
  bool saveFailureReported = false;
};

}  // namespace BBS::Marks
