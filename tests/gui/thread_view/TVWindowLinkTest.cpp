// Links in the thread view window: only absolute web addresses reach the
// browser, whether clicked or chosen from the context menu; the page stays
// as it is; the context menu copies what is under the pointer.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlwin.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "bbs/coe/Translator.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// The addresses as the translator links them ("ttp" gets its "h" back) and
// anchors of other kinds that a message can carry.
wxString linksPage() {
  wxString links;
  BBS::Coe::Translator::linkUrls(
      "http://example.com/a https://example.com/b ttp://i.example.com/c.jpg", links);
  // The first message is the translator's output; the second holds anchors written by hand, so
  // that the kinds to be refused are real links in the page and can be clicked.
  return threadPage({utf8(links),
                     "<a href=\"../test/read.cgi/news/1234567890/5\">&gt;&gt;5</a> "
                     "<a href=\"javascript:alert(1)\">script</a> "
                     "<a href=\"file:///etc/passwd\">file</a>"});
}

// One row for each of the six links of linksPage. href must equal the anchor's target exactly,
// since linkPoint finds the link by it. The relative address is refused although it has the form
// of a thread's address: only absolute http and https targets are opened.
const struct LinkCase {
  const char* href;
  bool opened;
} linkCases[] = {
    {"http://example.com/a", true},       {"https://example.com/b", true},
    {"http://i.example.com/c.jpg", true}, {"../test/read.cgi/news/1234567890/5", false},
    {"javascript:alert(1)", false},       {"file:///etc/passwd", false},
};

// Reads whichever selection the clipboard object is switched to at the moment. A failure comes
// back as words in brackets, so that a comparison fails with its reason in the message.
std::string clipboardText() {
  if (!wxTheClipboard->Open()) return "(clipboard not open)";
  wxTextDataObject data;
  const bool got = wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  return got ? utf8(data.GetText()) : "(no text)";
}

// The tests put "before" here first: if the copy under test does nothing, that text is still found
// and the comparison fails. The clipboard takes ownership of the data object given to SetData, so
// it is not deleted here.
void putOnClipboard(const char* text) {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
}

// Hands the event straight to the view's handlers, with no pointer involved, so it also works for
// targets that are not links in the page. Handlers run inside ProcessEvent; processEvents then
// lets through what they queued.
void sendLinkEvent(ksMessageView& view, const char* href) {
  wxHtmlLinkEvent event(view.GetId(), wxHtmlLinkInfo(wxString::FromUTF8(href)));
  event.SetEventObject(&view);
  view.GetEventHandler()->ProcessEvent(event);
  processEvents();
}

class TVWindowLinks : public testing::Test {
 protected:
  void SetUp() override {
    // A later view as well as the first: each is bound when it is made.
    window.showThread("news", threadPage({"first"}), "first thread");
    window.showThread("news", linksPage(), "links");
    processEvents();
    // Both threads went to the board "news" and replaced the placeholder, so the links page is tab
    // 1 of board 0.
    view = threadView(window, 0, 1);
    ASSERT_NE(view, nullptr);
    // Kept so that the tests can tell whether following a link changed the page.
    page = pageSource(*view);
  }

  std::string statusText() { return utf8(window.GetStatusBar()->GetStatusText()); }

  // Declared before shown, so it is in place before the window is built and, as members go in
  // reverse order, outlives it.
  RecordingUiRequests ui;
  ShownThreadView shown;
  TVWindow& window = *shown.window;
  ksMessageView* view = nullptr;
  std::string page;
};

TEST_F(TVWindowLinks, OnlyWebAddressesReachTheBrowserAndThePageStays) {
  // The first way tests the link handler alone; the second clicks where the link is drawn and so
  // passes through the view's own search for the link under the pointer.
  const std::function<void(const LinkCase&)> ways[] = {
      [this](const LinkCase& c) { sendLinkEvent(*view, c.href); },
      [this](const LinkCase& c) {
        const wxPoint point = linkPoint(*view, wxString::FromUTF8(c.href));
        ASSERT_NE(point, wxDefaultPosition) << "no link shown for " << c.href;
        leftClick(*view, point);
      },
  };
  for (const auto& way : ways) {
    for (const LinkCase& c : linkCases) {
      SCOPED_TRACE(c.href);
      ui.openedUrls.clear();
      way(c);
      // The whole list is compared, so an address opened twice fails as well as one not opened.
      EXPECT_EQ(ui.openedUrls,
                c.opened ? std::vector<std::string>{c.href} : std::vector<std::string>{});
      if (c.opened) {
        // The second way begins with an address that opens, right after the first way ended with a
        // refused one, so the empty text also shows that the refusal was taken away again.
        EXPECT_EQ(statusText(), "");
      } else {
        EXPECT_NE(statusText().find("開きません"), std::string::npos) << statusText();
        EXPECT_NE(statusText().find(c.href), std::string::npos) << statusText();
      }
      // The view loaded nothing: it still holds the page it was given.
      EXPECT_EQ(pageSource(*view), page);
    }
  }
}

