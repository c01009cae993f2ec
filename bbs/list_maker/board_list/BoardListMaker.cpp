#include "bbs/list_maker/board_list/BoardListMaker.h"

#include <wx/filefn.h>

#include <string>
#include <string_view>

#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/UiRequests.h"
#include "bbs/list_maker/board_list/BbsMenuReader.h"
#include "bbs/list_maker/board_list/BoardListFileReader.h"
#include "bbs/list_maker/board_list/BoardListText.h"
#include "bbs/list_maker/ListPatterns.h"
#include "bbs/text/MarkupSearch.h"
#include "bbs/ReplacementFile.h"
#include "bbs/text/ShiftJisBlockReader.h"
#include "bbs/text/TextLines.h"
#include "bbs/list_maker/UnreadableLines.h"

namespace BBS::ListMaker {

namespace {

using namespace std::string_view_literals;

// Whether line holds marker, looked for by one of its characters that other
// lines seldom hold (at index anchor of the marker), which is much quicker
// than by its first, "<", which most tags begin with.
bool holds(std::wstring_view line, std::wstring_view marker, std::size_t anchor) {
  const std::wstring_view rare = marker.substr(anchor, 1);
  for (std::size_t at = findMarkup(line, rare, anchor); at != std::wstring_view::npos;
       at = findMarkup(line, rare, at + 1)) {
    if (holdsAt(line, at - anchor, marker)) return true;
  }
  return false;
}

// Removes every needle from text in one pass from the left, as the toolkit's
// Replace with an empty replacement does. The texts are a few characters
// long, so a plain scan beats calling a search for each needle.
void removeAll(std::wstring& text, std::wstring_view needle) {
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size();) {
    if (text[read] == needle[0] && holdsAt(text, read, needle)) {
      read += needle.size();
    } else {
      text[write++] = text[read++];
    }
  }
  text.resize(write);
}

}  // namespace

bool BoardListMaker::makeList(const wxString& path) {
  started = false;
  finished = false;
  const std::wstring startMarker = (L"<A HREF=http://" + wxString(Settings::guideHost) +
                                    wxString::FromUTF8("/guide/>2ch総合案内</A>"))
                                       .ToStdWstring();
  const std::wstring stopMarker =
      (wxString::FromUTF8("【<B>チャット</B>】<A HREF=http://") + wxString(Settings::chatHost) +
       wxString::FromUTF8("/ TARGET=_blank>２ｃｈ＠ＩＲＣ</A>"))
          .ToStdWstring();
  const std::size_t startAnchor = startMarker.find(L'\u7dcf');

  BoardListText text;
  UnreadableLines unreadable(wxString::Format("@BoardListMaker::makeList%d", __LINE__));
  unsigned boardId = 0;
  std::wstring part;  // a match losing its markup, reused line after line
  // A page is read in today's form until a marker line of the old form
  // shows it is of that form; what today's reader made of it is then
  // dropped.
  bool oldForm = false;
  BbsMenuReader todaysForm;
  std::wstring page;  // the block of the page being read
  const auto takeOldForm = [&] {
    if (oldForm) return;
    oldForm = true;
    text.reserveMore(page.size() * 2);
  };
  const auto takeLine = [&](std::wstring_view line) {
    if (finished) return;
    if (holds(line, startMarker, startAnchor)) {
      started = true;
      takeOldForm();
      return;
    }
    if (holds(line, stopMarker, 0)) {
      finished = true;
      takeOldForm();
      return;
    }
    if (!started) {
      if (!oldForm) todaysForm.takeLine(line);
      return;
    }

    // A line that begins a category also carries its first board. The "B"
    // of "<B>" is rarer than its "<".
    if (holds(line, L"<B>"sv, 1)) {
      if (const ListPatterns::Match category = ListPatterns::category(line)) {
        part.assign(*category);
        removeAll(part, L"<B>"sv);
        removeAll(part, L"</B>"sv);
        text.openCategory(part);
      } else {
        unreadable.failed(line, wxString::FromUTF8("エラー1"));
      }
    }
    const ListPatterns::Match url = ListPatterns::address(line);
    if (!url) unreadable.failed(line, wxString::FromUTF8("エラー2"));
    const ListPatterns::Match name = ListPatterns::name(line);
    if (!name) unreadable.failed(line, wxString::FromUTF8("エラー3"));
    // A line that names no board writes none, and the ids stay consecutive.
    if (!url || !name) return;
    part.assign(*name);
    removeAll(part, L">"sv);
    removeAll(part, L"</A"sv);
    text.addBoard(*url, part, boardId);
    ++boardId;
  };
  ShiftJisBlockReader reader("BoardList.htm");
  while (!finished && reader.nextText(page)) {
    if (oldForm) {
      text.reserveMore(page.size() * 2);
    } else {
      todaysForm.reserveMore(page.size() * 2);
    }
    forEachLine(page, [&](std::wstring_view line) {
      takeLine(line);
      unreadable.endLine();
    });
  }
  if (std::optional<Problem> notShown = unreadable.finish()) {
    problemsFound.push_back(std::move(*notShown));
  }
  if (!oldForm && todaysForm.skipped() > 0) {
    // Told once, however many there were.
    problemsFound.push_back(Problem::message(
        wxString::Format(wxString::FromUTF8("板一覧の %lu 件は板として保存できないため、"
                                            "載せませんでした。"),
                         static_cast<unsigned long>(todaysForm.skipped())),
        wxString::FromUTF8("板一覧")));
  }
  // A page that names no board (a maintenance page, an empty body) is no
  // board list: the stored one stays.
  const bool madeList = (oldForm ? boardId : todaysForm.boards()) > 0;
  if (!madeList && wxFileExists(path)) return false;
  const std::string& fileText = oldForm ? text.finish() : todaysForm.finish();

  ReplacementFile replacement(path);
  if (!replacement.write(fileText.data(), fileText.size()) || !replacement.commit()) {
    uiRequests().showError("can't open / find / delete file.", "you have not report this log...",
                           "BoardListMaker", "makeList", "34");
  }
  return madeList;
}

BoardList BoardListMaker::readList(const wxString& path) & {
  appendCategories(path);
  return boardList;
}

BoardList BoardListMaker::readList(const wxString& path) && {
  appendCategories(path);
  return std::move(boardList);
}

void BoardListMaker::appendCategories(const wxString& path) {
  if (!wxFileExists(path)) return;
  if (!appendBoardListFile(path, boardList)) {
    DebugLog::application().Write(
        wxString::FromUTF8("@BoardlistMaker::makeList113 : \"2ch.brd\"が不正です。。。"));
  }
}

wxString BoardListMaker::findBoardName(const wxString& path, const wxString& boardKey) {
  appendCategories(path);
  for (const auto& category : boardList) {
    for (const BoardInfo& entry : category) {
      if (entry.url.find(boardKey) != wxString::npos) return entry.name;
    }
  }
  return wxString();
}

}  // namespace BBS::ListMaker
