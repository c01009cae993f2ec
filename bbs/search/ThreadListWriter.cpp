/*
 * Keeps the index's copy of a board's thread list in step with the list file. read() takes the
 * titles, size and fingerprint from the file into a Listing without touching the database, write()
 * replaces the board's rows with it, and pending() compares the file with the size and fingerprint
 * that write() left in the Board row.
 */
#include "bbs/search/ThreadListWriter.h"

#include "bbs/search/DatLines.h"
#include "bbs/search/IndexSql.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

ThreadListWriter::ThreadListWriter(SQLite::SQLiteConnection& connection, const LogFolder& logFolder)
    : database(connection), folder(logFolder) {}

ThreadListWriter::Listing ThreadListWriter::read(const BoardAddress& board) const {
  const wxString listPath = folder.subjectPath(board.boardKey());
  Listing listing;
  listing.titles = readListedTitles(listPath);
  if (listing.titles) {
    if (const std::optional<std::uint64_t> size = IndexSql::fileSize(listPath)) {
      listing.bytes = static_cast<std::int64_t>(*size);
      listing.fingerprint = DatLines::fingerprint(listPath, *size).value_or(0);
    }
  }
  return listing;
}

void ThreadListWriter::write(const BoardAddress& board, const Listing& listing) {
  const std::int64_t id = IndexSql::boardId(database, board, true);
  const auto drop = database.createStatement("DELETE FROM ListedThread WHERE board = ?;");
  drop->setInt64(1, id);
  drop->executeUpdate();
  // Without a stored list the old rows are still gone and listBytes becomes -1, so pending() stays
  // false until a list file appears.
  if (listing.titles) {
    const auto insert = database.createStatement(
        "INSERT OR REPLACE INTO ListedThread(board, threadKey, title, foldedTitle, messages) "
        "VALUES(?, ?, ?, ?, ?);");
    for (const ListedTitle& listed : *listing.titles) {
      // SQLite takes new values only once a statement that has run is reset.
      insert->reset();
      insert->setInt64(1, id);
      insert->setText(2, IndexSql::utf8(listed.key));
      insert->setText(3, IndexSql::utf8(listed.title));
      insert->setText(4, IndexSql::foldedUtf8(listed.title));
      insert->setInt64(5, listed.messages);
      insert->executeUpdate();
    }
  }
  const auto update =
      database.createStatement("UPDATE Board SET listBytes = ?, listFingerprint = ? WHERE id = ?;");
  update->setInt64(1, listing.bytes);
  // SQLite integers are signed; pending() casts back and gets the same 64 bits.
  update->setInt64(2, static_cast<std::int64_t>(listing.fingerprint));
  update->setInt64(3, id);
  update->executeUpdate();
}

bool ThreadListWriter::pending(const BoardAddress& board) {
  // Checked before the key becomes part of a path.
  if (!LogFolder::isSafeBoardKey(board.boardKey())) return false;
  const wxString listPath = folder.subjectPath(board.boardKey());
  const std::optional<std::uint64_t> size = IndexSql::fileSize(listPath);
  const auto select =
      database.createStatement("SELECT listBytes, listFingerprint FROM Board WHERE url = ?;");
  select->setText(1, IndexSql::utf8(board.url()));
  const auto cursor = select->executeQuery();
  // A board the index does not hold is pending as soon as it has a list file.
  if (!cursor->nextOrThrow()) return size.has_value();
  const std::int64_t listBytes = cursor->getInt64(0);
  if (!size) return listBytes >= 0;
  // The file is fingerprinted only when the sizes agree, which spares reading it when they differ.
  return listBytes != static_cast<std::int64_t>(*size) ||
         static_cast<std::uint64_t>(cursor->getInt64(1)) !=
             DatLines::fingerprint(listPath, *size).value_or(0);
}

}  // namespace BBS::Search
