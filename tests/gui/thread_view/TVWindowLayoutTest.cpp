// The thread view window as it is built: its controls with their names,
// parents, styles and sizers, its bars and its context menu.
#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/KestruneApp.h"
#include "gui/support/EventPump.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace ThreadViewProbe;

// Compares a freshly built thread view window with tables of expected names, parents, identifiers,
// labels and sizes. Each test makes its own ShownThreadView, finds controls by name below that
// window, and reads their properties without clicking anything. The lookup starts at the given
// window because two windows with equally named controls can be open at once. The last test also
// resizes the window and waits for its layout to follow.
wxWindow* named(TVWindow& window, const char* name) {
  return wxWindow::FindWindowByName(name, &window);
}

// One child, stretched over the page within the given border.
void expectHeldByRule(wxWindow& page, wxWindow& child, int border) {
  // The cast gives null both for a page without a sizer and for one with another kind of sizer. A
  // failed ASSERT here leaves only this helper; the calling test goes on with its next check.
  auto* sizer = dynamic_cast<wxBoxSizer*>(page.GetSizer());
  ASSERT_NE(sizer, nullptr) << page.GetName();
  EXPECT_EQ(sizer->GetOrientation(), wxHORIZONTAL);
  ASSERT_EQ(sizer->GetItemCount(), 1u);
  // The index is typed because a plain 0 would also match the GetItem overloads that take a
  // pointer.
  const wxSizerItem* item = sizer->GetItem(size_t{0});
  EXPECT_EQ(item->GetWindow(), &child);
  EXPECT_EQ(item->GetProportion(), 1);
  EXPECT_EQ(item->GetFlag(), wxALL | wxEXPAND);
  EXPECT_EQ(item->GetBorder(), border);
}

TEST(TVWindowLayout, ControlsHaveTheirNamesParentsAndStyles) {
  ShownThreadView view;
  TVWindow& window = *view.window;
  EXPECT_EQ(window.GetName(), "wxID_ANY");
  EXPECT_EQ(utf8(window.GetTitle()), "スレッド - Kestrune");
  EXPECT_TRUE(window.HasFlag(wxDEFAULT_FRAME_STYLE));

  // The rows run from the outermost control inwards, then the bars. The lambdas capture nothing,
  // so they convert to plain function pointers, and their casts check the real class, which a name
  // or identifier cannot show.
  const struct {
    const char* name;
    const char* parent;  // null: the frame
    long id;
    long style;
    bool (*isKind)(wxWindow*);
  } controls[] = {
      {"ID_PANEL1", nullptr, TVWindow::ID_PANEL1, wxTAB_TRAVERSAL,
       [](wxWindow* w) { return dynamic_cast<wxPanel*>(w) != nullptr; }},
      {"ID_NOTEBOOK1", "ID_PANEL1", TVWindow::ID_NOTEBOOK1, wxNB_FIXEDWIDTH,
       [](wxWindow* w) { return dynamic_cast<wxNotebook*>(w) != nullptr; }},
      {"ID_PANEL2", "ID_NOTEBOOK1", TVWindow::ID_PANEL2, wxTAB_TRAVERSAL,
       [](wxWindow* w) { return dynamic_cast<wxPanel*>(w) != nullptr; }},
      {"ID_NOTEBOOK2", "ID_PANEL2", TVWindow::ID_NOTEBOOK2, wxNB_FIXEDWIDTH,
       [](wxWindow* w) { return dynamic_cast<wxNotebook*>(w) != nullptr; }},
      {"ID_PANEL3", "ID_NOTEBOOK2", TVWindow::ID_PANEL3, wxTAB_TRAVERSAL,
       [](wxWindow* w) { return dynamic_cast<wxPanel*>(w) != nullptr; }},
      {"ID_HTMLWINDOW1", "ID_PANEL3", TVWindow::ID_HTMLWINDOW1, wxVSCROLL,
       [](wxWindow* w) { return dynamic_cast<ksMessageView*>(w) != nullptr; }},
      {"ID_STATUSBAR1", nullptr, TVWindow::ID_STATUSBAR1, wxST_SIZEGRIP,
       [](wxWindow* w) { return dynamic_cast<wxStatusBar*>(w) != nullptr; }},
      {"ID_TOOLBAR1", nullptr, TVWindow::ID_TOOLBAR1, wxTB_HORIZONTAL,
       [](wxWindow* w) { return dynamic_cast<wxToolBar*>(w) != nullptr; }},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    wxWindow* control = named(window, c.name);
    // Must stop here when the control is missing, since the following lines dereference it.
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(c.isKind(control));
    EXPECT_EQ(control->GetParent(), c.parent ? named(window, c.parent) : &window);
    EXPECT_EQ(control->GetId(), c.id);
    EXPECT_TRUE(control->HasFlag(c.style));
  }

  // The tab area fills the window above the find bar, which is out of sight
  // until it is asked for.
  auto* frameSizer = dynamic_cast<wxBoxSizer*>(window.GetSizer());
  // The cast also fails if the frame has no sizer, and the item lookups below need the exact count
  // of two.
  ASSERT_NE(frameSizer, nullptr);
  EXPECT_EQ(frameSizer->GetOrientation(), wxVERTICAL);
  ASSERT_EQ(frameSizer->GetItemCount(), 2u);
  const wxSizerItem* tabArea = frameSizer->GetItem(size_t{0});
  EXPECT_EQ(tabArea->GetWindow(), named(window, "ID_PANEL1"));
  EXPECT_EQ(tabArea->GetProportion(), 1);
  EXPECT_EQ(tabArea->GetFlag(), wxALL | wxEXPAND);
  EXPECT_EQ(tabArea->GetBorder(), 0);
  // Proportion 0 gives the bar no more than its own height, and a sizer leaves no room for a
  // hidden item. That is why the tab area can have the whole client area in the size check further
  // down.
  const wxSizerItem* findBar = frameSizer->GetItem(size_t{1});
  ASSERT_NE(findBar->GetWindow(), nullptr);
  EXPECT_EQ(findBar->GetProportion(), 0);
  EXPECT_FALSE(findBar->GetWindow()->IsShown());
  // Searched from the bar itself, which proves that the text field lies inside it and not merely
  // somewhere in the window.
  EXPECT_NE(wxWindow::FindWindowByName("ID_FINDTEXT", findBar->GetWindow()), nullptr);
  expectHeldByRule(*named(window, "ID_PANEL1"), *named(window, "ID_NOTEBOOK1"), 5);
  expectHeldByRule(*named(window, "ID_PANEL2"), *named(window, "ID_NOTEBOOK2"), 5);
  expectHeldByRule(*named(window, "ID_PANEL3"), *named(window, "ID_HTMLWINDOW1"), 5);
  // The tab area fills the window, the board notebook the tab area.
  EXPECT_EQ(named(window, "ID_PANEL1")->GetSize(), window.GetClientSize());
  EXPECT_EQ(window.GetClientSize(), wxSize(910, 674));
  // The border of 5 counts on both sides, so each direction loses 10: a tab area of 910×674 leaves
  // 900×664 for the notebook.
  EXPECT_EQ(named(window, "ID_NOTEBOOK1")->GetSize(),
            named(window, "ID_PANEL1")->GetSize() - wxSize(10, 10));
  // The frame must know these bars as its own; a child with the right name but not set on the
  // frame would pass the table above and fail here.
  EXPECT_EQ(window.GetStatusBar(), named(window, "ID_STATUSBAR1"));
  EXPECT_EQ(window.GetToolBar(), named(window, "ID_TOOLBAR1"));
}

