/*
 * Turns the parsed XML tree into Preferences and Session. read() sends each child of the root by
 * name to the table-driven sections, the user boards or the session, and those readers go down
 * level by level with the path of the element they are in. Elements unknown at most levels go to
 * keep(), which stores a copy with its parent's path. Missing or malformed numbers and flags leave
 * the target as it was, so the caller's starting values act as defaults. Ranges narrower than int
 * are not applied here.
 */
#include "config/xml/ConfigXmlReader.h"

#include <wx/xml/xml.h>

#include <climits>
#include <type_traits>

#include "bbs/LogFolder.h"
#include "config/xml/ConfigXmlNames.h"
#include "config/PreferenceFields.h"

namespace Config {

namespace {

namespace Names = XmlNames;

// Visits direct children only and passes over text and comments between them. A return inside a
// visitor ends the work on that one element, and the loop goes on with the next.
template <typename Visit>
void forEachElement(const wxXmlNode& parent, Visit visit) {
  for (const wxXmlNode* child = parent.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_ELEMENT_NODE) visit(*child);
  }
}

// The element's text, its pieces of text and CDATA joined.
wxString textOf(const wxXmlNode& element) {
  wxString text;
  for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) {
      text += child->GetContent();
    }
  }
  return text;
}

// A decimal integer, surrounding spaces allowed; one too large for long long
// becomes its largest, so that clamping then gives the range's end.
bool parseInteger(wxString text, long long& value) {
  text.Trim(true).Trim(false);
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  // Empty text and a lone sign have no digits and are refused.
  if (at == text.length()) return false;
  unsigned long long magnitude = 0;
  for (; at < text.length(); ++at) {
    const wxUniChar c = text[at];
    // One foreign character refuses the whole text, so "12px" and "3.5" are not read as 12 and 3;
    // value is still untouched then.
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c.GetValue() - '0');
    // The test comes before the multiplication, which would otherwise wrap round. "42" goes 0, 4,
    // 42. Once the magnitude has reached ULLONG_MAX the test holds for any further digit, so it
    // stays there.
    magnitude = magnitude > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : magnitude * 10 + digit;
  }
  constexpr auto largest = static_cast<unsigned long long>(LLONG_MAX);
  if (negative) {
    // A magnitude one above LLONG_MAX is exactly that of LLONG_MIN, so the smallest value comes
    // out right too; anything up to LLONG_MAX can be negated without overflow.
    value = magnitude > largest ? LLONG_MIN : -static_cast<long long>(magnitude);
  } else {
    value = magnitude > largest ? LLONG_MAX : static_cast<long long>(magnitude);
  }
  return true;
}

// Numbers outside int are brought to its ends; the setting's range does the
// rest. False, and value untouched, when text is no number.
bool readNumber(const wxString& text, int& value) {
  long long parsed = 0;
  if (!parseInteger(text, parsed)) return false;
  value = Settings::Range{INT_MIN, INT_MAX}.clamp(parsed);
  return true;
}

// Only these four spellings count, in lower case; "yes" or "TRUE" leaves value as it was.
void readFlag(wxString text, bool& value) {
  text.Trim(true).Trim(false);
  if (text == "true" || text == "1") value = true;
  if (text == "false" || text == "0") value = false;
}

int numberAttribute(const wxXmlNode& element, const char* name, int fallback) {
  int value = fallback;
  wxString text;
  // The fallback survives both a missing attribute and one that is no number.
  if (element.GetAttribute(name, &text)) readNumber(text, value);
  return value;
}

bool flagAttribute(const wxXmlNode& element, const char* name, bool fallback) {
  bool value = fallback;
  wxString text;
  if (element.GetAttribute(name, &text)) readFlag(text, value);
  return value;
}

WindowPlace readPlace(const wxXmlNode& element) {
  // Each attribute falls back by itself: an element with only x set to 40 gives x 40, y 0, size 1
  // by 1, not maximized.
  WindowPlace place;
  place.x = numberAttribute(element, Names::x, place.x);
  place.y = numberAttribute(element, Names::y, place.y);
  place.width = numberAttribute(element, Names::width, place.width);
  place.height = numberAttribute(element, Names::height, place.height);
  place.maximized = flagAttribute(element, Names::maximized, place.maximized);
  return place;
}

