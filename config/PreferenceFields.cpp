/*
 * Binds the names of the stored settings to the members of Preferences that hold them. sections()
 * returns a two-level table: a walker matches a section name, then a field name, and calls that
 * field's accessor with the Preferences at hand, getting a reference to read from or assign to.
 * The type wrapped around an accessor picks the variant's alternative, and with it how the
 * element's content is taken: text, number, flag or list of rules.
 */
#include "config/PreferenceFields.h"

namespace Config::PreferenceFields {

const std::vector<Section>& sections() {
  using P = Preferences;
  // Built on the first call and shared by later ones. The lambdas capture nothing, so they convert
  // to plain function pointers. An element tabLimit holding 12 inside system reaches the Number
  // accessor, which yields p.system.tabLimit. Once a name is changed here, the reader takes the
  // old element for an unknown one and the setting keeps the value it had.
  static const std::vector<Section> table = {
      {"display",
       {
           {"threadFontFace", Text([](P& p) -> wxString& { return p.display.threadFontFace; })},
           {"threadFontSize", Number([](P& p) -> int& { return p.display.threadFontSize; })},
       }},
      {"system",
       {
           {"timeoutSeconds", Number([](P& p) -> int& { return p.system.timeoutSeconds; })},
           {"rememberTabs", Flag([](P& p) -> bool& { return p.system.rememberTabs; })},
           {"limitRememberedTabs",
            Flag([](P& p) -> bool& { return p.system.limitRememberedTabs; })},
           {"tabLimit", Number([](P& p) -> int& { return p.system.tabLimit; })},
           {"noNewMessageJump", Flag([](P& p) -> bool& { return p.system.noNewMessageJump; })},
           {"logFolder", Text([](P& p) -> wxString& { return p.system.logFolder; })},
           {"boardListAddress",
            Text([](P& p) -> wxString& { return p.system.boardListAddress; })},
       }},
      {"proxy",
       {
           {"host", Text([](P& p) -> wxString& { return p.proxy.host; })},
           {"port", Number([](P& p) -> int& { return p.proxy.port; })},
       }},
      {"filters",
       {
           {"addresses", Rules([](P& p) -> std::vector<wxString>& { return p.filters.addresses; })},
           {"beIds", Rules([](P& p) -> std::vector<wxString>& { return p.filters.beIds; })},
           {"ids", Rules([](P& p) -> std::vector<wxString>& { return p.filters.ids; })},
           {"names", Rules([](P& p) -> std::vector<wxString>& { return p.filters.names; })},
           {"words", Rules([](P& p) -> std::vector<wxString>& { return p.filters.words; })},
           {"longMessages", Flag([](P& p) -> bool& { return p.filters.longMessages; })},
           {"longMessageMinimumLines",
            Number([](P& p) -> int& { return p.filters.longMessageMinimumLines; })},
           {"transparentForAll", Flag([](P& p) -> bool& { return p.filters.transparentForAll; })},
           {"asciiArts", Rules([](P& p) -> std::vector<wxString>& { return p.filters.asciiArts; })},
       }},
      {"writing",
       {
           {"name", Text([](P& p) -> wxString& { return p.writing.name; })},
           {"mail", Text([](P& p) -> wxString& { return p.writing.mail; })},
           {"sage", Flag([](P& p) -> bool& { return p.writing.sage; })},
       }},
  };
  return table;
}

}  // namespace Config::PreferenceFields
