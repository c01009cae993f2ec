#pragma once
// Elements of a loaded store that this program does not know, each with the
// path of the element it stood in ("config/filters"). They are written back
// there, so that a store written by a newer program loses nothing when this
// one writes it again.

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

namespace Config {

struct KeptElement {
  wxString parentPath;
  std::unique_ptr<wxXmlNode> element;
};

using KeptElements = std::vector<KeptElement>;

}  // namespace Config
