/*
 * Carries out one request to the board service (board list, thread list, thread or post) and
 * builds what the reader sees from the files in the log folder. A download goes through connect(),
 * and its outcome is judged by the response status; the content is then read back from disk, so a
 * failed download can still show an earlier copy. For threads, translateInto fills details, which
 * recordThreadRead relies on, so it has to run first. The board's log index is written on the
 * side: its errors are collected as a problem and do not undo the download.
 */
#include "bbs/Mgr2ch.h"

#include <wx/filename.h>

#include <ctime>

#include "app/UiRequests.h"
#include "bbs/thread_state/LastMessageDate.h"
#include "bbs/LogFolder.h"
#include "bbs/coe/MessageFilter.h"
#include "bbs/coe/Translator.h"
#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "bbs/tcp_ip/Connect2ch.h"
#include "bbs/tcp_ip/ResponseInfo.h"
#include "bbs/text/ShiftJisBlockReader.h"
#include "sqlite/SQLMgr.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteException.h"
#include "sqlite/ThreadStateTable.h"

namespace BBS {

namespace {

// Compared for equality, so any other status takes the failure branch of the download methods.
constexpr int statusOk = 200;
// Shared by getBoardList and the board name lookup in getThreadList, so that both use the same
// file.
constexpr const char* boardListFile = "2ch.brd";

// The characters of a toolkit string, taken out of it and leaving it empty.
// Where the string keeps them in a standard wide string, as this build of the
// toolkit does, that string is moved, not copied, so a page of hundreds of
// megabytes is never held twice.
std::wstring takeCharacters(wxString& text) {
#if wxUSE_UNICODE_WCHAR && wxUSE_STL_BASED_WXSTRING
  // ToStdWstring gives the string's own storage here; text itself is not
  // const, so moving from it is sound.
  std::wstring taken = std::move(const_cast<std::wstring&>(text.ToStdWstring()));
#else
  std::wstring taken = text.ToStdWstring();
#endif
  // A moved-from string holds unspecified content and the copying branch leaves text full, so it
  // is emptied explicitly in both cases.
  text.clear();
  return taken;
}

}  // namespace

Mgr2ch::Mgr2ch(BbsMgrSettings managerSettings) : settings(std::move(managerSettings)) {}
Mgr2ch::~Mgr2ch() = default;

wxString Mgr2ch::failureTitle() { return wxString::FromUTF8("ダウソできませんですた。。。"); }

wxString Mgr2ch::failurePage() {
  // A face, then three half-width katakana.
  static const wchar_t face[] = {0x0028, 0x00B4, 0x30FB, 0x03C9, 0x30FB, 0x0060,
                                 0x0029, 0xFF7D, 0xFF8F, 0xFF7F, 0};
  // wxString(' ', 27) is a run of 27 spaces: the character comes first and the count second, the
  // reverse of std::string.
  return "<html>" + wxString(' ', 27) + "<body>" + wxString(' ', 27) + failureTitle() + "<br>" +
         " " + wxString(face) + wxString(' ', 19) + "</body>" + wxString(' ', 26) + "</html>";
}

// Replaces any connection still held. The stop signal is set here, before a caller can start a
// transfer, so that a stop can reach the transfer from its beginning.
void Mgr2ch::connect(const RequestInfo& request) {
  connection = std::make_unique<TCP_IP::Connect2ch>(request, settings.logFolder, settings.transfer);
  connection->setStopSignal(stopSignal);
}

// May throw SQLiteException, so callers keep it inside their try block. One job can come here
// twice for the same file, as getThread does for its download row and then for its thread state.
// SQLite takes file names in UTF-8, whatever the locale.
void Mgr2ch::openIndex(const wxString& path) {
  logIndex->getConnection().open(path.utf8_str(), settings.indexBusyTimeout);
}

// Clears the earlier move first, so that a download without one does not report the move of the
// download before it. The old address is built from the request and the new one comes from the
// response.
void Mgr2ch::noteMove(const RequestInfo& request, const TCP_IP::ResponseInfo& response) {
  moveFollowed.reset();
  if (response.movedTo.empty()) return;
  const BoardAddress from(
      request.secure ? BoardAddress::Scheme::https : BoardAddress::Scheme::http, request.hostKey,
      request.boardKey);
  moveFollowed = BoardMove{from, response.movedTo};
}

// After a move the index row should name the server that really answered, not the one that was
// asked.
wxString Mgr2ch::hostOf(const RequestInfo& request, const TCP_IP::ResponseInfo& response) {
  return response.movedTo.empty() ? request.hostKey : response.movedTo.host();
}

// Appends, because one job can gather problems from both a list maker and the log index.
void Mgr2ch::keepProblems(const Problems& found) {
  problemsFound.insert(problemsFound.end(), found.begin(), found.end());
}

// A stop by the reader is no error and shows nothing. A refused certificate has its own text,
// since the general advice to try again would not help there; an empty notice means the failure
// had another cause.
void Mgr2ch::showDownloadError(const TCP_IP::ResponseInfo& response) {
  if (response.stopped) return;
  const wxString certificate = TCP_IP::certificateRefusalNotice(response.certificateRefusal);
  uiRequests().showMessage(
      certificate.empty() ? wxString::FromUTF8("通信えらー！再試行してくだはい。。。") : certificate,
      wxString::FromUTF8("えらー"));
}

// Failure arrives in two ways and ends up in one string: opening the index or creating the table
// throws, while insert returns false and leaves its text in lastInsertError(). The callback runs
// before this returns, so callers may capture their locals by reference.
void Mgr2ch::recordInIndex(const wxString& boardKey, const char* operation, int line,
                           void (SQLite::SQLMgr::*createTable)(),
                           const std::function<bool(SQLite::SQLMgr&)>& insert) {
  std::string failure;
  try {
    openIndex(settings.logFolder.indexPath(boardKey));
    (logIndex.get()->*createTable)();
    if (!insert(*logIndex)) failure = logIndex->lastInsertError();
  } catch (const SQLite::SQLiteException& error) {
    failure = error.what();
  }
  if (!failure.empty()) reportIndexFailure(failure, operation, line);
}

// The flag is not cleared again, so one manager reports at most one index failure, whichever of
// its methods meets it first.
void Mgr2ch::reportIndexFailure(const std::string& failure, const char* operation, int line) {
  if (indexFailureReported) return;
  indexFailureReported = true;
  problemsFound.push_back(Problem::errorReport(
      wxString::FromUTF8(failure.c_str()),
      wxString::FromUTF8("ダウンロードは保存しましたが、log_idx.db に記録できませんでした。"),
      "Mgr2ch", operation, wxString::Format("%d", line)));
}

void Mgr2ch::attachThreadStates(const RequestInfo& request,
                                std::vector<ListMaker::ThreadInfo>& threads, bool recordCounts) {
  // A board never read has no record to show, and none is made for it.
  const wxString indexPath = settings.logFolder.indexPath(request.boardKey);
  // After a first successful download recordInIndex has normally made the file already, so this
  // test mostly concerns lists read from disk.
  if (threads.empty() || !wxFileName::FileExists(indexPath)) return;
  SQLite::ThreadStates states;
  // Each key once as the record names it (keys are ASCII digits).
  std::vector<std::pair<std::string, std::int64_t>> counts;
  try {
    openIndex(indexPath);
    SQLite::ThreadStateTable table(logIndex->getConnection());
    states = table.readAll();
    if (states.empty()) return;
    counts.reserve(threads.size());
    for (const ListMaker::ThreadInfo& thread : threads) {
      unsigned long count = 0;
      // A count that is not a plain number becomes -1: "57" is recorded as 57, an empty text as
      // -1. Each thread gets an entry either way, which keeps counts in step with threads.
      counts.emplace_back(thread.key.utf8_string(),
                          thread.count.ToULong(&count) ? static_cast<std::int64_t>(count) : -1);
    }
    // Left out for a list read from disk, whose old counts would otherwise be entered under the
    // current time.
    if (recordCounts) table.recordListCounts(counts, std::time(nullptr), states);
  } catch (const SQLite::SQLiteException& error) {
    // The list is shown all the same, with what could be read.
    reportIndexFailure(error.what(), "getThreadList", __LINE__);
  }
  // An exception can leave either container unfinished, and the loop below takes counts[i] as the
  // key of threads[i], so the sizes must agree. If readAll threw, states is empty and nothing is
  // attached; if recordListCounts threw, counts was already complete and the states are still
  // shown.
  if (states.empty() || counts.size() != threads.size()) return;
  for (std::size_t i = 0; i < threads.size(); ++i) {
    const auto found = states.find(counts[i].first);
    // A thread without a record keeps the default state it came with.
    if (found == states.end()) continue;
    const SQLite::ThreadStateRow& row = found->second;
    ListMaker::ThreadInfo& thread = threads[i];
    thread.state.read = true;
    thread.state.storedMessages = row.storedMessages;
    thread.state.lastFetched = row.lastFetched;
    thread.state.lastRead = row.lastRead;
    thread.state.listCount = row.listCount;
    thread.state.newSince = row.newSince;
    thread.state.lastPost = wxString::FromUTF8(row.lastPost.c_str());
  }
}

void Mgr2ch::recordThreadRead(const RequestInfo& request, const wxString& datPath,
                              std::int64_t fetchedAt) {
  // translateInto must have run for this thread first, since it sets the count tested here.
  if (details.messageCount == 0) return;  // nothing was read
  const wxString lastPost = LastMessageDate::read(datPath);
  try {
    openIndex(settings.logFolder.indexPath(request.boardKey));
    SQLite::ThreadStateTable table(logIndex->getConnection());
    // The index may be new or hold no thread states yet, for example when a stored thread is
    // opened first, so the table is made before the row is written.
    table.create();
    // Two times are stored: fetchedAt, when the dat file arrived, and the current time, when it
    // was read. They differ for a stored copy.
    table.recordRead(request.threadKey.utf8_string(),
                     static_cast<std::int64_t>(details.messageCount), fetchedAt, std::time(nullptr),
                     std::string(lastPost.utf8_str().data()));
  } catch (const SQLite::SQLiteException& error) {
    reportIndexFailure(error.what(), "getThread", __LINE__);
  }
}

ListMaker::BoardList Mgr2ch::getBoardList(const RequestInfo& request, bool localOnly) {
  workingPath = boardListFile;
  if (!localOnly) {
    connect(request);
    const TCP_IP::ResponseInfo response = connection->downloadBoardList();
    if (response.status == statusOk) {
      connection.reset();
      ListMaker::BoardListMaker maker;
      const bool made = maker.makeList(workingPath);
      keepProblems(maker.problems());
      // A page without boards counts as a failed download.
      if (!made) showDownloadError(response);
    } else {
      showDownloadError(response);
      connection.reset();
    }
  }
  // Reached on every path, so after a failed download the reader still gets whatever list is on
  // disk.
  return ListMaker::BoardListMaker().readList(workingPath);
}

std::vector<ListMaker::ThreadInfo> Mgr2ch::getThreadList(const RequestInfo& request,
                                                         bool localOnly) {
  // Tells attachThreadStates whether the counts in the list are fresh enough to be recorded.
  bool listDownloaded = false;
  if (!localOnly) {
    const wxString boardName =
        ListMaker::BoardListMaker().findBoardName(boardListFile, request.boardKey);
    connect(request);
    const TCP_IP::ResponseInfo response = connection->downloadThreadList();
    noteMove(request, response);
    if (response.status == statusOk) {
      listDownloaded = true;
      // The size of the list file on disk, taken after the download has stored it.
      const wxString size =
          wxFileName::GetSize(settings.logFolder.subjectPath(request.boardKey)).ToString();
      recordInIndex(request.boardKey, "getThreadList", __LINE__,
                    &SQLite::SQLMgr::createThreadListTable, [&](SQLite::SQLMgr& index) {
                      return index.insertThreadList(boardName, hostOf(request, response),
                                                    request.boardKey,
                                                    response.lastMod, response.eTag, size);
                    });
    } else {
      showDownloadError(response);
    }
    connection.reset();
  }
  // A key that could name a path outside the log folder has no stored list.
  if (!LogFolder::isSafeBoardKey(request.boardKey)) return {};
  // From here on a fresh download, a failed one and a local request are treated alike: the stored
  // file is the source of the list.
  workingPath = settings.logFolder.subjectPath(request.boardKey);
  ListMaker::ThreadListMaker maker;
  // The maker hands its list over and keeps what it found.
  std::vector<ListMaker::ThreadInfo> threads = std::move(maker).readList(workingPath);
  keepProblems(maker.problems());
  attachThreadStates(request, threads, listDownloaded);
  return threads;
}

std::pair<std::wstring, std::wstring> Mgr2ch::getThread(const RequestInfo& request,
                                                        bool localOnly) {
  // Starts from defaults, so that lastThreadDetails does not mix in values from an earlier thread.
  details = ThreadDetails();
  const bool safeKeys =
      LogFolder::isSafeBoardKey(request.boardKey) && LogFolder::isSafeThreadKey(request.threadKey);
  // Unsafe keys leave the path empty, and the file tests below ask safeKeys first, so no file is
  // looked up under such a key.
  const wxString datPath =
      safeKeys ? settings.logFolder.datPath(request.boardKey, request.threadKey) : wxString();
  if (localOnly) {
    workingPath = datPath;
    translateInto(result, request);
    // A thread read from its stored copy was read all the same.
    if (safeKeys && wxFileName::FileExists(datPath)) {
      // The modification time of the dat file stands for the time of its download, as no other
      // time is at hand here.
      recordThreadRead(request, datPath, wxFileName(datPath).GetModificationTime().GetTicks());
    }
    return std::move(result);
  }

  // The messages read before: those after them are new.
  const bool stored = safeKeys && wxFileName::FileExists(datPath);
  // Has to be counted before the download, which changes this same file. Each line of a dat file
  // is one message.
  const std::size_t messagesBefore = stored ? ShiftJisBlockReader::countLines(datPath) : 0;
  connect(request);
  const TCP_IP::ResponseInfo response = connection->downloadThread();
  noteMove(request, response);
  if (response.status == statusOk) {
    workingPath = datPath;
    // With 120 messages stored, marking starts at 121; with none stored, 0 is passed, the same
    // value translateInto has as its default.
    const std::size_t pageLength =
        translateInto(result, request, messagesBefore > 0 ? messagesBefore + 1 : 0);
    // With 120 messages before and 125 now, newMessages is 5 and firstNewMessage is 121. If the
    // count is unchanged, both keep their defaults.
    if (messagesBefore > 0 && details.messageCount > messagesBefore) {
      details.newMessages = details.messageCount - messagesBefore;
      details.firstNewMessage = messagesBefore + 1;
    }
    // Messages the service no longer has: the reader is told.
    if (details.messageCount < messagesBefore) details.shorterThanStored = messagesBefore;
    const wxString title(result.first);
    // The size recorded here is the length of the translated page in characters, whereas
    // getThreadList records the file size of its list.
    recordInIndex(request.boardKey, "getThread", __LINE__, &SQLite::SQLMgr::createThreadTable,
                  [&](SQLite::SQLMgr& index) {
                    return index.insertThread(request.threadKey, title, request.threadKey,
                                              response.lastMod, response.eTag,
                                              wxString::Format("%zu", pageLength));
                  });
    recordThreadRead(request, datPath, std::time(nullptr));
  } else {
    showDownloadError(response);
    if (stored) {
      // What was read before is still worth reading while the service is
      // unreachable; the reader is told it is the stored copy.
      workingPath = datPath;
      // No first new message is passed, since a stored copy brings nothing new.
      translateInto(result, request);
      details.storedCopy = true;
      details.storedAt = wxFileName(datPath).GetModificationTime().GetTicks();
      // Passes the file's own time, so that a failed download is not recorded as a fresh fetch.
      recordThreadRead(request, datPath, details.storedAt);
    } else {
      // Nothing is stored either: the failure page takes the thread's place, details keeps its
      // defaults and no read is recorded.
      page = failurePage();
      result = {failureTitle().ToStdWstring(), page.ToStdWstring()};
    }
  }
  connection.reset();
  return std::move(result);
}

std::size_t Mgr2ch::translateInto(std::pair<std::wstring, std::wstring>& titleAndPage,
                                  const RequestInfo& request, std::size_t firstNewMessage) {
  // The options hold a pointer to this filter, so it is declared before the translator and
  // outlives it.
  const Coe::MessageFilter filter(settings.filters);
  Coe::Translator::Options options;
  options.boardKey = request.boardKey;
  options.threadKey = request.threadKey;
  options.firstNewMessage = firstNewMessage;
  options.filter = &filter;
  Coe::Translator translator(std::move(options));
  const wxString title = translator.translate(workingPath, page);
  // Read after translate, which is what counts the messages.
  details.messageCount = translator.messageCount();
  // Must be taken before takeCharacters, which leaves page empty.
  const std::size_t length = page.length();
  titleAndPage.first = title.ToStdWstring();
  titleAndPage.second = takeCharacters(page);
  return length;
}

wxString Mgr2ch::postPath() { return "/test/bbs.cgi"; }

// For board "news" and thread "1234567890" the path is "/test/read.cgi/news/1234567890/". The keys
// are inserted unescaped, so postMessage checks them before it calls this.
wxString Mgr2ch::threadPageAddress(const RequestInfo& request) {
  return wxString(request.secure ? "https://" : "http://") + request.hostKey + "/test/read.cgi/" +
         request.boardKey + "/" + request.threadKey + "/";
}

TCP_IP::PostResult Mgr2ch::postMessage(const RequestInfo& request, const std::string& form) {
  // The keys end up in the Referer; the connection checks the host.
  if (!LogFolder::isSafeBoardKey(request.boardKey) ||
      !LogFolder::isSafeThreadKey(request.threadKey)) {
    // An unsafe key ends the post before any connection is made; the caller gets a default
    // PostResult and no notice is shown here.
    return {};
  }
  connect(request);
  // The result is held in a local, so the connection can be dropped before it is returned. A post
  // neither notes a board move nor writes to the log index.
  TCP_IP::PostResult posted = connection->postForm(postPath(), form, threadPageAddress(request));
  connection.reset();
  return posted;
}

int Mgr2ch::checkConnection(const RequestInfo& request) {
  TCP_IP::Connect2ch probe(request, settings.logFolder, settings.transfer);
  return 0;
}

int Mgr2ch::checkWriteConnection(const RequestInfo& request) {
  TCP_IP::Connect2ch probe(request, settings.logFolder, settings.transfer);
  return 0;
}

}  // namespace BBS
