#include "gui/main_window/KestruneFrame.h"

#include <wx/aboutdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/Settings.h"
#include "gui/shared/ProgramIcon.h"
#include "gui/settings/Setting.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/main_window/ksThreadListCtrl.h"
#include "gui/main_window/ksTreeItemData.h"

namespace {

// Drawn once when the program starts.
const long ID_PANEL1 = wxNewId();
const long ID_TREECTRL1 = wxNewId();
const long ID_PANEL5 = wxNewId();
const long ID_TREECTRL2 = wxNewId();
const long ID_PANEL6 = wxNewId();
const long ID_TREECTRL3 = wxNewId();
const long ID_PANEL7 = wxNewId();
const long ID_TREECTRL4 = wxNewId();
const long ID_PANEL8 = wxNewId();
const long ID_NOTEBOOK2 = wxNewId();
const long ID_PANEL2 = wxNewId();
const long ID_TREECTRL5 = wxNewId();
const long ID_PANEL3 = wxNewId();
const long ID_TREECTRL6 = wxNewId();
const long ID_PANEL4 = wxNewId();
const long ID_NOTEBOOK1 = wxNewId();
const long ID_PANEL9 = wxNewId();
const long ID_NOTEBOOK3 = wxNewId();
const long ID_MENUITEM_SHOW_THREAD_WINDOW = wxNewId();
const long ID_MENUITEM_IMPORT = wxNewId();
const long ID_MENUITEM_EXPORT = wxNewId();
const long ID_MENUITEM_QUIT = wxNewId();
const long ID_MENUITEM_REFRESH_BOARDS = wxNewId();
const long ID_MENUITEM_REFRESH_THREADS = wxNewId();
const long ID_MENUITEM_SETTINGS = wxNewId();
const long ID_MENUITEM_RELEASE_NOTES = wxNewId();
const long ID_MENUITEM_ABOUT = wxNewId();
const long ID_STATUSBAR1 = wxNewId();

wxString tr(const char* japanese) { return wxGetTranslation(wxString::FromUTF8(japanese)); }

const char* const placeholderTitle = "なんにもないよ";

wxPanel* addPage(wxNotebook* notebook, long id, const char* name, const char* title) {
  auto* page = new wxPanel(notebook, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name);
  notebook->AddPage(page, tr(title), false);
  return page;
}

wxTreeCtrl* addTree(wxWindow* page, long id, const char* name, const wxSize& size) {
  return new wxTreeCtrl(page, id, wxPoint(8, 8), size, wxTR_DEFAULT_STYLE, wxDefaultValidator,
                        name);
}

}  // namespace

wxBEGIN_EVENT_TABLE(KestruneFrame, wxFrame)
  EVT_MENU(ID_MENUITEM_SHOW_THREAD_WINDOW, KestruneFrame::OnShowThreadWindow)
  EVT_MENU(ID_MENUITEM_QUIT, KestruneFrame::OnQuit)
  EVT_MENU(ID_MENUITEM_REFRESH_BOARDS, KestruneFrame::OnRefreshBoardList)
  EVT_MENU(ID_MENUITEM_SETTINGS, KestruneFrame::OnSettings)
  EVT_MENU(ID_MENUITEM_RELEASE_NOTES, KestruneFrame::OnReleaseNotes)
  EVT_MENU(ID_MENUITEM_ABOUT, KestruneFrame::OnAbout)
  EVT_CLOSE(KestruneFrame::OnClose)
wxEND_EVENT_TABLE()

