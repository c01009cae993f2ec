#pragma once
// What the index's parts share in speaking to its file: texts as SQLite
// keeps them (UTF-8), a query's single number, a board's row, and which
// threads and files the index can hold.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace SQLite {
class SQLiteConnection;
class SQLiteCursor;
}  // namespace SQLite

namespace BBS::Search {

class IndexSql {
 public:
  static std::string utf8(const wxString& text);
  // text folded as the find bar folds it, in UTF-8.
  static std::string foldedUtf8(const wxString& text);
  // The text of a column; a NULL reads as empty.
  static wxString text(const SQLite::SQLiteCursor& cursor, int column);
  // The first column of the first row of sql; 0 when there is none.
  static std::int64_t queryNumber(SQLite::SQLiteConnection& database, const char* sql);

  // The id of the board's row; 0 when it has none and create is false,
  // a new row when create is true.
  static std::int64_t boardId(SQLite::SQLiteConnection& database, const BoardAddress& board,
                              bool create);

  // The size of the file at path, when it can be read.
  static std::optional<std::uint64_t> fileSize(const wxString& path);
  // A thread the index can find again: its board's address reads back as
  // the same board, and its keys name a stored file.
  static bool addressable(const ThreadAddress& thread);
};

}  // namespace BBS::Search
