/*
 * Brings one thread's stored file into the full-text index, reading only what was appended when it
 * can. write() finds the thread's row, decides where to start, stores the text of each message
 * under a rowid made from its block's ordinal and its number, and last records how far it got.
 * That record of bytes, messages and fingerprint is what the next write() starts from, so the
 * three must always describe the same stretch of the file. remove() and indexing anew both let go
 * of old messages through dropBlocks().
 */
#include "bbs/search/ThreadWriter.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "bbs/coe/DatLine.h"
#include "bbs/search/DatLines.h"
#include "bbs/search/IndexCatalogue.h"
#include "bbs/search/IndexSql.h"
#include "bbs/search/MessageText.h"
#include "bbs/search/SearchIndex.h"
#include "bbs/search/SearchQuery.h"
#include "bbs/text/Cp932.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

// A title longer than this is cut, as the thread view cuts it.
constexpr std::size_t maxTitleCharacters = 1024;

}  // namespace

ThreadWriter::ThreadWriter(SQLite::SQLiteConnection& connection, const LogFolder& logFolder)
    : database(connection), folder(logFolder) {}

std::optional<ThreadWriter::Row> ThreadWriter::row(const ThreadAddress& thread) {
  const std::int64_t board = IndexSql::boardId(database, thread.board(), false);
  // An id of 0 means the index does not hold the board, so it holds no thread of it either.
  return board != 0 ? readRow(board, thread.threadKey()) : std::nullopt;
}

std::optional<ThreadWriter::Row> ThreadWriter::readRow(std::int64_t board,
                                                       const wxString& threadKey) {
  const auto select = database.createStatement(
      "SELECT id, storedBytes, indexedBytes, messages, fingerprint FROM Thread "
      "WHERE board = ? AND threadKey = ?;");
  select->setInt64(1, board);
  select->setText(2, IndexSql::utf8(threadKey));
  const auto cursor = select->executeQuery();
  if (!cursor->nextOrThrow()) return std::nullopt;
  Row found;
  found.id = cursor->getInt64(0);
  found.storedBytes = static_cast<std::uint64_t>(cursor->getInt64(1));
  found.indexedBytes = static_cast<std::uint64_t>(cursor->getInt64(2));
  found.messages = static_cast<std::size_t>(cursor->getInt64(3));
  found.fingerprint = static_cast<std::uint64_t>(cursor->getInt64(4));
  return found;
}

// The messages' texts stay in MessageText; only the Block rows that tie them to the thread go. The
// counter grows by the messages the row covers, including those too short to have a text stored.
void ThreadWriter::dropBlocks(const Row& dropped) {
  const auto stale = database.createStatement(
      "UPDATE Counter SET value = value + ? WHERE name = 'staleMessages';");
  stale->setInt64(1, static_cast<std::int64_t>(dropped.messages));
  stale->executeUpdate();
  const auto drop = database.createStatement("DELETE FROM Block WHERE thread = ?;");
  drop->setInt64(1, dropped.id);
  drop->executeUpdate();
}

bool ThreadWriter::remove(const ThreadAddress& thread) {
  const std::optional<Row> found = row(thread);
  if (!found) return false;
  dropBlocks(*found);
  const auto drop = database.createStatement("DELETE FROM Thread WHERE id = ?;");
  drop->setInt64(1, found->id);
  drop->executeUpdate();
  return true;
}

