#pragma once
// A search of thread titles: those of the stored threads and those the
// boards' stored lists name, each thread once, newest first. Titles are few
// and short beside the messages, so they are read through whole, and terms
// of any length are found in them.

namespace SQLite {
class SQLiteConnection;
}

namespace BBS::Search {

class IndexCatalogue;
class SearchQuery;
struct SearchPage;
struct SearchRequest;

class TitleSearch {
 public:
  TitleSearch(SQLite::SQLiteConnection& connection, const IndexCatalogue& catalogue);
  // Fills page's titles (and next, when there are more); false when the
  // request was cancelled on the way.
  bool run(const SearchQuery& query, const SearchRequest& request, SearchPage& page);

 private:
  SQLite::SQLiteConnection& connection;
  const IndexCatalogue& catalogue;
};

}  // namespace BBS::Search