TEST(TVWindowLayout, StartsWithThePlaceholderTabsAndAnEmptyView) {
  ShownThreadView view;
  // One board tab holding one thread tab, both under the same placeholder title.
  EXPECT_EQ(tabTitles(*view.window), (TabTitles{{"なんにもないよ", {"なんにもないよ"}}}));
  // The view reached by tab position must be the very one that carries the name, not a second
  // view.
  EXPECT_EQ(threadView(*view.window, 0, 0),
            wxWindow::FindWindowByName("ID_HTMLWINDOW1", view.window));
  EXPECT_EQ(threadView(*view.window, 0, 0)->ToText(), "");
}

TEST(TVWindowLayout, BarsHoldTheirFieldAndTools) {
  ShownThreadView view;
  wxStatusBar* status = view.window->GetStatusBar();
  ASSERT_EQ(status->GetFieldsCount(), 1);
  // A negative width is a share of the free room, not a number of pixels; as the only field, this
  // one takes all of it.
  EXPECT_EQ(status->GetStatusWidth(0), -10);
  EXPECT_EQ(status->GetStatusStyle(0), wxSB_NORMAL);

  wxToolBar* tools = view.window->GetToolBar();
  ASSERT_EQ(tools->GetToolsCount(), 4u);
  // Rows stand in toolbar order, because the tools are fetched by position below. The expected
  // bitmap sizes are asked of the same art provider and application icons, so they hold whatever
  // size the platform's art has.
  const struct {
    long id;
    const char* label;
    const char* shortHelp;
    wxSize bitmapSize;
  } rows[] = {
      {TVWindow::ID_CLOSE_BOARD_TOOL, "閉じる", "板を閉じる",
       wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_TOOLBAR).GetSize()},
      {TVWindow::ID_TAB_STYLE_TOOL, "タブスタイル", "タブのスタイルを変更します...",
       ksGetApp().tabIcon.GetSize()},
      {TVWindow::ID_RELOAD_TOOL, "再読み込み", "スレッドを再読み込みします (F5)",
       ksGetApp().renewalIcon.GetSize()},
      {TVWindow::ID_WRITE_TOOL, "書き込み", "このスレに書き込みます",
       ksGetApp().writeIcon.GetSize()},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].label);
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    EXPECT_EQ(tool->GetId(), rows[i].id);
    EXPECT_EQ(utf8(tool->GetLabel()), rows[i].label);
    EXPECT_EQ(utf8(tool->GetShortHelp()), rows[i].shortHelp);
    EXPECT_EQ(tool->GetLongHelp(), "");
    EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(tool->GetNormalBitmap().GetSize(), rows[i].bitmapSize);
    EXPECT_FALSE(tool->GetDisabledBitmap().IsOk());
  }
}

