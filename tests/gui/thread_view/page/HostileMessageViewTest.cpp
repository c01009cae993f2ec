// Messages written to break a reader, translated and shown in a real view:
// the view lays each out without crashing or growing without bound, shows
// the tags as text, and cuts what is too long.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <chrono>
#include <string>

#include "bbs/coe/Translator.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/page/ksHtmlView.h"
#include "support/TempDir.h"

namespace {

using namespace ThreadViewProbe;

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(HostileMessageView, EachHostileBodyIsShownHarmlessly) {
  const struct {
    const char* what;
    std::string body;
    const char* shownText;  // found in the view's text
  } cases[] = {
      {"nested fonts", repeated("<font>", 10000) + "deep", "<font><font>"},
      {"unclosed coloured fonts", repeated("<font color=red>", 10000) + "deep", "省略しました"},
      {"nested tables", repeated("<table><tr><td>", 10000) + "deep", "<table><tr><td>"},
      {"a cell of every row and column", "<td colspan=99999 rowspan=99999>x</td>",
       "<td colspan=99999 rowspan=99999>x</td>"},
      {"a table as wide as can be", "<table><tr><td colspan=99999>x</td></tr></table>",
       "<table><tr><td colspan=99999>x</td></tr></table>"},
      {"a word of 4 MB", std::string(4 * 1024 * 1024, 'w'), "省略しました"},
      {"lines without end", repeated("l <br> ", 100000), "行を省略しました"},
  };
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "hostile");
  auto* view = new ksHtmlView(frame, wxID_ANY, wxDefaultPosition, wxSize(864, 568),
                              wxHW_SCROLLBAR_AUTO, "htmlWindow");
  frame->SetClientSize(864, 568);
  frame->Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingDirectory wd;
    writeFileBytes(wd.file("t.dat"), "n<>m<>d<>" + c.body + "<>title\n");
    wxString page;
    BBS::Coe::Translator().translate("t.dat", page);
    view->showPage(page);
    processEvents();
    ASSERT_NE(view->GetInternalRepresentation(), nullptr);
    EXPECT_NE(utf8(view->ToText()).find(c.shownText), std::string::npos);
  }
  frame->Destroy();
  processEvents();
}

}  // namespace
