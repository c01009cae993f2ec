#include "bbs/BoardListMaker.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/xml/xml.h>

#include <string>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/UiRequests.h"
#include "bbs/FileReplacer.h"
#include "bbs/ShiftJisReader.h"

namespace BBS::ListMaker {

namespace {

bool allowedInXml(wxUniChar c) {
  const wxUniChar::value_type v = c.GetValue();
  return v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) ||
         (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF);
}

// An attribute value that reads back as it was written: "&", "<" and the
// double quote become references, a tab a character reference (a parser
// would turn a literal one into a space), and characters XML cannot hold at
// all become U+FFFD. For a board name this is the "&" to "&amp;" the file
// has always had, so a name holding "&amp;" in the page reads back so.
wxString attributeValue(const wxString& value) {
  wxString escaped;
  escaped.reserve(value.length() + 8);
  for (wxString::const_iterator it = value.begin(); it != value.end(); ++it) {
    const wxUniChar c = *it;
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else if (c == '\t') {
      escaped += "&#9;";
    } else if (!allowedInXml(c)) {
      escaped += wxUniChar(0xFFFD);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Finds the first match of pattern in line. The caller names the part of
// the line where that match lies if the plain search found its start; the
// whole line is searched only when the match is not there.
bool firstMatch(const wxRegEx& pattern, const wxString& line, size_t start, size_t length,
                wxString& match) {
  const wxString part = line.substr(start, length);
  if (pattern.Matches(part)) {
    match = pattern.GetMatch(part);
    return true;
  }
  if (start == 0 && length >= line.length()) return false;
  if (!pattern.Matches(line)) return false;
  match = pattern.GetMatch(line);
  return true;
}

size_t endOrNpos(size_t position, size_t length) {
  return position == wxString::npos ? length : position;
}

// "http://([^>]+)/": a match starts at an "http://" and ends at the last "/"
// before the next ">".
bool findAddress(const wxRegEx& pattern, const wxString& line, wxString& url) {
  const size_t start = line.find("http://");
  if (start == wxString::npos) return false;
  const size_t end = endOrNpos(line.find('>', start + 7), line.length());
  return firstMatch(pattern, line, start, end - start, url);
}

// ">([^>]+)</A>": a match ends with an "</A>" and starts at the last ">"
// before it.
bool findName(const wxRegEx& pattern, const wxString& line, wxString& name) {
  const size_t close = line.find("</A>");
  if (close == wxString::npos || close == 0) return false;
  const size_t open = line.rfind('>', close - 1);
  const size_t start = open == wxString::npos ? 0 : open;
  if (!firstMatch(pattern, line, start, close + 4 - start, name)) return false;
  name.Replace(">", "");
  name.Replace("</A", "");
  return true;
}

bool findCategory(const wxRegEx& pattern, const wxString& line, wxString& category) {
  if (!pattern.Matches(line)) return false;
  category = pattern.GetMatch(line);
  category.Replace("<B>", "");
  category.Replace("</B>", "");
  return true;
}

wxString attributeOrEmpty(const wxXmlAttribute*& attribute) {
  if (attribute == nullptr) return wxString();
  const wxString value = attribute->GetValue();
  attribute = attribute->GetNext();
  return value;
}

}  // namespace

void BoardListMaker::makeList(const wxString& path) {
  started = false;
  finished = false;
  const std::vector<wxString> lines = ShiftJisReader::readLines("BoardList.htm");
  const wxRegEx categoryPattern("<B>([^>]+)</B>", wxRE_EXTENDED);
  const wxRegEx addressPattern("http://([^>]+)/", wxRE_EXTENDED);
  const wxRegEx namePattern(">([^>]+)</A>", wxRE_EXTENDED);
  const wxString startMarker = "<A HREF=http://" + wxString(Settings::guideHost) +
                               wxString::FromUTF8("/guide/>2ch総合案内</A>");
  const wxString stopMarker = wxString::FromUTF8("【<B>チャット</B>】<A HREF=http://") +
                              wxString(Settings::chatHost) +
                              wxString::FromUTF8("/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>");

  wxString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BoardList>\n";
  bool firstCategory = true;
  unsigned boardId = 0;
  for (const wxString& line : lines) {
    if (line.find(startMarker) != wxString::npos) {
      started = true;
      continue;
    }
    if (line.find(stopMarker) != wxString::npos) {
      finished = true;
      break;
    }
    if (!started) continue;

    // A line that begins a category also carries its first board.
    if (line.find("<B>") != wxString::npos) {
      wxString category;
      if (findCategory(categoryPattern, line, category)) {
        if (!firstCategory) text += "    </category>\n";
        text += "    <category name=\"" + attributeValue(category) + "\">\n";
        firstCategory = false;
      } else {
        uiRequests().showMessage(line, wxString::FromUTF8("エラー1"));
      }
    }
    wxString url, name;
    const bool hasUrl = findAddress(addressPattern, line, url);
    if (!hasUrl) uiRequests().showMessage(line, wxString::FromUTF8("エラー2"));
    const bool hasName = findName(namePattern, line, name);
    if (!hasName) uiRequests().showMessage(line, wxString::FromUTF8("エラー3"));
    // A line that names no board writes none, and the ids stay consecutive.
    if (!hasUrl || !hasName) continue;
    text += "        <board Url=\"" + attributeValue(url) + "\" Name=\"" + attributeValue(name) +
            "\" Id=\"" + wxString::Format("%u", boardId) + "\"/>\n";
    ++boardId;
  }
  text += firstCategory ? "</BoardList>" : "    </category></BoardList>";

  const wxScopedCharBuffer utf8 = text.utf8_str();
  if (!FileReplacer::replace(path, std::string(utf8.data(), utf8.length()))) {
    uiRequests().showError("can't open / find / delete file.", "you have not report this log...",
                           "BoardListMaker", "makeList", "34");
  }
}

BoardList BoardListMaker::readList(const wxString& path) {
  if (!wxFileExists(path)) return boardList;
  wxXmlDocument document;
  {
    // The program reports a broken file in its own debug log; the toolkit's
    // log would pop up a window from a worker thread.
    wxLogNull quiet;
    if (!document.Load(path, "UTF-8")) {
      DebugLog::application().Write(
          wxString::FromUTF8("@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。"));
      return boardList;
    }
  }
  // Values are taken by position, whatever the attributes are called; an
  // element with fewer attributes gives empty values.
  for (const wxXmlNode* categoryNode = document.GetRoot()->GetChildren(); categoryNode != nullptr;
       categoryNode = categoryNode->GetNext()) {
    if (categoryNode->GetType() != wxXML_ELEMENT_NODE) continue;
    std::vector<BoardInfo> category;
    const wxXmlAttribute* categoryAttribute = categoryNode->GetAttributes();
    category.push_back({wxString(), attributeOrEmpty(categoryAttribute), wxString()});
    for (const wxXmlNode* boardNode = categoryNode->GetChildren(); boardNode != nullptr;
         boardNode = boardNode->GetNext()) {
      if (boardNode->GetType() != wxXML_ELEMENT_NODE) continue;
      const wxXmlAttribute* attribute = boardNode->GetAttributes();
      BoardInfo board;
      board.url = attributeOrEmpty(attribute);
      board.name = attributeOrEmpty(attribute);
      board.id = attributeOrEmpty(attribute);
      category.push_back(std::move(board));
    }
    boardList.push_back(std::move(category));
  }
  return boardList;
}

wxString BoardListMaker::findBoardName(const wxString& path, const wxString& boardKey) {
  for (const auto& category : readList(path)) {
    for (const BoardInfo& entry : category) {
      if (entry.url.find(boardKey) != wxString::npos) return entry.name;
    }
  }
  return wxString();
}

}  // namespace BBS::ListMaker
