/*
 * Builds the store's document as a tree in memory; putting it on disk is left to the caller. The
 * preference table, the user boards and the session are written in turn under one root through
 * ElementWriter, which passes values through xmlText(). The kept elements come last, because their
 * parents are looked up by name in the finished tree. Nodes are made with plain new and belong to
 * the tree once attached; the returned document owns the root and with it everything below.
 */
#include "config/xml/ConfigXmlWriter.h"

#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include "app/Settings.h"
#include "config/xml/ConfigXmlNames.h"
#include "config/xml/XmlText.h"
#include "config/PreferenceFields.h"

namespace Config {

namespace {

namespace Names = XmlNames;

// Adds children at the end of an element without walking its children each
// time, as the toolkit's AddChild does: a list of thousands of rules stays
// quick to write.
class ElementWriter {
 public:
  // The target is borrowed, and a fresh writer takes it to have no children yet: last starts as
  // null whatever the element holds.
  explicit ElementWriter(wxXmlNode* target) : element(target) {}
  // One writer per element, or the copies' last children would differ.
  ElementWriter(const ElementWriter&) = delete;
  ElementWriter& operator=(const ElementWriter&) = delete;

  // The child is attached before its writer is returned, so a caller may drop the result and the
  // element still stands. Returning by value works although copying is deleted, since the
  // temporary is built directly in the caller's place.
  ElementWriter add(const wxString& name) {
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    append(child);
    return ElementWriter(child);
  }
  ElementWriter& text(const wxString& value) {
    const wxString content = xmlText(value);
    // An empty value, or one whose characters are all dropped, leaves the element without a text
    // node; the element itself is still written.
    if (!content.empty()) append(new wxXmlNode(wxXML_TEXT_NODE, wxString(), content));
    return *this;
  }
  ElementWriter& attribute(const char* name, const wxString& value) {
    // Names, addresses and titles: a longer one is no real one.
    element->AddAttribute(name, xmlText(value, Settings::maxStoredTextCharacters));
    return *this;
  }
  ElementWriter& attribute(const char* name, long long value) {
    return attribute(name, wxString::Format("%lld", value));
  }
  void add(const wxString& name, const wxString& value) { add(name).text(value); }
  void add(const wxString& name, int value) { add(name).text(wxString::Format("%d", value)); }
  // A plain char literal given as the value would land here and be written as "true", since
  // pointer to bool is a built-in conversion and wxString a user-defined one. Pass text as a
  // wxString.
  void add(const wxString& name, bool value) { add(name).text(value ? "true" : "false"); }
  void addList(const wxString& name, const char* item, const std::vector<wxString>& values) {
    ElementWriter list = add(name);
    for (const wxString& value : values) list.add(item, value);
  }

 private:
  // Puts the child behind the last one this writer added, in constant time. It holds only while
  // nothing else adds children to the same element: one added past the writer would end up behind
  // those the writer adds later.
  void append(wxXmlNode* child) {
    // wxXmlNode takes ownership of its children.
    if (last == nullptr) {
      element->AddChild(child);
    } else {
      element->InsertChildAfter(child, last);
    }
    last = child;
  }

