// The thread tab's HTML view: a long page shows its first screen before the
// rest, the view ends holding exactly the last page given, and nothing that
// a page names is loaded.
#include "gui/thread_view/page/ksHtmlView.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "gui/support/ThreadViewProbe.h"
#include "support/TempDir.h"

namespace {

using namespace ThreadViewProbe;

const std::string tail = "</body> \n</html> \n";

wxString longPage(const char* word, int messages) {
  std::vector<std::string> bodies;
  for (int i = 0; i < messages; ++i) bodies.push_back(std::string(word) + std::to_string(i));
  return threadPage(bodies);
}

// A view as large as a thread tab's, in a frame of its own.
struct ViewInFrame {
  explicit ViewInFrame(bool shown) : frame(new wxFrame(nullptr, wxID_ANY, "view")) {
    view = new ksHtmlView(frame, wxID_ANY, wxDefaultPosition, wxSize(864, 568),
                          wxHW_SCROLLBAR_AUTO, "htmlWindow");
    frame->SetClientSize(864, 568);
    if (shown) frame->Show();
    processEvents();
  }
  ~ViewInFrame() {
    frame->Destroy();
    processEvents();
  }
  wxFrame* frame;
  ksHtmlView* view;
};

TEST(ksHtmlView, LongPageShowsAFirstScreenOfWholeMessagesThenExactlyThePage) {
  ViewInFrame shown(true);
  const wxString page = longPage("message", 2000);
  shown.view->showPage(page);

  const std::string first = pageSource(*shown.view);
  ASSERT_GT(first.size(), tail.size());
  ASSERT_LT(first.size(), utf8(page).size() / 10);
  EXPECT_EQ(first.substr(first.size() - tail.size()), tail);
  const std::string messages = first.substr(0, first.size() - tail.size());
  EXPECT_EQ(utf8(page).rfind(messages, 0), 0u);
  EXPECT_EQ(utf8(page).compare(messages.size(), 9, "<a name=\""), 0);
  EXPECT_GE(shown.view->GetInternalRepresentation()->GetHeight(),
            shown.view->GetClientSize().y);

  processEvents();
  EXPECT_EQ(pageSource(*shown.view), utf8(page));
}

TEST(ksHtmlView, ALaterPageTakesThePlaceOfAPendingOne) {
  const wxString second[] = {longPage("later", 2000), threadPage({"short"})};
  for (const wxString& later : second) {
    ViewInFrame shown(true);
    shown.view->showPage(longPage("earlier", 2000));
    shown.view->showPage(later);
    processEvents();
    processEvents();
    EXPECT_EQ(pageSource(*shown.view), utf8(later));
  }
}

TEST(ksHtmlView, ViewDestroyedBeforeItsWholePageGoesQuietly) {
  ViewInFrame shown(true);
  shown.view->showPage(longPage("message", 2000));
  shown.view->Destroy();
  processEvents();
}

TEST(ksHtmlView, ViewOutOfSightTakesTheWholePageAtOnce) {
  ViewInFrame hidden(false);
  const wxString page = longPage("message", 2000);
  hidden.view->showPage(page);
  EXPECT_EQ(pageSource(*hidden.view), utf8(page));
}

// Reports every open of the files it watches, by this process or another.
class OpenWatch {
 public:
  OpenWatch() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() { close(fd); }
  bool watch(const std::string& path) { return inotify_add_watch(fd, path.c_str(), IN_OPEN) >= 0; }
  bool anyOpened() {
    char events[4096];
    bool opened = false;
    while (read(fd, events, sizeof events) > 0) opened = true;
    return opened;
  }

 private:
  int fd;
};

// Answers for "probe:" addresses and records that it was asked.
class ProbeHandler : public wxFileSystemHandler {
 public:
  bool CanOpen(const wxString& location) override {
    if (GetProtocol(location) != "probe") return false;
    asked.push_back(location);
    return true;
  }
  wxFSFile* OpenFile(wxFileSystem&, const wxString&) override { return nullptr; }
  std::vector<wxString> asked;
};

// The probe among the toolkit's handlers for as long as the object lives.
struct InstalledProbe {
  InstalledProbe() { wxFileSystem::AddHandler(&handler); }
  ~InstalledProbe() { wxFileSystem::RemoveHandler(&handler); }
  ProbeHandler handler;
};

TEST(ksHtmlView, LoadsNothingThatAPageNames) {
  TempDir dir;
  // A real picture, so that a view that loads it has every reason to.
  const std::string picture = dir.file("picture.png");
  wxImage(4, 4).SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG);
  OpenWatch opens;
  ASSERT_TRUE(opens.watch(picture));
  InstalledProbe installed;
  ProbeHandler* probe = &installed.handler;

  const wxString page = wxString::FromUTF8(
      "<html><body background=\"file://" + picture + "\">"
      "<b><font color=\"#006600\">a</font></b> <img src=\"file://" + picture + "\"> "
      "<img src=\"" + picture + "\"> <img src=\"probe:picture.png\"> "
      "<a href=\"file://" + picture + "\">link</a></body></html>");
  {
    // The same page in the toolkit's own view does load them.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "plain");
    (new wxHtmlWindow(frame, wxID_ANY))->SetPage(page);
    frame->Show();
    processEvents();
    EXPECT_TRUE(opens.anyOpened());
    EXPECT_FALSE(probe->asked.empty());
    frame->Destroy();
    processEvents();
  }
  probe->asked.clear();
  {
    ViewInFrame shown(true);
    shown.view->showPage(page);
    processEvents();
    ASSERT_FALSE(opens.anyOpened());
    ASSERT_TRUE(probe->asked.empty());
    ASSERT_EQ(pageSource(*shown.view), utf8(page));

    // A device that never ends: a view that opened it would not come back,
    // so it is tried only once the view has been seen to open nothing.
    const wxString endless =
        "<html><body><img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></body></html>";
    shown.view->showPage(endless);
    processEvents();
    EXPECT_EQ(pageSource(*shown.view), utf8(endless));
  }
}

// Keeps the toolkit's error and warning messages instead of showing them,
// for as long as it is the log target.
class RecordedLog : public wxLog {
 public:
  RecordedLog() : previous(wxLog::SetActiveTarget(this)) {}
  ~RecordedLog() override { wxLog::SetActiveTarget(previous); }
  std::vector<wxString> messages;

 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
    if (level <= wxLOG_Warning) messages.push_back(text);
  }

 private:
  wxLog* previous;
};

TEST(ksHtmlView, AClickedLinkIsOnlyReportedEvenWhenNobodyTakesIt) {
  RecordedLog log;
  ViewInFrame shown(true);
  const wxString page = threadPage({"<a href=\"file:///etc/passwd\">file</a>"});
  shown.view->showPage(page);
  processEvents();
  std::vector<wxString> reported;
  shown.view->Bind(wxEVT_HTML_LINK_CLICKED,
                   [&reported](wxHtmlLinkEvent& event) {
                     reported.push_back(event.GetLinkInfo().GetHref());
                     event.Skip();
                   });
  const wxPoint link = linkPoint(*shown.view, "file:///etc/passwd");
  ASSERT_NE(link, wxDefaultPosition);
  leftClick(*shown.view, link);
  EXPECT_EQ(reported, std::vector<wxString>{"file:///etc/passwd"});
  EXPECT_EQ(pageSource(*shown.view), utf8(page));
  EXPECT_EQ(shown.view->GetOpenedPage(), "");
  // A view that tried to load the target would have failed, and said so.
  EXPECT_EQ(log.messages, std::vector<wxString>{});
}

}  // namespace
