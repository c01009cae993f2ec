/*
 * Loads an XML file with wxXmlDocument and appends one vector to the list for each element under
 * the root. Its first entry carries that element's own first attribute, and the entries after it
 * come from its child elements. Attributes count by position, not by name.
 */
#include "support/BoardListXmlOracle.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <utility>
#include <vector>

namespace {

// Moves the caller's cursor on by one, so repeated calls walk the attributes; past the last one it
// keeps giving empty strings.
wxString attributeOrEmpty(const wxXmlAttribute*& attribute) {
  if (attribute == nullptr) return wxString();
  const wxString value = attribute->GetValue();
  attribute = attribute->GetNext();
  return value;
}

}  // namespace

bool appendBoardListThroughToolkit(const wxString& path, BBS::ListMaker::BoardList& list) {
  wxXmlDocument document;
  {
    // Silences the toolkit's log messages for a failed load until the block ends.
    const wxLogNull quiet;
    if (!document.Load(path, "UTF-8")) return false;
  }
  for (const wxXmlNode* categoryNode = document.GetRoot()->GetChildren(); categoryNode != nullptr;
       categoryNode = categoryNode->GetNext()) {
    if (categoryNode->GetType() != wxXML_ELEMENT_NODE) continue;
    std::vector<BBS::ListMaker::BoardInfo> category;
    const wxXmlAttribute* categoryAttribute = categoryNode->GetAttributes();
    category.push_back({wxString(), attributeOrEmpty(categoryAttribute), wxString()});
    for (const wxXmlNode* boardNode = categoryNode->GetChildren(); boardNode != nullptr;
         boardNode = boardNode->GetNext()) {
      if (boardNode->GetType() != wxXML_ELEMENT_NODE) continue;
      const wxXmlAttribute* attribute = boardNode->GetAttributes();
      BBS::ListMaker::BoardInfo board;
      // The order of these three calls matters: an element with two attributes gets a url and a
      // name, and an empty id.
      board.url = attributeOrEmpty(attribute);
      board.name = attributeOrEmpty(attribute);
      board.id = attributeOrEmpty(attribute);
      category.push_back(std::move(board));
    }
    list.push_back(std::move(category));
  }
  return true;
}