  wxXmlNode* element;
  wxXmlNode* last = nullptr;
};

// A place that was never stored gives no element at all, so it cannot be mistaken for a window at
// 0, 0 with no size.
void writePlace(ElementWriter& session, const char* name, const std::optional<WindowPlace>& place) {
  if (!place) return;
  session.add(name)
      .attribute(Names::x, place->x)
      .attribute(Names::y, place->y)
      .attribute(Names::width, place->width)
      .attribute(Names::height, place->height)
      .attribute(Names::maximized, place->maximized ? "true" : "false");
}

// An empty address is written as an empty text, which reads back as one.
wxString urlOf(const BBS::BoardAddress& board) { return board.empty() ? wxString() : board.url(); }

// Takes the temporary writer that root.add() returns. Boards and threads are nested loops, each
// with a writer of its own level, so the order of the tabs in the file is their order in the
// session.
void writeSession(ElementWriter&& session, const Session& s) {
  writePlace(session, Names::mainWindow, s.mainWindow);
  writePlace(session, Names::threadView, s.threadView);
  if (s.mainSashPosition) session.add(Names::mainSashPosition, *s.mainSashPosition);
  session.addList(Names::expandedCategories, Names::category, s.expandedCategories);
  ElementWriter boardTabs = session.add(Names::boardTabs);
  boardTabs.attribute(Names::front, s.frontBoardTab);
  for (const BoardTab& tab : s.boardTabs) {
    boardTabs.add(Names::board)
        .attribute(Names::name, tab.boardName)
        .attribute(Names::url, urlOf(tab.board));
  }
  ElementWriter boards = session.add(Names::threadViewBoards);
  boards.attribute(Names::front, s.frontThreadViewBoard);
  for (const ThreadViewBoard& board : s.threadViewBoards) {
    ElementWriter element = boards.add(Names::board);
    element.attribute(Names::name, board.boardName)
        .attribute(Names::url, urlOf(board.board))
        .attribute(Names::front, board.frontThread);
    for (const ThreadTab& tab : board.threads) {
      // Each thread carries its own board's name and address besides those of the board element
      // around it; neither is derived from the other. The cast on lastViewed selects the integer
      // overload of attribute().
      element.add(Names::thread)
          .attribute(Names::boardName, tab.boardName)
          .attribute(Names::boardUrl, urlOf(tab.thread.board()))
          .attribute(Names::key, tab.thread.threadKey())
          .attribute(Names::title, tab.title)
          .attribute(Names::scrollMessage, tab.scrollMessage)
          .attribute(Names::lastViewed, static_cast<long long>(tab.lastViewed));
    }
  }
}

// The element that path names ("config/filters"): the first of each name.
wxXmlNode* elementAt(wxXmlNode* root, const wxString& path) {
  wxXmlNode* at = root;
  wxStringTokenizer parts(path, "/");
  // The first part has to be the root's own name. With the root "config", "config/filters" goes on
  // to look for a child "filters", and "config" alone gives the root itself.
  if (parts.GetNextToken() != root->GetName()) return nullptr;
  while (at != nullptr && parts.HasMoreTokens()) {
    const wxString name = parts.GetNextToken();
    wxXmlNode* child = at->GetChildren();
    // Text and comment nodes are children too, so the type is checked along with the name.
    while (child != nullptr &&
           (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != name)) {
      child = child->GetNext();
    }
    // A part that is not found makes this null, which ends the outer loop and is the result.
    at = child;
  }
  return at;
}

}  // namespace

std::unique_ptr<wxXmlDocument> writeConfigXml(const Preferences& preferences,
                                              const Session& session, const KeptElements& kept) {
  auto* rootElement = new wxXmlNode(wxXML_ELEMENT_NODE, Names::root);
  rootElement->AddAttribute(Names::version, "1");
  ElementWriter root(rootElement);
  // The table's accessors give references for reading and writing alike.
  Preferences values = preferences;
  for (const PreferenceFields::Section& section : PreferenceFields::sections()) {
    ElementWriter element = root.add(section.name);
    for (const PreferenceFields::Field& field : section.fields) {
      // Each field holds one of several accessor types, and the type its accessor returns picks
      // the add() overload: a bool becomes "true" or "false", an int its digits. The branch must
      // be constexpr, since a list of rules fits none of those overloads and would not compile
      // there.
      std::visit(
          [&](auto setting) {
            using Setting = decltype(setting);
            if constexpr (std::is_same_v<Setting, PreferenceFields::Rules>) {
              element.addList(field.name, Names::rule, setting(values));
            } else {
              element.add(field.name, setting(values));
            }
          },
          field.setting);
    }
  }
  ElementWriter boards = root.add(Names::userBoards);
  for (const UserBoard& board : preferences.userBoards) {
    ElementWriter element = boards.add(Names::board);
    element.add(Names::name, board.name);
    element.add(Names::url, board.url);
    element.add(Names::category, board.category);
  }
  writeSession(root.add(Names::session), session);

  // Must stay behind all the writers' work. AddChild() goes past their record of the last child,
  // so anything a writer added afterwards would be put in front of the kept elements.
  for (const KeptElement& element : kept) {
    wxXmlNode* parent = elementAt(rootElement, element.parentPath);
    // Copies the node with its attributes and children. The kept list retains its own, so the next
    // save can write them again. An element whose parent is not in the new tree is left out.
    if (parent != nullptr) parent->AddChild(new wxXmlNode(*element.element));
  }
  auto document = std::make_unique<wxXmlDocument>();
  document->SetRoot(rootElement);
  return document;
}

}  // namespace Config