IndexOutcome ThreadWriter::write(const ThreadAddress& thread, std::size_t fromMessage, bool anew) {
  const wxString datPath = folder.datPath(thread.board().boardKey(), thread.threadKey());
  const std::int64_t existingBoard = IndexSql::boardId(database, thread.board(), false);
  std::optional<Row> stored =
      existingBoard != 0 ? readRow(existingBoard, thread.threadKey()) : std::nullopt;

  // Where to read from: after what is indexed, when the file still begins
  // with it; otherwise from the start, skipping the messages before
  // fromMessage unless the thread is indexed anew.
  std::size_t firstNumber = 1;
  std::uint64_t offset = 0;
  if (stored && !anew) {
    // With 150 messages indexed, a fromMessage of 151 or more becomes 151 and reading can resume
    // after them; 100 stays 100, and the file is read from its start.
    fromMessage = std::min(fromMessage, stored->messages + 1);
    if (fromMessage == stored->messages + 1 && stored->indexedBytes > 0) {
      // A fingerprint that cannot be had compares unequal, so the file then counts as rewritten.
      if (DatLines::fingerprint(datPath, stored->indexedBytes) == stored->fingerprint) {
        firstNumber = stored->messages + 1;
        offset = stored->indexedBytes;
      } else {
        anew = true;  // the file was rewritten since
      }
    }
  }
  if (!stored || anew) fromMessage = 1;
  // The outcome reports this flag, so it stays set only when an indexed thread is replaced, not
  // when one is added.
  anew = anew && stored.has_value();

  DatLines lines;
  // Comes before the first insert or delete, so a file that cannot be read leaves the thread's
  // rows as they were.
  if (!lines.read(datPath, offset)) return {IndexOutcome::Status::unreadable, false, 0};

  const std::int64_t board =
      existingBoard != 0 ? existingBoard : IndexSql::boardId(database, thread.board(), true);
  // The row is made first because the blocks refer to its id; its title stays empty until message
  // 1 is read.
  if (!stored) {
    const auto insert = database.createStatement(
        "INSERT INTO Thread(board, threadKey, title, foldedTitle, storedBytes, indexedBytes, "
        "messages, fingerprint) VALUES(?, ?, '', '', 0, 0, 0, 0);");
    insert->setInt64(1, board);
    insert->setText(2, IndexSql::utf8(thread.threadKey()));
    insert->executeUpdate();
    stored = Row();
    stored->id = database.lastInsertRowId();
  } else if (anew && stored->messages + stored->indexedBytes > 0) {
    dropBlocks(*stored);
  }
  // Only after dropBlocks(), which counts the old messages. Left as they were, the old figures
  // would outlive a rewritten file in which no line is settled.
  if (anew) {
    stored->indexedBytes = 0;
    stored->messages = 0;
  }

  // The thread's blocks, made as its messages reach them.
  std::unordered_map<std::int64_t, std::int64_t> ordinals;
  {
    // Read after any dropBlocks(), so a thread indexed anew finds no old block here.
    const auto select =
        database.createStatement("SELECT blockIndex, ordinal FROM Block WHERE thread = ?;");
    select->setInt64(1, stored->id);
    const auto cursor = select->executeQuery();
    while (cursor->nextOrThrow()) ordinals[cursor->getInt64(0)] = cursor->getInt64(1);
  }
  const auto insertBlock =
      database.createStatement("INSERT INTO Block(thread, blockIndex) VALUES(?, ?);");
  const auto insertText =
      database.createStatement("INSERT INTO MessageText(rowid, text) VALUES(?, ?);");
  // Gives the ordinal of the message's block, adding the block when its first message with text
  // comes. The id has to be taken right after the insert, since the next row put into MessageText
  // changes it.
  auto ordinalFor = [&](std::size_t message) {
    const std::int64_t blockIndex = IndexCatalogue::blockIndexOf(message);
    const auto found = ordinals.find(blockIndex);
    if (found != ordinals.end()) return found->second;
    insertBlock->reset();
    insertBlock->setInt64(1, stored->id);
    insertBlock->setInt64(2, blockIndex);
    insertBlock->executeUpdate();
    return ordinals[blockIndex] = database.lastInsertRowId();
  };

  std::optional<wxString> title;
  std::wstring decoded;
  std::string indexText;
  Coe::DatLine fields;
  MessageText message;
  std::size_t added = 0;
  std::uint64_t indexedBytes = stored->indexedBytes;
  std::size_t messages = stored->messages;
  for (std::size_t i = 0; i < lines.count(); ++i) {
    const std::size_t number = firstNumber + i;
    // Messages past the limit count neither as indexed bytes nor as messages, though storedBytes
    // still takes in the whole file.
    if (number > SearchIndex::maxMessagesPerThread) break;
    if (number >= fromMessage) {
      const std::string_view bytes = lines.line(i);
      decoded.clear();
      Cp932::appendDecoded(bytes.data(), bytes.size(), decoded);
      // Only the first message carries the title, so a run that resumes further on leaves title
      // unset.
      if (number == 1) {
        const std::wstring_view shown =
            Coe::DatLine::titleOf(decoded).substr(0, maxTitleCharacters);
        title = wxString(shown.data(), shown.size());
      }
      fields.split(decoded);
      message.read(fields);
      indexText.clear();
      // Text of fewer than three characters holds no run to be found by.
      if (message.appendIndexText(indexText) >= SearchQuery::shortestIndexedTerm) {
        insertText->reset();
        insertText->setInt64(1, IndexCatalogue::rowidOf(ordinalFor(number), number));
        insertText->setText(2, indexText);
        insertText->executeUpdate();
        ++added;
      }
    }
    // A line that appending could still change is read again next time.
    if (lines.settled(i)) {
      // Both move together, also over messages that were skipped or too short, so that the next
      // run's offset is where message number messages + 1 begins.
      indexedBytes = lines.endOf(i);
      messages = number;
    }
  }

  // Covers just the settled bytes, not the whole file: lines appended later leave it the same, and
  // the next write() compares over this same length.
  const std::optional<std::uint64_t> fingerprint = DatLines::fingerprint(datPath, indexedBytes);
  const auto update = database.createStatement(
      "UPDATE Thread SET storedBytes = ?, indexedBytes = ?, messages = ?, fingerprint = ?, "
      "title = coalesce(?, title), foldedTitle = coalesce(?, foldedTitle) WHERE id = ?;");
  update->setInt64(1, static_cast<std::int64_t>(lines.fileSize()));
  update->setInt64(2, static_cast<std::int64_t>(indexedBytes));
  update->setInt64(3, static_cast<std::int64_t>(messages));
  update->setInt64(4, static_cast<std::int64_t>(fingerprint.value_or(0)));
  // Parameters left unbound are NULL in SQLite, and coalesce then keeps the title already stored.
  if (title) {
    update->setText(5, IndexSql::utf8(*title));
    update->setText(6, IndexSql::foldedUtf8(*title));
  }
  update->setInt64(7, stored->id);
  update->executeUpdate();
  // The status goes by texts stored: a run that only met messages too short to index is unchanged,
  // even though the row moved on.
  return {added > 0 ? IndexOutcome::Status::indexed : IndexOutcome::Status::unchanged, anew, added};
}

}  // namespace BBS::Search
