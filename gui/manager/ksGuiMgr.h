#pragma once
// The GUI manager stands between the windows and the board manager. It holds
// the two top-level windows, runs every board request on a worker thread of
// its own while the GUI thread keeps dispatching events, and hands out the
// board and thread ids that the windows keep in their trees and lists.
// Every operation is called on the GUI thread.

#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bbs/BbsMgrSettings.h"
#include "bbs/LogFolder.h"
#include "bbs/RequestInfo.h"
#include "bbs/post/PostFlow.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/tcp_ip/PostResult.h"
#include "bbs/thread_list/ThreadRow.h"
#include "bbs/thread_state/ThreadDetails.h"
#include "config/Preferences.h"
#include "gui/manager/ksIdMap.h"

namespace Config {
struct Session;
class SettingsInEffect;
}  // namespace Config
namespace BBS {
class BbsMgr;
namespace Marks {
class Favourites;
class History;
}  // namespace Marks
}  // namespace BBS
class wxWindow;
class ksJobWait;
class KestruneFrame;
class TVWindow;

class ksGuiMgr {
 public:
  struct BoardEntry {
    wxString name;  // the board's or category's display name
    std::uint32_t boardId = 0;
  };
  // A thread of a board's list, with the thread id handed out for it.
  using ThreadEntry = BBS::ThreadRow;
  struct ThreadPage {
    wxString title;
    wxString page;
    std::uint32_t threadId = 0;
    BBS::ThreadDetails details;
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

  // The board list in the board manager's order, one inner vector per
  // category, each beginning with the category's own entry. Every call hands
  // out fresh ids; earlier ones stay valid.
  std::vector<std::vector<BoardEntry>> GetBoardList(bool localOnly);
  // The threads of one board in the order of its thread list.
  std::vector<ThreadEntry> GetThreadList(std::uint32_t boardId, bool localOnly);
  // One thread's title and page. The title finds the thread only when the
  // id has no key of its own.
  ThreadPage GetThread(std::uint32_t threadId, const wxString& title, bool localOnly = false);

  // Posts a message to the thread of threadId, each form on a worker (see
  // BBS::Post::postWithConfirmation); the service's request to confirm is
  // put to the reader through the UI seam.
  PostReport PostMessage(std::uint32_t threadId, const wxString& name, const wxString& mail,
                         const wxString& message);

  // Where a thread id leads: its board id, the board's host, key and name,
  // and the thread's key (empty when the id has none).
  struct ThreadAddress {
    std::uint32_t boardId = 0;
    wxString host;
    wxString boardKey;
    wxString boardName;
    wxString threadKey;
    bool secure = false;  // the board is read over HTTPS

    // Whether both name the same thread of the same board, whatever ids
    // they were reached by.
    bool sameThread(const ThreadAddress& other) const {
      return host == other.host && boardKey == other.boardKey && threadKey == other.threadKey &&
             secure == other.secure;
    }
    BBS::ThreadAddress value() const {
      return BBS::ThreadAddress(
          BBS::BoardAddress(secure ? BBS::BoardAddress::Scheme::https : BBS::BoardAddress::Scheme::http,
                            host, boardKey),
          threadKey);
    }
  };
  ThreadAddress threadAddress(std::uint32_t threadId);
  // The latest board id of the board list with this key; 0 when the board
  // list has none.
  std::uint32_t findBoardByKey(const wxString& boardKey);
  // The id of the board at host with key: the latest one handed out for it,
  // or a new one named name when none was (a board known from a link, a
  // remembered tab, a history entry).
  std::uint32_t boardIdFor(const wxString& host, const wxString& boardKey, const wxString& name,
                           bool secure = false);
  // A new thread id for the thread of boardId with threadKey.
  std::uint32_t threadIdFor(std::uint32_t boardId, const wxString& threadKey);
  // The display name a board id was handed out with.
  wxString boardName(std::uint32_t boardId);

  // The reader's own boards, grouped by category in the order the
  // categories first appear, each group beginning with the category's own
  // entry, as GetBoardList gives them. A board whose address is not valid
  // is left out.
  std::vector<std::vector<BoardEntry>> userBoardList();
  // Whether url may address a board the reader defines.
  static bool isUserBoardUrl(const wxString& url);

  // The settings in effect, as the settings window shows them.
  static Config::Preferences settingsInEffect();
  // Puts preferences in effect, stores them and brings the open windows up
  // to date; tells the reader what the change means for them. A log folder
  // that cannot be written is refused with a message: then nothing changes
  // and the result is false.
  bool applySettings(const Config::Preferences& preferences);

  BBS::BoardAddress boardAddress(std::uint32_t boardId);
  // Whether the board's thread list, or the thread, has a stored copy.
  bool hasStoredThreadList(std::uint32_t boardId);
  bool hasStoredThread(std::uint32_t threadId);

