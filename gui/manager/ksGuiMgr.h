#pragma once
// The GUI manager stands between the windows and the board manager. It runs
// every board request on a worker thread of its own while the GUI thread
// keeps dispatching events, and holds the owner of the windows, the marks,
// the boards' names and moves. Boards and threads are named by their
// addresses, which the windows keep in their trees, lists and tabs. Every
// operation is called on the GUI thread.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bbs/BbsMgrSettings.h"
#include "bbs/LogFolder.h"
#include "bbs/RequestInfo.h"
#include "bbs/address/BoardAddress.h"
#include "bbs/address/BoardNames.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/coe/PageBlocks.h"
#include "bbs/post/PostFlow.h"
#include "bbs/tcp_ip/PostResult.h"
#include "bbs/thread_list/ThreadRow.h"
#include "bbs/thread_state/ThreadDetails.h"
#include "config/Preferences.h"
#include "gui/manager/ksBoardEntries.h"
#include "gui/manager/ksBoardMoves.h"
#include "gui/manager/ksJobRunner.h"
#include "gui/manager/ksJobSettings.h"
#include "gui/manager/ksMarkFiles.h"

namespace Config {
struct Session;
class SettingsInEffect;
}  // namespace Config
namespace BBS {
class BbsMgr;
}
class wxWindow;
class ksJobWait;
class ksWindowOwner;
class KestruneFrame;
class TVWindow;

class ksGuiMgr {
 public:
  using BoardEntry = ksBoardEntry;
  // A thread of a board's list, named by its address.
  using ThreadEntry = BBS::ThreadRow;
  struct ThreadPage {
    wxString title;
    wxString page;
    // The thread asked for, with the key its title found when it had none.
    BBS::ThreadAddress thread;
    BBS::ThreadDetails details;
    // A long page taken apart for the thread view on the worker that made
    // it (see BBS::Coe::splitPage); null for a page short enough to take
    // apart on the GUI thread. The view that shows the page takes them.
    std::shared_ptr<std::vector<BBS::Coe::PageBlock>> blocks;
  };

  // What became of a message posted to a thread.
  using PostReport = BBS::Post::PostReport;

  template <typename T>
  class ksThread;
  class GetBoardListFromBbs;
  class GetThreadListFromBbs;
  class GetThreadFromBbs;
  class PostToBbs;

  ksGuiMgr();
  virtual ~ksGuiMgr();
  ksGuiMgr(const ksGuiMgr&) = delete;
  ksGuiMgr& operator=(const ksGuiMgr&) = delete;

  // The board list in the board manager's order (see
  // ksBoardEntries::fromBoardList); a board it names on another server than
  // the list before is followed there.
  std::vector<std::vector<BoardEntry>> GetBoardList(bool localOnly);
  // The threads of one board in the order of its thread list.
  std::vector<ThreadEntry> GetThreadList(const BBS::BoardAddress& board, bool localOnly);
  // One thread's title and page. A thread without a key is the first of
  // its board's stored thread list that names title.
  ThreadPage GetThread(const BBS::ThreadAddress& thread, const wxString& title,
                       bool localOnly = false);

  // Posts a message to thread, each form on a worker (see
  // BBS::Post::postWithConfirmation); the service's request to confirm is
  // put to the reader through the UI seam.
  PostReport PostMessage(const BBS::ThreadAddress& thread, const wxString& name,
                         const wxString& mail, const wxString& message);

  // The names the boards met so far go by, and the board list's board of
  // each key.
  BBS::BoardNames& boardNames() { return names; }
  // The reader's own boards in effect (see ksBoardEntries::fromUserBoards).
  std::vector<std::vector<BoardEntry>> userBoardList();

  // The settings in effect, as the settings window shows them.
  static Config::Preferences settingsInEffect();
  // Puts preferences in effect (see ksSettingsChange::apply); false when
  // they were refused and nothing changed.
  bool applySettings(const Config::Preferences& preferences);

