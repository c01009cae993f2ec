/*
 * Converts between wxWidgets text and the UTF-8 that SQLite keeps, and answers small lookups for
 * the rest of the index. The functions hold no state: the connection or cursor comes from the
 * caller, and an exception of the database passes through to it. A missing value becomes an empty
 * text or 0, but a missing file gives no size at all.
 */
#include "bbs/search/IndexSql.h"

#include <wx/filename.h>

#include "bbs/LogFolder.h"
#include "bbs/text/TextFold.h"
#include "bbs/text/Utf8.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

std::string IndexSql::utf8(const wxString& text) {
  // The length goes along with the pointer, so a null character inside the text does not cut it
  // short.
  const wxScopedCharBuffer buffer = text.utf8_str();
  return std::string(buffer.data(), buffer.length());
}

std::string IndexSql::foldedUtf8(const wxString& text) {
  std::string out;
  Utf8::append(out, TextFold::fold(text.ToStdWstring()));
  return out;
}

wxString IndexSql::text(const SQLite::SQLiteCursor& cursor, int column) {
  const char* value = cursor.getString(column);
  return value == nullptr ? wxString() : wxString::FromUTF8(value);
}

std::int64_t IndexSql::queryNumber(SQLite::SQLiteConnection& database, const char* sql) {
  const auto statement = database.createStatement(sql);
  const auto cursor = statement->executeQuery();
  return cursor->nextOrThrow() ? cursor->getInt64(0) : 0;
}

std::int64_t IndexSql::boardId(SQLite::SQLiteConnection& database, const BoardAddress& board,
                               bool create) {
  // The block around the select ends its cursor and statement before the insert begins.
  const std::string url = utf8(board.url());
  {
    const auto select = database.createStatement("SELECT id FROM Board WHERE url = ?;");
    select->setText(1, url);
    const auto cursor = select->executeQuery();
    if (cursor->nextOrThrow()) return cursor->getInt64(0);
  }
  if (!create) return 0;
  const auto insert = database.createStatement("INSERT INTO Board(url) VALUES(?);");
  insert->setText(1, url);
  insert->executeUpdate();
  return database.lastInsertRowId();
}

std::optional<std::uint64_t> IndexSql::fileSize(const wxString& path) {
  const wxULongLong size = wxFileName::GetSize(path);
  // Failure has a size value of its own, so an empty file gives 0 and not nothing.
  if (size == wxInvalidSize) return std::nullopt;
  return size.GetValue();
}

bool IndexSql::addressable(const ThreadAddress& thread) {
  return isServerHostName(thread.board().host()) &&
         LogFolder::isSafeBoardKey(thread.board().boardKey()) &&
         LogFolder::isSafeThreadKey(thread.threadKey());
}

}  // namespace BBS::Search
