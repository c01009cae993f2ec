#include "bbs/marks/MarksFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <optional>
#include <string>

#include "bbs/LogFolder.h"
#include "bbs/ReplacementFile.h"

namespace BBS::Marks {

namespace {

wxString attribute(const wxXmlNode& node, const char* name) {
  return node.GetAttribute(name, wxString());
}

const char* const schemeAttribute = "scheme";

// The board an element names with its host, the key in keyAttribute and its
// scheme: "http" when it gives none, as files of the program before the
// scheme was kept. Nothing for a scheme of another kind, or a host or key
// that could not name a request or a folder.
std::optional<BoardAddress> boardOf(const wxXmlNode& node, const char* keyAttribute) {
  wxString scheme = "http";
  node.GetAttribute(schemeAttribute, &scheme);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const wxString host = attribute(node, "host");
  const wxString boardKey = attribute(node, keyAttribute);
  if (!LogFolder::isSafeHostName(host) || !LogFolder::isSafeBoardKey(boardKey)) {
    return std::nullopt;
  }
  return BoardAddress(scheme == "https" ? BoardAddress::Scheme::https : BoardAddress::Scheme::http,
                      host, boardKey);
}

// An added attribute, so that an older program still reads the rest.
void addBoardAttributes(wxXmlNode& node, const BoardAddress& board, const char* keyAttribute) {
  node.AddAttribute(schemeAttribute, board.secure() ? "https" : "http");
  node.AddAttribute("host", board.host());
  node.AddAttribute(keyAttribute, board.boardKey());
}

}  // namespace

MarksFile::MarksFile(wxString path, wxString rootElementName)
    : filePath(std::move(path)), rootName(std::move(rootElementName)) {}

void MarksFile::load(const std::function<void(const wxXmlNode&)>& take) {
  if (!wxFileName::FileExists(filePath)) return;
  wxXmlDocument document;
  {
    // The toolkit's own log would raise a box of its own for a parse error.
    wxLogNull quiet;
    if (!document.Load(filePath, "UTF-8") || document.GetRoot() == nullptr) {
      setAside(wxString::FromUTF8("XML として読めません"));
      return;
    }
  }
  if (document.GetRoot()->GetName() != rootName) {
    setAside(wxString::Format(wxString::FromUTF8("<%s> がありません"), rootName));
    return;
  }
  for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
       node = node->GetNext()) {
    if (node->GetType() == wxXML_ELEMENT_NODE) take(*node);
  }
}

void MarksFile::setAside(const wxString& why) {
  const wxString broken = filePath + ".broken";
  bool moved;
  {
    wxLogNull quiet;
    moved = wxRenameFile(filePath, broken, true);
  }
  const wxString text =
      moved ? wxString::Format(wxString::FromUTF8("%s は壊れているため読めませんでした（%s）。"
                                                  "%s として残し、空の一覧で始めます。"),
                               filePath, why, broken)
            : wxString::Format(wxString::FromUTF8("%s は壊れているため読めませんでした（%s）。"),
                               filePath, why);
  problemsFound.push_back(Problem::message(text, wxString::FromUTF8("えらー")));
}

bool MarksFile::save(const std::vector<wxXmlNode*>& elements) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
  document.SetRoot(root);
  // Linked one after the other: AddChild walks the whole list each time.
  wxXmlNode* last = nullptr;
  for (wxXmlNode* element : elements) {
    if (last == nullptr) {
      root->AddChild(element);
    } else {
      last->SetNext(element);
      element->SetParent(root);
    }
    last = element;
  }
  wxMemoryOutputStream bytes;
  bool written = false;
  {
    wxLogNull quiet;
    if (document.Save(bytes, 1)) {
      std::string content(bytes.GetLength(), '\0');
      bytes.CopyTo(content.data(), content.size());
      ReplacementFile file(filePath);
      written = file.isOpen() && file.write(content.data(), content.size()) && file.commit();
    }
  }
  if (!written && !saveFailureReported) {
    saveFailureReported = true;
    problemsFound.push_back(Problem::message(
        wxString::Format(wxString::FromUTF8("%s に書き込めませんでした。"), filePath),
        wxString::FromUTF8("えらー")));
  }
  return written;
}

Problems MarksFile::takeProblems() {
  Problems taken;
  taken.swap(problemsFound);
  return taken;
}

wxXmlNode* MarksFile::boardElement(const BoardMark& board) {
  auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "board");
  addBoardAttributes(*node, board.board, "key");
  node->AddAttribute("name", board.boardName);
  return node;
}

wxXmlNode* MarksFile::threadElement(const ThreadMark& thread) {
  auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "thread");
  addBoardAttributes(*node, thread.thread.board(), "board");
  node->AddAttribute("boardName", thread.boardName);
  node->AddAttribute("key", thread.thread.threadKey());
  node->AddAttribute("title", thread.title);
  node->AddAttribute("time", wxString::Format("%lld", static_cast<long long>(thread.time)));
  return node;
}

bool MarksFile::readBoard(const wxXmlNode& node, BoardMark& board) {
  if (node.GetName() != "board") return false;
  const std::optional<BoardAddress> address = boardOf(node, "key");
  if (!address) return false;
  board.board = *address;
  board.boardName = attribute(node, "name");
  return true;
}

bool MarksFile::readThread(const wxXmlNode& node, ThreadMark& thread) {
  if (node.GetName() != "thread") return false;
  const std::optional<BoardAddress> board = boardOf(node, "board");
  const wxString threadKey = attribute(node, "key");
  if (!board || !LogFolder::isSafeThreadKey(threadKey)) return false;
  thread.thread = ThreadAddress(*board, threadKey);
  thread.boardName = attribute(node, "boardName");
  thread.title = attribute(node, "title");
  long long time = 0;
  thread.time = attribute(node, "time").ToLongLong(&time) ? time : 0;
  return true;
}

}  // namespace BBS::Marks