// A refused link's target is a stranger's text: the status bar shows a short
// part of it with its control and direction characters masked.
TEST_F(TVWindowLinks, RefusedLongOrControlTargetIsShownShortAndMasked) {
  const std::string longTarget = "javascript:" + std::string(100000, 'x');
  sendLinkEvent(*view, longTarget.c_str());
  // Counted in UTF-8 bytes, in which each Japanese character of the message takes three, against a
  // target of more than 100000.
  EXPECT_LT(statusText().size(), 400u);
  EXPECT_NE(statusText().find("javascript:xxx"), std::string::npos);
  sendLinkEvent(*view, "file:///a\u202e\tb");
  const std::string masked = statusText();
  EXPECT_NE(masked.find("file:///a??b"), std::string::npos) << masked;
  EXPECT_TRUE(ui.openedUrls.empty());
}

TEST_F(TVWindowLinks, ContextMenuOverALinkCopiesOrOpensIt) {
  for (const LinkCase& c : linkCases) {
    SCOPED_TRACE(c.href);
    ui.openedUrls.clear();
    putOnClipboard("before");
    const wxPoint point = linkPoint(*view, wxString::FromUTF8(c.href));
    ThreadPageMenu& menu = window.prepareContextMenu(*view, point);
    EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_COPY_SELECTION));
    EXPECT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_COPY_URL));
    // Enabled even for targets that will be refused; the decision falls when the entry is chosen,
    // as the check of openedUrls below shows.
    EXPECT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_OPEN_IN_BROWSER));

    menu.SendEvent(ThreadPageMenu::ID_COPY_URL);
    // Copying has no such limit: any link's address is copied as it stands, the refused kinds
    // included.
    EXPECT_EQ(clipboardText(), c.href);
    menu.SendEvent(ThreadPageMenu::ID_OPEN_IN_BROWSER);
    EXPECT_EQ(ui.openedUrls,
              c.opened ? std::vector<std::string>{c.href} : std::vector<std::string>{});
    EXPECT_EQ(pageSource(*view), page);
  }
}

TEST_F(TVWindowLinks, RightClickOverALinkPopsUpTheMenuForThatLink) {
  const char* const href = "https://example.com/b";
  std::vector<std::pair<std::string, bool>> entries;
  // The popped-up menu holds ProcessEvent below until it closes, so its entries must be read, and
  // its keys sent, from inside this handler. Skip lets other handlers of the event run too.
  window.Bind(wxEVT_MENU_OPEN, [&entries](wxMenuEvent& event) {
    event.Skip();
    // Only the first menu opened is recorded; a later event would add its entries to the list and
    // send the keys again.
    if (event.GetMenu() == nullptr || !entries.empty()) return;
    for (const wxMenuItem* item : event.GetMenu()->GetMenuItems()) {
      entries.emplace_back(utf8(item->GetItemLabelText()),
                           !item->IsSeparator() && item->IsEnabled());
    }
    // The first entry that can be chosen, with the keyboard.
    wxTheApp->CallAfter([] {
      wxUIActionSimulator keys;
      keys.Char(WXK_DOWN);
      keys.Char(WXK_RETURN);
    });
  });
  putOnClipboard("before");
  window.Raise();
  processEvents();
  // A context menu event carries screen coordinates, so the link's point is converted; the window
  // has to convert it back to find the link.
  wxContextMenuEvent rightClick(wxEVT_CONTEXT_MENU, view->GetId(),
                                view->ClientToScreen(linkPoint(*view, href)));
  rightClick.SetEventObject(view);
  view->GetEventHandler()->ProcessEvent(rightClick);
  processEvents();
  EXPECT_EQ(entries,
            (std::vector<std::pair<std::string, bool>>{{"選択されたテキストをコピー", false},
                                                       {"このURLをコピー", true},
                                                       {"", false},
                                                       {"指定したブラウザで開く...", true},
                                                       {"", false},
                                                       {"お気に入りに追加", false},
                                                       {"", false},
                                                       {"このスレに書き込む", false},
                                                       {"このレスに返信", false}}));
  // Shows that the entry was really chosen for this link, not just listed as enabled.
  EXPECT_EQ(clipboardText(), href);
}

