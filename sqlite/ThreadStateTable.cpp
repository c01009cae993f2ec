/*
 * Keeps one row per thread in a table, and a map of those rows in step with it. readAll() builds
 * the map; recordListCounts() compares listed counts with it and writes only the rows that differ;
 * recordRead() changes the database alone, so a map read earlier does not show it. Numbers are
 * bound as decimal text, which the INTEGER columns turn into integers, and are parsed from text
 * again when read. The table must exist before a row is written.
 */
#include "sqlite/ThreadStateTable.h"

#include <cstdlib>
#include <string>

#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteException.h"

namespace SQLite {

namespace {

// The primary key also serves the ON CONFLICT(threadKey) of recordRead(): SQLite refuses that
// clause on a column without a unique constraint.
const char* const createSql =
    "CREATE TABLE IF NOT EXISTS ThreadStateTable(threadKey TEXT PRIMARY KEY NOT NULL, "
    "storedMessages INTEGER NOT NULL, lastFetched INTEGER NOT NULL, lastRead INTEGER NOT NULL, "
    "listCount INTEGER NOT NULL, newSince INTEGER NOT NULL, lastPost TEXT NOT NULL);";
const char* const selectSql =
    "SELECT threadKey, storedMessages, lastFetched, lastRead, listCount, newSince, lastPost "
    "FROM ThreadStateTable;";
const char* const updateCountSql =
    "UPDATE ThreadStateTable SET listCount = ?, newSince = ? WHERE threadKey = ?;";
// A read keeps the count last listed; the new-message time goes once the
// stored messages have caught up with it.
const char* const recordReadSql =
    "INSERT INTO ThreadStateTable(threadKey, storedMessages, lastFetched, lastRead, listCount, "
    "newSince, lastPost) VALUES(?, ?, ?, ?, 0, 0, ?) ON CONFLICT(threadKey) DO UPDATE SET "
    "storedMessages = excluded.storedMessages, "
    "lastFetched = MAX(lastFetched, excluded.lastFetched), lastRead = excluded.lastRead, "
    "lastPost = excluded.lastPost, "
    "newSince = CASE WHEN listCount > excluded.storedMessages THEN newSince ELSE 0 END;";

std::int64_t number(const char* text) {
  return text == nullptr ? 0 : std::strtoll(text, nullptr, 10);
}

void execute(SQLiteConnection& connection, const char* sql) {
  connection.createStatement(sql)->executeUpdate();
}

}  // namespace

ThreadStateTable::ThreadStateTable(SQLiteConnection& database) : connection(database) {}

void ThreadStateTable::create() { execute(connection, createSql); }

bool ThreadStateTable::exists() {
  const auto statement = connection.createStatement(
      "SELECT name FROM sqlite_master WHERE type='table' AND name='ThreadStateTable';");
  return statement->executeQuery()->next();
}

ThreadStates ThreadStateTable::readAll() {
  ThreadStates states;
  if (!exists()) return states;
  // Declared before the cursor, so that it is destroyed after it.
  const auto statement = connection.createStatement(selectSql);
  const auto cursor = statement->executeQuery();
  while (cursor->next()) {
    const char* key = cursor->getString(0);
    if (key == nullptr) continue;
    // The map makes its own string of the key, as the cursor's text lasts only until the next
    // step.
    ThreadStateRow& row = states[key];
    row.storedMessages = number(cursor->getString(1));
    row.lastFetched = number(cursor->getString(2));
    row.lastRead = number(cursor->getString(3));
    row.listCount = number(cursor->getString(4));
    row.newSince = number(cursor->getString(5));
    const char* lastPost = cursor->getString(6);
    row.lastPost = lastPost == nullptr ? "" : lastPost;
  }
  return states;
}

void ThreadStateTable::recordListCounts(
    const std::vector<std::pair<std::string, std::int64_t>>& counts, std::int64_t now,
    ThreadStates& states) {
  if (states.empty()) return;
  // New rows are gathered here with pointers to the keys inside states, which stay valid because
  // nothing is inserted into or erased from the map meanwhile.
  std::vector<std::pair<const std::string*, ThreadStateRow>> changed;
  for (const auto& [key, count] : counts) {
    if (count < 0) continue;  // the list gave no count
    const auto found = states.find(key);
    if (found == states.end()) continue;
    ThreadStateRow row = found->second;
    row.listCount = count;
    // With 10 messages stored, a count of 12 at time 500 sets newSince to 500; a later count of 15
    // keeps 500, and a count of 10 sets it back to 0.
    if (count <= row.storedMessages) {
      row.newSince = 0;
    } else if (row.newSince == 0) {
      row.newSince = now;
    }
    if (row.listCount != found->second.listCount || row.newSince != found->second.newSince) {
      changed.emplace_back(&found->first, row);
    }
  }
  if (changed.empty()) return;

  // IMMEDIATE takes the write lock now, not at the first UPDATE. It stands outside the try because
  // a failure here leaves no transaction to roll back.
  execute(connection, "BEGIN IMMEDIATE;");
  try {
    const auto update = connection.createStatement(updateCountSql);
    for (const auto& [key, row] : changed) {
      update->setString(1, std::to_string(row.listCount).c_str());
      update->setString(2, std::to_string(row.newSince).c_str());
      update->setString(3, key->c_str());
      update->executeUpdate();
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      update->reset();
    }
    execute(connection, "COMMIT;");
  } catch (const SQLiteException&) {
    try {
      execute(connection, "ROLLBACK;");
    } catch (const SQLiteException&) {
      // The failure that led here is the one to report.
    }
    // The inner handler has ended, so this passes on the first failure, with states still
    // unchanged.
    throw;
  }
  // The map takes the new values only after the commit, so it never shows counts that were rolled
  // back.
  for (const auto& [key, row] : changed) states[*key] = row;
}

void ThreadStateTable::recordRead(const std::string& threadKey, std::int64_t storedMessages,
                                  std::int64_t fetchedAt, std::int64_t readAt,
                                  const std::string& lastPost) {
  // On a conflict, the bare listCount and newSince in the SQL are the row's old values: with 12
  // listed and newSince 500, a read that stores 10 keeps 500 and one that stores 12 clears it. A
  // first read inserts both as 0.
  const auto statement = connection.createStatement(recordReadSql);
  statement->setString(1, threadKey.c_str());
  statement->setString(2, std::to_string(storedMessages).c_str());
  statement->setString(3, std::to_string(fetchedAt).c_str());
  statement->setString(4, std::to_string(readAt).c_str());
  statement->setString(5, lastPost.c_str());
  statement->executeUpdate();
}

}  // namespace SQLite