  // The settings this run keeps its session in: the program's own in the
  // program. None (null) for a manager made without them: it remembers and
  // reopens nothing.
  Config::SettingsInEffect* sessionSettings = nullptr;
  // At quit, before the windows go: records both windows' places and,
  // with tab memory on, their tabs, and writes the store.
  void RememberSession();

  BBS::Marks::History& history() { return marks.history(); }
  BBS::Marks::Favourites& favourites() { return marks.favourites(); }

  // The board at from lives at to now: its name, its marks, the tabs of
  // both windows, the writing windows of its threads and the remembered
  // session follow it.
  void rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to);
  BBS::BoardAddress currentAddress(const BBS::BoardAddress& board) const {
    return moves.currentAddress(board);
  }
  // Called on the GUI thread when a board was found moved, with the notice
  // the main window shows (ksBoardMoves::notice).
  std::function<void(const wxString& notice)> onBoardMoved;

  // The owner of the windows: it opens them and tells them what happened.
  ksWindowOwner& windows() { return *owner; }
  // Open the window once and show it; later calls give it the focus.
  void OpenMainWindow(wxWindow* parent, int id);
  void OpenThreadWindow(wxWindow* parent, int id);
  // The writing window of thread, one per thread: made and shown on the
  // first call, brought to the front later. quote, when not empty, is added
  // to the end of its message.
  void OpenWritingWindow(wxWindow* parent, const BBS::ThreadAddress& thread,
                         const wxString& threadTitle, const wxString& quote = wxString());

  // True while a board request is being waited for. A window must not be
  // destroyed then: its handler is still on the stack below the wait.
  bool jobRunning() const { return jobRunner.running(); }
  // Stops every fetch that runs: each ends at once as a failed download,
  // without the communication-error box, and the waits below it return.
  void stopJobs() { jobRunner.stopAll(); }
  // Runs task on the GUI thread once no request is being waited for (at
  // once, after the current event, when none is).
  void afterJobs(std::function<void()> task) { jobRunner.afterJobs(std::move(task)); }
  // Called on the GUI thread when a request starts and ends, with what it
  // fetches ("" at the end); the main window shows it while it waits.
  std::function<void(const wxString& what)> onJobProgress;
  // Called on the GUI thread when the last job has ended after stopJobs.
  std::function<void()> onJobsStopped;

  // Makes the board manager of each job from
  // ksJobSettings::boardManagerSettings() (the service's, unless a test
  // installs another, or changes what it is given: a shorter time-out, an
  // authority of its own to trust).
  std::function<std::unique_ptr<BBS::BbsMgr>(BBS::BbsMgrSettings)> makeBoardManager;

  // What the settings in effect and the log folder give (see ksJobSettings),
  // and how the board list's URLs are read (see ksBoardEntries).
  static BBS::BbsMgrSettings boardManagerSettings() {
    return ksJobSettings::boardManagerSettings();
  }
  static BBS::LogFolder logFolder() { return ksJobSettings::logFolder(); }
  static bool hasStoredThread(const BBS::ThreadAddress& thread) {
    return ksJobSettings::hasStoredThread(thread);
  }
  static wxString boardKeyFromPath(const wxString& path) {
    return ksBoardEntries::boardKeyFromPath(path);
  }

 private:
  // Made before the registry below, which refers into it.
  std::unique_ptr<ksWindowOwner> owner;

 public:
  // The owner's registry of the two windows, as start-up and tests reach it.
  KestruneFrame*& mainWindow;
  TVWindow*& threadWindow;
  bool& mainWindowShown;
  bool& threadWindowShown;

 private:
  // The board manager of a job, made by makeBoardManager.
  std::unique_ptr<BBS::BbsMgr> newBoardManager();
  // One post of form to the thread of request, on a worker.
  BBS::Post::AnsweredPost runPost(const BBS::RequestInfo& request, const std::string& form);
  // The key of the first line of the board's stored thread list that names
  // title; empty when there is none.
  static wxString findThreadKeyByTitle(const wxString& boardKey, const wxString& title);

  BBS::BoardNames names;
  // Everything that names a moved board follows it, and the reader is told.
  ksBoardMoves moves;
  ksJobRunner jobRunner;
  ksMarkFiles marks;
};
