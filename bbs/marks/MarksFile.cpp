#include "bbs/marks/MarksFile.h"

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/Settings.h"
#include "bbs/LogFolder.h"
#include "config/xml/XmlText.h"

namespace BBS::Marks {

namespace {

wxString attribute(const wxXmlNode& node, const char* name) {
  return node.GetAttribute(name, wxString());
}

const char* const schemeAttribute = "scheme";

// What goes into an attribute: what XML can hold, as long as a stored text
// may be.
void addAttribute(wxXmlNode& node, const char* name, const wxString& value) {
  node.AddAttribute(name, Config::xmlText(value, Settings::maxStoredTextCharacters));
}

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
  addAttribute(node, "host", board.host());
  addAttribute(node, keyAttribute, board.boardKey());
}

}  // namespace

MarksFile::MarksFile(wxString path, wxString rootElementName)
    : xml(path, rootElementName, wxS_IRUSR | wxS_IWUSR, Settings::maxMarksFileBytes),
      filePath(std::move(path)),
      rootName(std::move(rootElementName)) {}

void MarksFile::load(const std::function<void(const wxXmlNode&)>& take) {
  // Anything but a file under the name (a folder) is none of ours: it stays,
  // and saving over it fails and is told.
  if (!wxFileName::FileExists(filePath)) return;
  wxXmlDocument document;
  const Config::LoadResult result = xml.load(document);
  if (result.outcome != Config::LoadResult::Outcome::loaded) {
    const wxString text = xml.message(result);
    if (!text.empty()) problemsFound.push_back(Problem::message(text, wxString::FromUTF8("えらー")));
    return;
  }
  for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
       node = node->GetNext()) {
    if (node->GetType() == wxXML_ELEMENT_NODE) take(*node);
  }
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
  const bool written = xml.save(document);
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
  addAttribute(*node, "name", board.boardName);
  return node;
}

wxXmlNode* MarksFile::threadElement(const ThreadMark& thread) {
  auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "thread");
  addBoardAttributes(*node, thread.thread.board(), "board");
  addAttribute(*node, "boardName", thread.boardName);
  addAttribute(*node, "key", thread.thread.threadKey());
  addAttribute(*node, "title", thread.title);
  addAttribute(*node, "time", wxString::Format("%lld", static_cast<long long>(thread.time)));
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
  thread.time = attribute(node, "time").ToLongLong(&time)
                    ? std::clamp<long long>(time, 0, Settings::maxStoredSeconds)
                    : 0;
  return true;
}

}  // namespace BBS::Marks
