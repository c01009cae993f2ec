#pragma once
// Reads what a database holds, for checking what the program recorded.

#include <string>
#include <vector>

namespace SQLite {
class SQLiteConnection;
}

using SqlRows = std::vector<std::vector<std::string>>;

// Every row of a query, each column as text ("<null>" for NULL).
SqlRows queryRows(SQLite::SQLiteConnection& connection, const std::string& sql);