  // The settings this run keeps its session in: the program's own in the
  // program. None (null) for a manager made without them: it remembers and
  // reopens nothing.
  Config::SettingsInEffect* sessionSettings = nullptr;
  // At quit, before the windows go: records both windows' places and,
  // with tab memory on, their tabs, and writes the store.
  void RememberSession();

  // The reader's history and favourites, read from their files in the
  // working directory at the first use.
  BBS::Marks::History& history();
  BBS::Marks::Favourites& favourites();

  // Open the window once and show it; later calls give it the focus.
  void OpenMainWindow(wxWindow* parent, int id);
  void OpenThreadWindow(wxWindow* parent, int id);
  // The writing window of the thread of threadId, one per thread: made and
  // shown on the first call, brought to the front later. quote, when not
  // empty, is added to the end of its message.
  void OpenWritingWindow(wxWindow* parent, std::uint32_t threadId, const wxString& threadTitle,
                         const wxString& quote = wxString());

  // The board key of a board URL's path: the text between its first and
  // second "/" for a path that starts with "/".
  static wxString boardKeyFromPath(const wxString& path);
  // What a thread-list request for boardId names (host and board key).
  BBS::RequestInfo boardRequest(std::uint32_t boardId);

  // True while a board request is being waited for. A window must not be
  // destroyed then: its handler is still on the stack below the wait.
  bool jobRunning() const { return !jobs.empty(); }
  // Stops every fetch that runs: each ends at once as a failed download,
  // without the communication-error box, and the waits below it return.
  void stopJobs();
  // Runs task on the GUI thread once no request is being waited for (at
  // once, after the current event, when none is).
  void afterJobs(std::function<void()> task);
  // A top-level window being closed while a job runs: both windows are
  // hidden at once and window is closed again once no job runs. False when
  // no job runs and the close may go ahead.
  bool putOffCloseWhileJobRuns(wxWindow& window);
  // Called on the GUI thread when a request starts and ends, with what it
  // fetches ("" at the end); the main window shows it while it waits.
  std::function<void(const wxString& what)> onJobProgress;
  // Called on the GUI thread when the last job has ended after stopJobs.
  std::function<void()> onJobsStopped;

  // What the board manager of a job is given: the reader's filters, log
  // folder, time-out and proxy in effect.
  static BBS::BbsMgrSettings boardManagerSettings();
  // The log folder in effect.
  static BBS::LogFolder logFolder();

  // Makes the board manager of each job from boardManagerSettings() (the
  // service's, unless a test installs another, or changes what it is given:
  // a shorter time-out, an authority of its own to trust).
  std::function<std::unique_ptr<BBS::BbsMgr>(BBS::BbsMgrSettings)> makeBoardManager;

  KestruneFrame* mainWindow = nullptr;
  TVWindow* threadWindow = nullptr;
  bool mainWindowShown = false;
  bool threadWindowShown = false;

 private:
  // Starts the worker (which then owns itself) and dispatches events until
  // it has ended. A worker that cannot be started is reported and deleted.
  template <typename Worker>
  void runJob(std::unique_ptr<Worker> worker, ksJobWait& wait, const wxString& what);
  void runTasksAfterJobs();
  // The board manager of a job, made by makeBoardManager.
  std::unique_ptr<BBS::BbsMgr> newBoardManager();
  // One post of form to the thread of request, on a worker.
  BBS::TCP_IP::PostResult runPost(const BBS::RequestInfo& request, const std::string& form);
  // Once the main window is shown: what the session remembers of it, and,
  // with tab memory on, the thread view's tabs, from the stored copies.
  void restoreSession(const Config::Session& session);
  // The key of the first line of the board's stored thread list that names
  // title; empty when there is none.
  static wxString findThreadKeyByTitle(const wxString& boardKey, const wxString& title);

  wxMutex hostLock;
  wxMutex boardLock;
  wxMutex threadLock;
  std::int32_t nextHostId = 0;
  std::int32_t nextBoardId = 0;
  std::int32_t nextThreadId = 0;
  // The first of a host's pair: its board's address is https.
  static constexpr std::int32_t secureHost = 1;
  ksIdMap hostMap;     // host id -> (secureHost or 0, host name)
  ksIdMap boardMap;    // board id -> (host id, board key)
  ksIdMap threadMap;   // thread id -> (board id, thread key as its line gave it)
  ksIdMap boardNames;  // board id -> (0, display name), for the progress text

  // What each running job fetches, innermost last.
  struct RunningJob {
    wxString what;
    std::shared_ptr<std::atomic<bool>> stop;
  };
  std::vector<RunningJob> jobs;
  std::vector<std::function<void()>> tasksAfterJobs;
  std::unique_ptr<BBS::Marks::History> historyMarks;
  std::unique_ptr<BBS::Marks::Favourites> favouriteMarks;
  // Whether a run of tasksAfterJobs waits in the event queue.
  bool tasksScheduled = false;
  // Goes with the manager, so that a run still queued then does nothing.
  std::shared_ptr<ksGuiMgr*> self;
};
