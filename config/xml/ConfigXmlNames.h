/*
 * Holds the spellings by which stored records are recognised, as constants compared with element
 * and attribute names by content. Some serve in two roles: name and url are child elements of a
 * user board but attributes of a board tab. Changing a string makes the reader miss what existing
 * files hold under the old one.
 */
#pragma once
// The element and attribute names of the store's records, shared by its
// reader and writer. The plain settings are named in PreferenceFields.

namespace Config::XmlNames {

// Also the first part of the path noted for each kept element, as in config/session.
inline constexpr const char* root = "config";
inline constexpr const char* version = "version";
inline constexpr const char* rule = "rule";

inline constexpr const char* userBoards = "userBoards";
// An entry of userBoards, boardTabs and threadViewBoards alike; the enclosing list decides how it
// is read.
inline constexpr const char* board = "board";
inline constexpr const char* name = "name";
inline constexpr const char* url = "url";
inline constexpr const char* category = "category";

inline constexpr const char* session = "session";
inline constexpr const char* mainWindow = "mainWindow";
inline constexpr const char* threadView = "threadView";
inline constexpr const char* x = "x";
inline constexpr const char* y = "y";
inline constexpr const char* width = "width";
inline constexpr const char* height = "height";
inline constexpr const char* maximized = "maximized";
inline constexpr const char* mainSashPosition = "mainSashPosition";
inline constexpr const char* expandedCategories = "expandedCategories";
inline constexpr const char* boardTabs = "boardTabs";
inline constexpr const char* threadViewBoards = "threadViewBoards";
// An index counted from 0, on the two tab lists and on each board of the thread view.
inline constexpr const char* front = "front";
inline constexpr const char* thread = "thread";
inline constexpr const char* boardName = "boardName";
inline constexpr const char* boardUrl = "boardUrl";
inline constexpr const char* key = "key";
inline constexpr const char* title = "title";
inline constexpr const char* scrollMessage = "scrollMessage";
inline constexpr const char* lastViewed = "lastViewed";

}  // namespace Config::XmlNames
