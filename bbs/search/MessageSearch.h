#pragma once
// A search of the stored messages: the full-text index names every message
// that may hold the query's terms, newest first, and each is read from its
// dat file and kept when it really holds every term and the reader's
// filters do not hide it, until a page is full.

namespace SQLite {
class SQLiteConnection;
}

namespace BBS {
class LogFolder;
}

namespace BBS::Search {

class IndexCatalogue;
class SearchQuery;
struct SearchPage;
struct SearchRequest;

class MessageSearch {
 public:
  // The messages are read from the dat files of folder.
  MessageSearch(SQLite::SQLiteConnection& connection, const IndexCatalogue& catalogue,
                const LogFolder& folder);
  // Fills page's messages (and next, when there are more); false when the
  // request was cancelled on the way.
  bool run(const SearchQuery& query, const SearchRequest& request, SearchPage& page);

 private:
  SQLite::SQLiteConnection& connection;
  const IndexCatalogue& catalogue;
  const LogFolder& folder;
};

}  // namespace BBS::Search
