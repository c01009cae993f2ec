#pragma once
// The store's layout of the reader's settings as data: each section of the
// file with its elements and the setting each one holds. The reader and the
// writer walk the same table, so a name cannot differ between the two.
// (User-defined boards and the session are records; they are laid out by
// hand.)

#include <wx/string.h>

#include <variant>
#include <vector>

#include "config/Preferences.h"

namespace Config::PreferenceFields {

using Text = wxString& (*)(Preferences&);
using Number = int& (*)(Preferences&);
using Flag = bool& (*)(Preferences&);
using Rules = std::vector<wxString>& (*)(Preferences&);  // <rule> elements

struct Field {
  const char* name;
  std::variant<Text, Number, Flag, Rules> setting;
};

struct Section {
  const char* name;
  std::vector<Field> fields;
};

const std::vector<Section>& sections();

}  // namespace Config::PreferenceFields