KestruneFrame::KestruneFrame(ksGuiMgr* manager, wxWindow* parent, wxWindowID)
    : manager(manager) {
  Create(parent, wxID_ANY, tr("板＆スレッドリスト - Kestrune"), wxDefaultPosition,
         wxDefaultSize, wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  SetIcons(programIcons());
  SetClientSize(wxSize(900, 673));
  buildControls();
  buildMenus();
  buildStatusBar();
  // The menu and status bars were taken from the client area; the layout is
  // made for the full one.
  SetClientSize(wxSize(900, 673));
  boardTree->Bind(wxEVT_TREE_SEL_CHANGED, &KestruneFrame::OnBoardSelected, this, ID_TREECTRL1);
  manager->onJobProgress = [this](const wxString& what) { showJobProgress(what); };
}

KestruneFrame::~KestruneFrame() {
  if (busy) wxEndBusyCursor();
  manager->onJobProgress = nullptr;
  if (manager->mainWindow == this) manager->mainWindow = nullptr;
}

void KestruneFrame::buildControls() {
  mainPanel = new wxPanel(this, ID_PANEL1, wxPoint(96, 320), wxSize(900, 664), wxTAB_TRAVERSAL,
                          "ID_PANEL1");
  channelNotebook = new wxNotebook(mainPanel, ID_NOTEBOOK1, wxPoint(8, 48), wxSize(256, 576), 0,
                                   "ID_NOTEBOOK1");
  wxPanel* channelPage = addPage(channelNotebook, ID_PANEL2, "ID_PANEL2", "チャンネル一覧");
  siteNotebook = new wxNotebook(channelPage, ID_NOTEBOOK2, wxPoint(8, 8), wxSize(232, 536), 0,
                                "ID_NOTEBOOK2");
  const wxSize siteTreeSize(208, 496);
  boardTree = addTree(addPage(siteNotebook, ID_PANEL5, "ID_PANEL5", "2ch"), ID_TREECTRL1,
                      "ID_TREECTRL1", siteTreeSize);
  addTree(addPage(siteNotebook, ID_PANEL6, "ID_PANEL6", "まちBBS"), ID_TREECTRL2, "ID_TREECTRL2",
          siteTreeSize);
  addTree(addPage(siteNotebook, ID_PANEL7, "ID_PANEL7", "外部板"), ID_TREECTRL3, "ID_TREECTRL3",
          siteTreeSize);
  addTree(addPage(siteNotebook, ID_PANEL8, "ID_PANEL8", "ユーザー定義"), ID_TREECTRL4,
          "ID_TREECTRL4", siteTreeSize);
  const wxSize channelTreeSize(232, 536);
  addTree(addPage(channelNotebook, ID_PANEL3, "ID_PANEL3", "お気に入り"), ID_TREECTRL5,
          "ID_TREECTRL5", channelTreeSize);
  addTree(addPage(channelNotebook, ID_PANEL4, "ID_PANEL4", "履歴"), ID_TREECTRL6, "ID_TREECTRL6",
          channelTreeSize);
  threadListNotebook = new wxNotebook(mainPanel, ID_NOTEBOOK3, wxPoint(272, 48),
                                      wxSize(616, 576), 0, "ID_NOTEBOOK3");
  placeholderPage = addPage(threadListNotebook, ID_PANEL9, "ID_PANEL9", placeholderTitle);

}

void KestruneFrame::buildStatusBar() {
  statusBar = new wxStatusBar(this, ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  const int widths[] = {-1};
  const int styles[] = {wxSB_NORMAL};
  statusBar->SetFieldsCount(1, widths);
  statusBar->SetStatusStyles(1, styles);
  SetStatusBar(statusBar);
}

void KestruneFrame::buildMenus() {
  auto* menuBar = new wxMenuBar();
  auto* fileMenu = new wxMenu();
  fileMenu->Append(ID_MENUITEM_SHOW_THREAD_WINDOW, tr("スレッドウィンドウを表示..."));
  fileMenu->AppendSeparator();
  fileMenu->Append(ID_MENUITEM_IMPORT, tr("データのインポート"))->Enable(false);
  fileMenu->Append(ID_MENUITEM_EXPORT, tr("データのエクスポート"))->Enable(false);
  fileMenu->AppendSeparator();
  fileMenu->Append(ID_MENUITEM_QUIT, tr("終了\tAlt-F4"), _("Quit the application"));
  menuBar->Append(fileMenu, tr("ファイル(&F)"));

  auto* boardMenu = new wxMenu();
  boardMenu->Append(ID_MENUITEM_REFRESH_BOARDS, tr("板一覧を取得＆更新"));
  menuBar->Append(boardMenu, tr("板(&B)"));

  auto* threadListMenu = new wxMenu();
  threadListMenu->Append(ID_MENUITEM_REFRESH_THREADS, tr("スレッド一覧を更新する"));
  menuBar->Append(threadListMenu, tr("スレッド一覧(&T)"));

  auto* settingsMenu = new wxMenu();
  settingsMenu->Append(ID_MENUITEM_SETTINGS, tr("設定を行う..."));
  menuBar->Append(settingsMenu, tr("設定(&S)"));

  auto* helpMenu = new wxMenu();
  helpMenu->Append(ID_MENUITEM_RELEASE_NOTES, tr("リリースノートを見る..."));
  helpMenu->Append(ID_MENUITEM_ABOUT, tr("About...\tF1"), _("Show info about this application"));
  menuBar->Append(helpMenu, tr("ヘルプ(&F)"));
  SetMenuBar(menuBar);
}

void ksGuiMgr::OpenMainWindow(wxWindow* parent, int id) {
  if (mainWindowShown) {
    if (mainWindow != nullptr) mainWindow->SetFocus();
    return;
  }
  mainWindow = new KestruneFrame(this, parent, id);
  // The stored list fills the tree before the window is first shown.
  if (wxFileName::FileExists("2ch.brd")) mainWindow->LoadBoardTree(true);
  mainWindowShown = mainWindow->Show();
}

void KestruneFrame::LoadBoardTree(bool localOnly) {
  auto categories = manager->GetBoardList(localOnly);
  // A list that came back empty while the tree shows one is a fetch that
  // failed without a stored copy to fall back on: the tree stays.
  if (categories.empty() && boardTree->GetRootItem().IsOk()) return;
  if (manager->jobRunning()) {
    // A handler of the tree itself (a selection by key or click) may be
    // waiting further down the stack and still hold one of its items: the
    // tree is rebuilt once it has returned.
    const wxWeakRef<KestruneFrame> self(this);
    manager->afterJobs([self, categories = std::move(categories)] {
      if (self) self->fillBoardTree(categories);
    });
    return;
  }
  fillBoardTree(categories);
}

void KestruneFrame::fillBoardTree(const std::vector<std::vector<ksGuiMgr::BoardEntry>>& categories) {
  // A refresh shows the list once; the ids of the old items stay valid.
  boardTree->DeleteAllItems();
  const wxTreeItemId root =
      boardTree->AddRoot(Settings::serviceDomain, -1, -1, new ksTreeItemData(0));
  for (const auto& category : categories) {
    if (category.empty()) continue;
    const wxTreeItemId categoryItem =
        boardTree->AppendItem(root, category.front().name, -1, -1, new ksTreeItemData(0));
    for (size_t i = 1; i < category.size(); ++i) {
      boardTree->AppendItem(categoryItem, category[i].name, -1, -1,
                            new ksTreeItemData(category[i].boardId));
    }
  }
}

void KestruneFrame::OnBoardSelected(wxTreeEvent&) {
  const wxTreeItemId selected = boardTree->GetSelection();
  if (!selected.IsOk()) return;  // the tree is being emptied
  const auto* data = static_cast<ksTreeItemData*>(boardTree->GetItemData(selected));
  if (data != nullptr && data->boardId != 0) ShowThreadList(data->boardId);
}

void KestruneFrame::ShowThreadList(std::uint32_t boardId) {
  // Named before the list is fetched: another board may be selected while
  // this one loads, and its tab must not take that board's name.
  const wxTreeItemId selected = boardTree->GetSelection();
  const wxString boardName = selected.IsOk() ? boardTree->GetItemText(selected) : wxString();
  auto entries = manager->GetThreadList(boardId, false);

  wxPanel* page = placeholderPage;
  if (threadListNotebook->GetPageText(0) != tr(placeholderTitle)) {
    page = new wxPanel(threadListNotebook, wxNewId(), wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL, "panel");
    threadListNotebook->AddPage(page, boardName, true);
  } else {
    threadListNotebook->SetPageText(0, boardName);
  }
  auto* list = new ksThreadListCtrl(page, wxNewId(), wxPoint(8, 8), wxSize(592, 536));
  list->setThreads(std::move(entries));
  Bind(wxEVT_LIST_ITEM_SELECTED, &KestruneFrame::OnThreadSelected, this, list->GetId());
}

void KestruneFrame::OnThreadSelected(wxListEvent& event) {
  const int page = threadListNotebook->GetSelection();
  const wxString boardName = page >= 0 ? threadListNotebook->GetPageText(page) : wxString();
  auto* list = dynamic_cast<ksThreadListCtrl*>(event.GetEventObject());
  if (list == nullptr) return;
  const long row = event.GetIndex();
  OpenThread(boardName, list->threadIdAt(row), list->GetItemText(row), false);
}

void KestruneFrame::OpenThread(const wxString& boardName, std::uint32_t threadId,
                               const wxString& title, bool localOnly) {
  manager->OpenThreadWindow(this, wxNewId());
  const ksGuiMgr::ThreadPage page = manager->GetThread(threadId, title, localOnly);
  if (manager->threadWindow != nullptr) {
    manager->threadWindow->showThread(boardName, page);
  }
}

void KestruneFrame::OnShowThreadWindow(wxCommandEvent&) {
  manager->OpenThreadWindow(this, wxNewId());
}

void KestruneFrame::OnReleaseNotes(wxCommandEvent&) { manager->OpenThreadWindow(this, wxNewId()); }

void KestruneFrame::OnQuit(wxCommandEvent&) { Close(false); }

void KestruneFrame::OnRefreshBoardList(wxCommandEvent&) { LoadBoardTree(false); }

void KestruneFrame::OnSettings(wxCommandEvent&) {
  settingsDialog = new Setting(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  settingsDialog->Show();
}

void KestruneFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Kestrune");
  info.SetVersion("1.00RC3");
  info.SetDescription(tr("Kestruneをダウソしてくれてありがとうです。。。\n"));
  info.SetCopyright("(C) 2026 The Kestrune developers");
  wxAboutBox(info, this);
}

void KestruneFrame::OnClose(wxCloseEvent&) {
  if (manager->putOffCloseWhileJobRuns(*this)) return;
  if (manager->threadWindow != nullptr) manager->threadWindow->Destroy();
  // Settings windows have no parent; left open they would keep the program
  // running without its main window.
  for (wxWindow* window : wxTopLevelWindows) {
    if (dynamic_cast<Setting*>(window) != nullptr) window->Destroy();
  }
  Destroy();
}

void KestruneFrame::showJobProgress(const wxString& what) {
  statusBar->SetStatusText(what);
  if (!what.empty() && !busy) wxBeginBusyCursor();
  if (what.empty() && busy) wxEndBusyCursor();
  busy = !what.empty();
}
