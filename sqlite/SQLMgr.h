#pragma once
// The index database of one board's log folder ("log_idx.db"): one row per
// successful download of the board's thread list (ThreadListTable) or of one
// of its threads (ThreadTable), with where it came from, the validators the
// server sent and its size. Rows are only ever appended.
//
// The caller opens getConnection() on the board's file first; the manager and
// its connection are then used by one thread at a time.

#include <wx/string.h>

#include <string>

#include "sqlite/SQLiteConnection.h"

namespace SQLite {

class SQLMgr {
 public:
  SQLMgr();
  virtual ~SQLMgr();
  SQLMgr(const SQLMgr&) = delete;
  SQLMgr& operator=(const SQLMgr&) = delete;

  SQLiteConnection& getConnection();

  // Whether a table of exactly this UTF-8 name exists; unlike SQL itself, a
  // name in other letter case does not match. Throws QueryException when the
  // catalogue cannot be queried.
  bool tableExists(const char* utf8Name);

  // Create the table unless it exists. Throw QueryException on any database
  // error.
  void createThreadListTable();
  void createThreadTable();

  // Append one row, each value stored as UTF-8 text; missing validators are
  // empty strings. True when the row was written, false on any error.
  bool insertThreadList(const wxString& name, const wxString& hostKey, const wxString& boardKey,
                        const wxString& lastMod, const wxString& eTag, const wxString& size);
  bool insertThread(const wxString& threadId, const wxString& name, const wxString& threadKey,
                    const wxString& lastMod, const wxString& eTag, const wxString& size);
  // Why the last insertion gave false: the failing operation, " : " and
  // SQLite's message, as the exceptions of this layer say it; empty after an
  // insertion that was written.
  const std::string& lastInsertError() const { return insertError; }

 private:
  void createTable(const char* name, const char* createSql);
  bool insertRow(const char* insertSql, const wxString* const (&values)[6]);

  SQLiteConnection connection;
  std::string insertError;
};

}  // namespace SQLite
