#pragma once
// The full-text index of everything the reader has stored: one SQLite file
// ("search.db" beside the board folders, in "Log") that holds every indexed
// message's name, date with ID and body, by runs of three characters
// (SQLite's FTS5 with its trigram tokenizer), keyed by board, thread and
// message number, with the titles of every stored thread and of every
// thread the boards' stored lists name. Text is indexed and searched folded
// as the find bar folds it (TextFold): Latin letters without case, full and
// half width alike.
//
// The index holds where text occurs, not the text: a search takes the
// messages the index names, reads each from its stored dat file and keeps
// those that really hold every term. So the index stays well below the size
// of the files it covers, a result always shows the message as stored, and
// the reader's filters apply at the time of the search.
//
// Kept current thread by thread: a download that appended messages indexes
// the new ones (updateThread tells a thread that only grew from one that was
// rewritten); threads the index does not know yet, or knows as smaller, are
// found with pendingThreads() and indexed in the background, resumably.
//
// One connection per object: an object is used by one thread at a time, and
// several objects (one per worker) may use the same file at once. Failures
// of the database throw SQLite::SQLiteException; a full disk leaves the
// index as it was before the failed step, and the step can be done again.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/search/IndexSchema.h"
#include "bbs/search/SearchPage.h"
#include "bbs/search/SearchRequest.h"
#include "sqlite/SQLiteConnection.h"

namespace SQLite {
class SQLiteException;
}

namespace BBS::Search {

class IndexCatalogue;

// What the index holds of one thread.
struct IndexedThread {
  ThreadAddress thread;
  wxString title;
  // The dat file's size when it was last indexed, and how much of it (whole
  // lines) and how many messages are indexed.
  std::uint64_t storedBytes = 0;
  std::uint64_t indexedBytes = 0;
  std::size_t messages = 0;
};

struct IndexStats {
  std::size_t boards = 0;
  std::size_t threads = 0;
  std::size_t messages = 0;
  // Messages of threads indexed anew or removed whose old entries are still
  // in the index, found by no search; rebuilding the index drops them.
  std::size_t staleMessages = 0;
  std::size_t listedThreads = 0;
};

// What indexing one thread did.
struct IndexOutcome {
  enum class Status {
    indexed,     // messages were added
    unchanged,   // the index already held the file as it is
    unreadable,  // the dat file is missing or cannot be read
    refused,     // the address cannot name a stored file
  };
  Status status = Status::indexed;
  // Whether the thread's earlier entries were dropped first.
  bool anew = false;
  std::size_t messagesAdded = 0;
};

// A stored thread and why it waits for indexing.
struct PendingThread {
  ThreadAddress thread;
  bool known = false;  // the index holds an older state of it
};

class SearchIndex {
 public:
  // How the file was found when it was opened (see IndexSchema).
  using Opening = IndexSchema::Opening;

  // The version of the file's layout; an index of another is emptied.
  static constexpr int schemaVersion = IndexSchema::version;
  // A thread's messages past this number are not indexed: no thread of the
  // service comes near it, and a file made to reach it costs bounded time.
  static constexpr std::size_t maxMessagesPerThread = 100000;

  // Whether an exception of the database says the file is broken; the
  // index is then reset() and indexed again.
  static bool isBroken(const SQLite::SQLiteException& failure);

  // Opens the index of the log folder ("search.db" in its "Log"), making it
  // when missing and emptying it when it is broken or of another version.
  // Throws SQLite::SQLiteException when the file can neither be opened nor
  // made.
  explicit SearchIndex(const LogFolder& folder);
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  Opening opening() const { return opened; }
  // The log folder whose threads the index holds.
  const LogFolder& logFolder() const { return folder; }
  // Empties the index; every thread is then to be indexed again.
  void reset();

  // --- keeping it current; the dat file is the thread's stored file in the
  // log folder ---

  // Indexes what the thread's file holds that the index does not: the
  // messages appended since the last indexing when the file only grew, or
  // the whole thread anew when it was rewritten or replaced.
  IndexOutcome updateThread(const ThreadAddress& thread);
  // Indexes the thread's messages from fromMessage on (1 for all): a
  // download that appended them says from where. Earlier messages not yet
  // indexed are indexed too; fromMessage 1 indexes the thread anew.
  IndexOutcome indexThread(const ThreadAddress& thread, std::size_t fromMessage);
  // Drops what the index holds of the thread and indexes it anew: its file
  // was rewritten or replaced.
  IndexOutcome reindexThread(const ThreadAddress& thread);
  // The thread's file is gone: its messages are found no more.
  void removeThread(const ThreadAddress& thread);
  // Takes the titles of the board's stored thread list ("subject.txt" in
  // its folder) in place of those taken before; a missing list drops them.
  void indexThreadList(const BoardAddress& board);

  // The threads of candidates (stored threads) whose files the index does
  // not hold as they are now, oldest first: for indexing in the background,
  // which may stop at any thread and go on later with what is still
  // pending.
  std::vector<PendingThread> pendingThreads(const std::vector<ThreadAddress>& candidates);
  // Whether the board's stored thread list differs from the one indexed.
  bool threadListPending(const BoardAddress& board);

  std::optional<IndexedThread> indexedThread(const ThreadAddress& thread);
  std::vector<IndexedThread> indexedThreads(const BoardAddress& board);
  IndexStats stats();

  // Many threads indexed in one transaction: faster than one each, as the
  // index merges fewer and larger pieces. Operations of the index while a
  // batch is open join it; nothing is kept until commit(), and a batch
  // dropped without it (after a failure, say) keeps nothing.
  class Batch {
   public:
    explicit Batch(SearchIndex& index);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void commit();

   private:
    SearchIndex& index;
    bool open = true;
  };

  // --- searching ---

  SearchPage search(const SearchRequest& request);

  // Merges the index's pieces into one, which makes searches quicker after
  // much indexing; takes a while on a large index.
  void optimize();

  // The connection, for tests that look into the file.
  SQLite::SQLiteConnection& connection() { return database; }

 private:
  class Transaction;

  IndexOutcome indexFrom(const ThreadAddress& thread, std::size_t fromMessage, bool anew);
  IndexCatalogue& catalogue();
  void changed();

  LogFolder folder;
  wxString path;
  SQLite::SQLiteConnection database;
  Opening opened;
  bool batchOpen = false;
  std::unique_ptr<IndexCatalogue> cachedCatalogue;
  std::uint64_t catalogueVersion = 0;
  std::uint64_t catalogueChanges = 0;
  std::uint64_t ownChanges = 0;
};

}  // namespace BBS::Search