// The store is a file the reader may edit: what its addresses name is checked
// as a board the reader defines is, before it may name a request or a folder.
// An address that does not pass is an empty one.
BBS::BoardAddress boardAttribute(const wxXmlNode& element, const char* name) {
  return BBS::BoardAddress::fromUrl(element.GetAttribute(name)).value_or(BBS::BoardAddress());
}

ThreadTab readThreadTab(const wxXmlNode& element) {
  ThreadTab tab;
  tab.boardName = element.GetAttribute(Names::boardName);
  const BBS::BoardAddress board = boardAttribute(element, Names::boardUrl);
  const wxString threadKey = element.GetAttribute(Names::key);
  // The address is formed only when board and key both pass. Otherwise the tab is still returned
  // with its title and an empty address, so the tabs after it keep their positions and the stored
  // front index still fits.
  if (!board.empty() && BBS::LogFolder::isSafeThreadKey(threadKey)) {
    tab.thread = BBS::ThreadAddress(board, threadKey);
  }
  tab.title = element.GetAttribute(Names::title);
  tab.scrollMessage = numberAttribute(element, Names::scrollMessage, tab.scrollMessage);
  // Read as long long because numberAttribute() stops at the ends of int, and seconds since 1970
  // pass 2147483647 in 2038. clamped() later brings the value into its range.
  long long lastViewed = 0;
  if (parseInteger(element.GetAttribute(Names::lastViewed), lastViewed))
    tab.lastViewed = lastViewed;
  return tab;
}

bool isLayout(const wxXmlNode& node) {
  // Only plain text nodes count; whitespace written as CDATA is content and stays.
  return node.GetType() == wxXML_TEXT_NODE &&
         node.GetContent().find_first_not_of(" \t\r\n") == wxString::npos;
}

// Whitespace between elements is layout only; the writer lays the kept
// element out again, so it is dropped rather than doubled on every save.
void dropLayout(wxXmlNode& element) {
  // Whitespace is layout only beside child elements. In an element without any, it may be the
  // value itself and is left alone.
  bool hasElements = false;
  for (wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_ELEMENT_NODE) hasElements = true;
  }
  wxXmlNode* child = element.GetChildren();
  while (child != nullptr) {
    // Fetched first, since child may be deleted below.
    wxXmlNode* next = child->GetNext();
    if (hasElements && isLayout(*child)) {
      // RemoveChild only unlinks the node, leaving the caller to delete it.
      element.RemoveChild(child);
      delete child;
    } else if (child->GetType() == wxXML_ELEMENT_NODE) {
      dropLayout(*child);
    }
    child = next;
  }
}

}  // namespace

// An unknown child of the root is kept under "config"; one inside display would be kept under
// "config/display". The path names the parent, not the element itself.
void ConfigXmlReader::read(const wxXmlNode& root, Preferences& preferences, Session& session) {
  const wxString path = Names::root;
  const auto& sections = PreferenceFields::sections();
  forEachElement(root, [&](const wxXmlNode& element) {
    const wxString name = element.GetName();
    const wxString childPath = path + "/" + name;
    for (const PreferenceFields::Section& section : sections) {
      if (name == section.name) return readSection(element, childPath, section, preferences);
    }
    if (name == Names::userBoards) return readUserBoards(element, childPath, preferences);
    if (name == Names::session) return readSession(element, childPath, session);
    keep(element, path);
  });
}

void ConfigXmlReader::readSection(const wxXmlNode& section, const wxString& path,
                                  const PreferenceFields::Section& layout,
                                  Preferences& preferences) {
  forEachElement(section, [&](const wxXmlNode& element) {
    for (const PreferenceFields::Field& field : layout.fields) {
      if (element.GetName() != field.name) continue;
      // The generic lambda is compiled once for each accessor type. The branches need if
      // constexpr, as an assignment that suits one type would not compile for another.
      std::visit(
          [&](auto setting) {
            using Setting = decltype(setting);
            if constexpr (std::is_same_v<Setting, PreferenceFields::Text>) {
              // Text is assigned as it stands, so an empty element sets an empty string, whereas
              // an empty number or flag element changes nothing.
              setting(preferences) = textOf(element);
            } else if constexpr (std::is_same_v<Setting, PreferenceFields::Number>) {
              readNumber(textOf(element), setting(preferences));
            } else if constexpr (std::is_same_v<Setting, PreferenceFields::Flag>) {
              readFlag(textOf(element), setting(preferences));
            } else {
              // The list read replaces the old one whole; an element without rules empties it.
              setting(preferences) = readList(element, path + "/" + field.name, Names::rule);
            }
          },
          field.setting);
      // The element has found its field; without this return it would reach keep() and be stored
      // as unknown as well.
      return;
    }
    keep(element, path);
  });
}

