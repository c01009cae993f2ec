#pragma once
// The index file's layout: made in an empty file, checked when a file is
// opened, and made anew in a file that is broken or of another version.

#include <wx/string.h>

namespace SQLite {
class SQLiteConnection;
class SQLiteException;
}  // namespace SQLite

namespace BBS::Search {

class IndexSchema {
 public:
  enum class Opening {
    existing,  // an index of this program's version was opened
    created,   // there was none: an empty one was made
    rebuilt,   // the file was broken, or of another version: it was emptied
  };

  // The version of the file's layout; an index of another is emptied.
  static constexpr int version = 1;

  // Whether an exception of the database says the file is broken.
  static bool isBroken(const SQLite::SQLiteException& failure);

  // Opens the file at path with database, making its folder and layout
  // when missing and emptying it when it is broken or of another version.
  // Throws SQLite::SQLiteException when the file can neither be opened nor
  // made.
  static Opening open(SQLite::SQLiteConnection& database, const wxString& path);
  // Empties the index of database, whose file is at path; a file SQLite
  // cannot read as a database at all is made anew.
  static void reset(SQLite::SQLiteConnection& database, const wxString& path);

 private:
  static void create(SQLite::SQLiteConnection& database);
  static bool matches(SQLite::SQLiteConnection& database);
};

}  // namespace BBS::Search
