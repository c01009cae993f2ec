#pragma once
// One board's tab in the main window: an entry field that narrows the list
// as the reader types, over the board's thread list. The page knows which
// board it shows by the board's address, so that a board chosen again, under
// whichever id, finds its tab.

#include <wx/panel.h>

#include <cstdint>

class ksThreadListCtrl;
class wxTextCtrl;

class ksBoardPage : public wxPanel {
 public:
  ksBoardPage(wxWindow* parent, std::uint32_t boardId, const wxString& host,
              const wxString& boardKey, const wxString& boardName);

  bool showsBoard(const wxString& otherHost, const wxString& otherKey) const {
    return host == otherHost && boardKey == otherKey;
  }
  // The board id it was last filled for.
  std::uint32_t boardId() const { return board; }
  void setBoardId(std::uint32_t id) { board = id; }
  const wxString& boardHost() const { return host; }
  const wxString& boardKeyName() const { return boardKey; }
  const wxString& boardName() const { return name; }

  ksThreadListCtrl& list() const { return *threadList; }
  wxTextCtrl& filter() const { return *filterField; }

 private:
  std::uint32_t board;
  wxString host;
  wxString boardKey;
  wxString name;
  wxTextCtrl* filterField;
  ksThreadListCtrl* threadList;
};
