#pragma once
// Drives the main window the way a reader does, with the events the mouse and
// the keyboard send, against the sample service, and looks at what it shows:
// the board tree, the board tabs, their lists. For the GUI tests.

#include <gtest/gtest.h>
#include <wx/treebase.h>

#include <string>
#include <vector>

#include "gui/main_window/KestruneFrame.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/support/SampleServiceFixture.h"
#include "support/RecordingUiRequests.h"

class ksBoardPage;
class ksThreadListCtrl;
class wxListCtrl;
class wxNotebook;
class wxTreeCtrl;

namespace MainWindowDriver {

std::string utf8(const wxString& s);

// Lets the toolkit finish deferred work: pending events and calls, idle
// handlers and the deletion of destroyed windows.
void settle();

// The board list stored in "2ch.brd", as a refresh stores it.
void storeBoardList();

// A left click on a tree item's label, as the mouse sends it.
void clickItem(wxTreeCtrl& tree, const wxTreeItemId& item);
// A key pressed in a control, as the keyboard sends it.
void pressKey(wxWindow& window, int keyCode, int modifiers = 0);
// A click on a row of a thread list, as the mouse sends it.
void clickRow(ksThreadListCtrl& list, long row);
// The tree's item with this label, or an invalid one.
wxTreeItemId findItem(wxTreeCtrl& tree, const std::string& label);

}  // namespace MainWindowDriver

// The sample service, a GUI manager, and its main window opened by open().
class MainWindowTest : public SampleServiceFixture {
 protected:
  ~MainWindowTest() override;

  KestruneFrame& open();
  // Closes the main window and makes a new GUI manager, as a new run does.
  void restart();

  template <typename T>
  T& find(const char* name) {
    wxWindow* window = wxWindow::FindWindowByName(name, manager->mainWindow);
    EXPECT_NE(window, nullptr) << name;
    return dynamic_cast<T&>(*window);
  }
  wxTreeCtrl& tree();
  wxNotebook& threadLists();
  void choose(const char* menu, const char* item);

  // Opens a board by a click on its item (its category unfolded first) and
  // waits for its list.
  void openBoard(const std::string& label);
  std::vector<std::string> tabTitles();
  ksBoardPage& page(size_t index);
  ksThreadListCtrl& list(size_t index);
  // The row of the list showing the thread with key, or -1.
  long rowOfKey(ksThreadListCtrl& list, const std::string& key);
  std::string statusText();

  RecordingUiRequests ui;
  std::unique_ptr<ksGuiMgr> manager = std::make_unique<ksGuiMgr>();
};