std::vector<wxString> ConfigXmlReader::readList(const wxXmlNode& list, const wxString& path,
                                                const char* item) {
  std::vector<wxString> items;
  forEachElement(list, [&](const wxXmlNode& element) {
    if (element.GetName() == item) {
      // Empty items are added too; for filter rules, clamped() drops them later.
      items.push_back(textOf(element));
    } else {
      keep(element, path);
    }
  });
  return items;
}

void ConfigXmlReader::readUserBoards(const wxXmlNode& list, const wxString& path,
                                     Preferences& preferences) {
  // A second userBoards element replaces the boards of the first instead of adding to them.
  preferences.userBoards.clear();
  forEachElement(list, [&](const wxXmlNode& element) {
    if (element.GetName() != Names::board) return keep(element, path);
    UserBoard board;
    // Other elements inside a board are passed over and not kept; a path of names alone could not
    // tell one board from another.
    forEachElement(element, [&](const wxXmlNode& field) {
      if (field.GetName() == Names::name) board.name = textOf(field);
      if (field.GetName() == Names::url) board.url = textOf(field);
      if (field.GetName() == Names::category) board.category = textOf(field);
    });
    preferences.userBoards.push_back(board);
  });
}

void ConfigXmlReader::readSession(const wxXmlNode& element, const wxString& path,
                                  Session& session) {
  forEachElement(element, [&](const wxXmlNode& child) {
    const wxString name = child.GetName();
    const wxString childPath = path + "/" + name;
    if (name == Names::mainWindow) {
      session.mainWindow = readPlace(child);
    } else if (name == Names::threadView) {
      session.threadView = readPlace(child);
    } else if (name == Names::mainSashPosition) {
      int position = 0;
      // Read into a local first, so that text which is no number leaves the position as it was
      // instead of setting it to 0.
      if (readNumber(textOf(child), position)) session.mainSashPosition = position;
    } else if (name == Names::expandedCategories) {
      session.expandedCategories = readList(child, childPath, Names::category);
    } else if (name == Names::boardTabs) {
      readBoardTabs(child, childPath, session);
    } else if (name == Names::threadViewBoards) {
      readThreadViewBoards(child, childPath, session);
    } else {
      keep(child, path);
    }
  });
}

void ConfigXmlReader::readBoardTabs(const wxXmlNode& list, const wxString& path, Session& session) {
  // The tabs are not read yet, so the index cannot be checked against them here; clamped() does
  // that once the list is complete.
  session.frontBoardTab = numberAttribute(list, Names::front, session.frontBoardTab);
  forEachElement(list, [&](const wxXmlNode& element) {
    if (element.GetName() != Names::board) return keep(element, path);
    // A board whose address does not pass is added all the same, so that a front index of 2 still
    // means the third tab.
    session.boardTabs.push_back(
        {element.GetAttribute(Names::name), boardAttribute(element, Names::url)});
  });
}

void ConfigXmlReader::readThreadViewBoards(const wxXmlNode& list, const wxString& path,
                                           Session& session) {
  session.frontThreadViewBoard = numberAttribute(list, Names::front, session.frontThreadViewBoard);
  forEachElement(list, [&](const wxXmlNode& element) {
    if (element.GetName() != Names::board) return keep(element, path);
    ThreadViewBoard board;
    board.boardName = element.GetAttribute(Names::name);
    board.board = boardAttribute(element, Names::url);
    board.frontThread = numberAttribute(element, Names::front, board.frontThread);
    forEachElement(element, [&](const wxXmlNode& thread) {
      if (thread.GetName() == Names::thread) board.threads.push_back(readThreadTab(thread));
    });
    session.threadViewBoards.push_back(std::move(board));
  });
}

void ConfigXmlReader::keep(const wxXmlNode& element, const wxString& path) {
  // The copy constructor takes the attributes and children along but not the parent or siblings,
  // so the copy stands apart from the tree being read. Layout is dropped from the copy, and the
  // source stays unchanged.
  auto copy = std::make_unique<wxXmlNode>(element);
  dropLayout(*copy);
  kept.push_back({path, std::move(copy)});
}

}  // namespace Config