TEST_F(TVWindowLinks, ContextMenuCopiesTheSelectionWhenThereIsOne) {
  // Near the lower right corner, away from the links, which the disabled address entries below
  // confirm.
  const wxPoint besideLinks(view->GetClientSize().x - 5, view->GetClientSize().y - 5);

  ThreadPageMenu& menu = window.prepareContextMenu(*view, besideLinks);
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_COPY_SELECTION));
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_COPY_URL));
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_OPEN_IN_BROWSER));

  view->selectAll();
  const std::string selection = utf8(view->SelectionToText());
  // Guards the comparison at the end, which would mean little with an empty selection.
  ASSERT_NE(selection.find("http://example.com/a"), std::string::npos);
  putOnClipboard("before");
  // The result is dropped and menu is read again: preparing updates the window's one menu, so the
  // earlier reference shows the new state.
  window.prepareContextMenu(*view, besideLinks);
  EXPECT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_COPY_SELECTION));
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_COPY_URL));
  menu.SendEvent(ThreadPageMenu::ID_COPY_SELECTION);
  EXPECT_EQ(clipboardText(), selection);
  EXPECT_TRUE(ui.openedUrls.empty());
}

}  // namespace

namespace {

// The clipboard proper, not the X primary selection.
std::string clipboardProper() {
  // The switch belongs to the shared clipboard object and stays in force after the read, so a
  // following putOnClipboard writes to the clipboard proper as well.
  wxTheClipboard->UsePrimarySelection(false);
  return clipboardText();
}

// What selecting with the mouse leaves behind: the view selects and, as the
// button comes up, puts the selection into the X primary selection, which
// switches the clipboard over to it.
void selectAsTheMouseDoes(ksMessageView& view) {
  view.selectAll();
  // Still in force on return. A copy that does not switch back would write to the primary
  // selection, and clipboardProper would then find the old "before".
  wxTheClipboard->UsePrimarySelection(true);
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject(view.SelectionToText()));
    wxTheClipboard->Close();
  }
  processEvents();
}

class TVWindowCopy : public TVWindowLinks {
 protected:
  void TearDown() override {
    // The primary selection holds its text until it is cleared.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    // wxTheClipboard is shared by the whole process; left on the primary selection, it would make
    // the tests that follow read and write there.
    wxTheClipboard->UsePrimarySelection(false);
  }
};

TEST_F(TVWindowCopy, CopyingAfterAMouseSelectionFillsTheClipboardEveryTime) {
  window.SetPosition(wxPoint(0, 0));
  window.Raise();
  processEvents();
  // The same selection is copied by the menu entry and by Ctrl+C. The second way ignores the menu
  // and needs the focus on the view, as the key is sent to whatever window has it.
  const std::function<void(ThreadPageMenu&)> copies[] = {
      [](ThreadPageMenu& menu) { menu.SendEvent(ThreadPageMenu::ID_COPY_SELECTION); },
      [this](ThreadPageMenu&) {
        view->SetFocus();
        processEvents();
        wxUIActionSimulator keys;
        keys.Char('C', wxMOD_CONTROL);
        processEvents();
      },
  };
  for (const auto& copy : copies) {
    putOnClipboard("before");
    selectAsTheMouseDoes(*view);
    const std::string selection = utf8(view->SelectionToText());
    ASSERT_FALSE(selection.empty());
    // Prepared after the selection is made, since the copy entry is enabled only when there is
    // one.
    copy(window.prepareContextMenu(*view, wxPoint(view->GetClientSize().x - 5, 200)));
    EXPECT_EQ(clipboardProper(), selection);
  }

  // The link's address too, after a selection.
  putOnClipboard("before");
  selectAsTheMouseDoes(*view);
  ThreadPageMenu& menu =
      window.prepareContextMenu(*view, linkPoint(*view, "https://example.com/b"));
  // Everything is selected here too, yet this entry must copy the address under the pointer and
  // not the selection.
  menu.SendEvent(ThreadPageMenu::ID_COPY_URL);
  EXPECT_EQ(clipboardProper(), "https://example.com/b");
}

// Neither target holds a character that needs masking, so both must appear unchanged, the second
// without the words of a refusal because nothing was clicked.
TEST_F(TVWindowLinks, HoveringALinkShowsItsTargetMasked) {
  const char* const targets[] = {"http://example.com/a", "javascript:alert(1)"};
  for (const char* target : targets) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(linkPoint(*view, target));
    motion.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(statusText(), target);
  }
  // Moving off the link must clear the text; otherwise the last target would stay in the status
  // bar.
  wxMouseEvent away(wxEVT_MOTION);
  away.SetPosition(wxPoint(view->GetClientSize().x - 5, view->GetClientSize().y - 5));
  away.SetEventObject(view);
  view->GetEventHandler()->ProcessEvent(away);
  EXPECT_EQ(statusText(), "");
}

TEST_F(TVWindowLinks, ABrowserThatDoesNotStartIsToldInTheStatusBar) {
  // The recorder still notes the address but reports that no browser started, so the test can tell
  // a failed start from a request never made.
  ui.browserStarts = false;
  sendLinkEvent(*view, "http://example.com/a");
  EXPECT_EQ(ui.openedUrls, std::vector<std::string>{"http://example.com/a"});
  EXPECT_EQ(statusText(), "ブラウザを起動できませんでした: http://example.com/a");
}

}  // namespace
