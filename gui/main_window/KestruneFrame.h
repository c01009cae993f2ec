#pragma once
// The main window: the service's boards as a tree on the left, one tab per
// selected board with its thread list on the right. Selecting a board fetches
// its thread list, selecting a thread fetches the thread and hands it to the
// thread view window. All board work goes through the GUI manager.

#include <wx/frame.h>
#include <wx/treebase.h>

#include <cstdint>
#include <vector>

#include "gui/manager/ksGuiMgr.h"

class Setting;
class wxListEvent;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxNotebook;
class wxPanel;
class wxStatusBar;
class wxTreeCtrl;

class KestruneFrame : public wxFrame {
 public:
  KestruneFrame(ksGuiMgr* manager, wxWindow* parent, wxWindowID id = wxID_ANY);
  ~KestruneFrame() override;

  // Fills the board tree from the GUI manager's board list (the stored one
  // when localOnly).
  void LoadBoardTree(bool localOnly);
  // Downloads one board's thread list and shows it in a tab.
  void ShowThreadList(std::uint32_t boardId);
  // Fetches one thread and shows it in the thread view window.
  void OpenThread(const wxString& boardName, std::uint32_t threadId, const wxString& title,
                  bool localOnly);

 private:
  void buildControls();
  void buildMenus();
  void buildStatusBar();
  void fillBoardTree(const std::vector<std::vector<ksGuiMgr::BoardEntry>>& categories);

  void OnBoardSelected(wxTreeEvent& event);
  void OnThreadSelected(wxListEvent& event);
  void OnShowThreadWindow(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnRefreshBoardList(wxCommandEvent& event);
  void OnSettings(wxCommandEvent& event);
  void OnReleaseNotes(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // The status text and busy pointer of a running job ("" when none runs).
  void showJobProgress(const wxString& what);

  ksGuiMgr* manager;
  Setting* settingsDialog = nullptr;

  wxPanel* mainPanel = nullptr;
  wxNotebook* channelNotebook = nullptr;
  wxNotebook* siteNotebook = nullptr;
  wxTreeCtrl* boardTree = nullptr;
  wxNotebook* threadListNotebook = nullptr;
  wxPanel* placeholderPage = nullptr;
  wxStatusBar* statusBar = nullptr;
  // Whether this window holds the busy pointer for a running job.
  bool busy = false;

  wxDECLARE_EVENT_TABLE();
};
