#pragma once
// The file of one kind of mark (history, favourites): UTF-8 XML in the
// working directory, replaced as a whole on each change, readable by its
// user alone. A file that cannot be read (see Config::XmlFile: too large,
// too deep, not ours) is set aside as "<name>.broken" and the reader is to
// be told once, so that its entries are never silently dropped; a change that cannot be
// saved is to be told once per run of the program. Both wait as problems
// until the owner of the marks takes them to show.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/Problem.h"
#include "bbs/marks/ThreadMark.h"
#include "config/xml/XmlFile.h"

class wxXmlNode;

namespace BBS::Marks {

class MarksFile {
 public:
  // rootElementName names the document's root element ("history",
  // "favourites").
  MarksFile(wxString path, wxString rootElementName);

  const wxString& path() const { return filePath; }

  // Calls take for every element below the root, in file order. A missing
  // file has none; a broken one is set aside, with a problem.
  void load(const std::function<void(const wxXmlNode&)>& take);
  // Writes these elements, in order, below the root over the file; the
  // document takes them. False (with a problem the first time) when it
  // could not be written.
  bool save(const std::vector<wxXmlNode*>& elements);
  // The problems found since the last call, for the reader; they are
  // handed over once.
  Problems takeProblems();

  // Elements of a board and a thread, and their readers: false for an
  // element whose host or keys could not name a request or a folder, or
  // whose scheme is neither "http" nor "https". An element without a
  // scheme, as older files have, names an "http" board.
  static wxXmlNode* boardElement(const BoardMark& board);
  static wxXmlNode* threadElement(const ThreadMark& thread);
  static bool readBoard(const wxXmlNode& node, BoardMark& board);
  static bool readThread(const wxXmlNode& node, ThreadMark& thread);

 private:
  Config::XmlFile xml;
  wxString filePath;
  wxString rootName;
  bool saveFailureReported = false;
  Problems problemsFound;
};

}  // namespace BBS::Marks
