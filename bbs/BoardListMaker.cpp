#include "bbs/BoardListMaker.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/xml/xml.h>

#include <string>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/UiRequests.h"
#include "bbs/ReplacementFile.h"
#include "bbs/ShiftJisReader.h"

namespace BBS::ListMaker {

namespace {

bool allowedInXml(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends an attribute value, in UTF-8, that reads back as it was written:
// "&", "<" and the double quote become references, a tab a character
// reference (a parser would turn a literal one into a space), and characters
// XML cannot hold at all become U+FFFD. For a board name this is the "&" to
// "&amp;" the file has always had, so a name holding "&amp;" in the page
// reads back so.
void appendAttribute(std::string& out, const wxString& value) {
  const wchar_t* const text = value.wc_str();
  for (size_t i = 0, n = value.length(); i < n; ++i) {
    const auto c = static_cast<unsigned long>(text[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\t') {
      out += "&#9;";
    } else {
      appendUtf8(out, allowedInXml(c) ? c : 0xFFFD);
    }
  }
}

// Runs pattern where a plain search has shown that it can match.
bool wholeMatch(const wxRegEx& pattern, const wxString& line, wxString& match) {
  if (!pattern.Matches(line)) return false;
  size_t start = 0, length = 0;
  pattern.GetMatch(&start, &length);
  match.assign(line, start, length);
  return true;
}

// "http://([^>]+)/" needs an "http://" on the line.
bool findAddress(const wxRegEx& pattern, const wxString& line, wxString& url) {
  return line.find(L"http://") != wxString::npos && wholeMatch(pattern, line, url);
}

// ">([^>]+)</A>" needs an "</A>" on the line.
bool findName(const wxRegEx& pattern, const wxString& line, wxString& name) {
  if (line.find(L"</A>") == wxString::npos || !wholeMatch(pattern, line, name)) return false;
  name.Replace(L">", wxEmptyString);
  name.Replace(L"</A", wxEmptyString);
  return true;
}

bool findCategory(const wxRegEx& pattern, const wxString& line, wxString& category) {
  if (!wholeMatch(pattern, line, category)) return false;
  category.Replace(L"<B>", wxEmptyString);
  category.Replace(L"</B>", wxEmptyString);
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

  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BoardList>\n";
  text.reserve(lines.size() * 128);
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
    if (line.find(L"<B>") != wxString::npos) {
      wxString category;
      if (findCategory(categoryPattern, line, category)) {
        if (!firstCategory) text += "    </category>\n";
        text += "    <category name=\"";
        appendAttribute(text, category);
        text += "\">\n";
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
    text += "        <board Url=\"";
    appendAttribute(text, url);
    text += "\" Name=\"";
    appendAttribute(text, name);
    text += "\" Id=\"";
    text += std::to_string(boardId);
    text += "\"/>\n";
    ++boardId;
  }
  text += firstCategory ? "</BoardList>" : "    </category></BoardList>";

  ReplacementFile replacement(path);
  if (!replacement.write(text.data(), text.size()) || !replacement.commit()) {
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