TEST(TVWindowLayout, DraggableNotebookMadeAtConstructionIsOutOfSight) {
  ShownThreadView view;
  std::vector<wxAuiNotebook*> draggable;
  // Looks at direct children of the frame only. The plain notebooks sit deeper, and wxNotebook is
  // no wxAuiNotebook, so neither can be counted by mistake.
  for (wxWindow* child : view.window->GetChildren()) {
    if (auto* notebook = dynamic_cast<wxAuiNotebook*>(child)) draggable.push_back(notebook);
  }
  ASSERT_EQ(draggable.size(), 1u);
  EXPECT_FALSE(draggable[0]->IsShown());
  EXPECT_EQ(draggable[0]->GetPageCount(), 0u);
  EXPECT_TRUE(draggable[0]->HasFlag(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON));
  EXPECT_EQ(draggable[0]->GetSize(), wxSize(430, 200));
}

TEST(TVWindowLayout, ContextMenuHasItsEntriesDisabledOverAnEmptyPage) {
  ShownThreadView view;
  ThreadPageMenu& menu =
      view.window->prepareContextMenu(*threadView(*view.window, 0, 0), wxPoint(10, 10));
  // In menu order; the empty labels at positions 2, 4 and 6 are the separators.
  const char* const labels[] = {"選択されたテキストをコピー",
                                "このURLをコピー",
                                "",
                                "指定したブラウザで開く...",
                                "",
                                "お気に入りに追加",
                                "",
                                "このスレに書き込む",
                                "このレスに返信"};
  // Checked first, since the loop looks up an item at each position and dereferences it.
  ASSERT_EQ(menu.GetMenuItemCount(), std::size(labels));
  for (size_t i = 0; i < std::size(labels); ++i) {
    const wxMenuItem* item = menu.FindItemByPosition(i);
    // GetItemLabelText leaves out mnemonics and accelerators, so the table holds the bare words.
    EXPECT_EQ(utf8(item->GetItemLabelText()), labels[i]);
    EXPECT_EQ(item->IsSeparator(), i == 2 || i == 4 || i == 6);
    if (!item->IsSeparator()) {
      EXPECT_FALSE(item->IsEnabled()) << labels[i];
      EXPECT_EQ(item->GetHelp(), "");
    }
  }
}

// Two windows are alive together here. If construction drew new identifiers for each window, the
// second one's controls would differ from the first's, and handlers or tests that use the TVWindow
// constants would match only one of them.
TEST(TVWindowLayout, IdentifiersAreDrawnOnce) {
  ShownThreadView first;
  ShownThreadView second;
  for (const char* name : {"ID_PANEL1", "ID_NOTEBOOK1", "ID_HTMLWINDOW1", "ID_TOOLBAR1"}) {
    EXPECT_EQ(wxWindow::FindWindowByName(name, first.window)->GetId(),
              wxWindow::FindWindowByName(name, second.window)->GetId())
        << name;
  }
}

}  // namespace

namespace {

// The window fits a 1366×768 screen: it may be made as small as 640×480,
// and the page in front follows its size either way.
TEST(TVWindowLayout, FitsASmallScreenAndThePageFollowsTheWindow) {
  ShownThreadView shown;
  TVWindow& window = *shown.window;
  for (const char* board : {"news", "game"}) {
    window.showThread(board, threadPage({"a long thread"}), "thread");
  }
  processEvents();
  const wxSize smallest = window.GetMinSize();
  EXPECT_LE(smallest.x, 640);
  EXPECT_LE(smallest.y, 480);
  // Small, large, then small again: the page has to shrink after growing as well as grow. The
  // largest still fits the 1366×768 screen.
  for (const wxSize size : {wxSize(640, 480), wxSize(1300, 740), wxSize(700, 500)}) {
    SCOPED_TRACE(size.x);
    window.SetSize(size);
    // The page takes the room the window gives, less its frame and bars,
    // once the display has given the window its size.
    auto fits = [&window, size] {
      // The bounds leave room for borders, tabs and bars. At 640×480 the page must be wider than
      // 580 and narrower than 640, and higher than 220 and lower than 480. The window's own size
      // is compared first, so a layout left from the previous size does not count.
      const wxSize view = window.currentView()->GetSize();
      return window.GetSize() == size && view.x > size.x - 60 && view.x < size.x &&
             view.y > size.y - 260 && view.y < size.y;
    };
    // Events are pumped until the condition holds, because a new size may reach the window only
    // some time after SetSize returns.
    EXPECT_TRUE(pumpUntil(fits)) << window.currentView()->GetSize().x << "x"
                                 << window.currentView()->GetSize().y;
  }
}

}  // namespace
