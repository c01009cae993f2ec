#pragma once
// The bar under the thread tabs for finding text in the thread in front: an
// entry field, "n / m" for the match in front and the number of matches,
// buttons for the previous and next match and one that closes the bar. It
// only reports what the reader does; the window does the finding.

#include <wx/panel.h>

#include <functional>

class wxStaticText;
class wxTextCtrl;

class FindBar : public wxPanel {
 public:
  struct Actions {
    std::function<void(const wxString& text)> textChanged;
    std::function<void(int step)> step;  // +1 next, -1 previous
    std::function<void()> close;
  };

  FindBar(wxWindow* parent, Actions actions);

  // Puts the keyboard focus into the entry field with its text selected.
  void focusEntry();
  wxString text() const;
  // "n / m": match number of count; "0 / 0" when there is none. capped:
  // there were more matches than count, which are all that are marked,
  // and the bar says so.
  void showCount(std::size_t number, std::size_t count, bool capped = false);
  bool entryHasFocus() const;

  static const long ID_FINDTEXT;
  static const long ID_FINDCOUNT;

 private:
  Actions actions;
  wxTextCtrl* entry;
  wxStaticText* countText;
};
