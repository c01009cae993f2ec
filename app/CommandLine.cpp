#include "app/CommandLine.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <vector>

#include "app/DebugLog.h"
#include "app/Translate.h"

namespace {

// Short switches take "-" or "/"; long names take "--". No help entry, no
// descriptions. The parameter is optional, so "-l" alone opens the log.
const wxCmdLineEntryDesc commandLineTable[] = {
    {wxCMD_LINE_SWITCH, "l", "print-log", nullptr, wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "p", "enable-plugin", nullptr, wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "enable-for-dev", nullptr, wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_NEEDS_SEPARATOR},
    {wxCMD_LINE_PARAM, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

}  // namespace

CommandLineResult parseCommandLine(const wxArrayString& args) {
  if (args.size() <= 1) return CommandLineResult::noArguments;
  // The value of "enable-for-dev" must be joined by "="; the toolkit's parser
  // would take the next argument as the value instead.
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--enable-for-dev") {
      if (wxMessageOutput* out = wxMessageOutput::Get())
        out->Printf("Option 'enable-for-dev' requires a value, '=' expected.\n");
      return CommandLineResult::invalid;
    }
  }
  std::vector<wxChar*> argv;
  for (const wxString& arg : args) argv.push_back(const_cast<wxChar*>(arg.wx_str()));
  argv.push_back(nullptr);
  wxCmdLineParser parser(static_cast<int>(args.size()), argv.data());
  parser.SetSwitchChars("-/");
  parser.EnableLongOptions(true);
  parser.SetDesc(commandLineTable);
  if (parser.Parse(false) != 0) return CommandLineResult::invalid;
  return parser.Found("l") ? CommandLineResult::printLog : CommandLineResult::accepted;
}

CommandLineOutcome applyCommandLine(const wxArrayString& args, DebugLog& log) {
  CommandLineOutcome outcome;
  outcome.result = parseCommandLine(args);
  if (outcome.result == CommandLineResult::invalid) {
    outcome.problems.push_back(
        Problem::message(tr("不正な引数です。。。"), wxString::FromUTF8("えらー")));
  } else if (outcome.result == CommandLineResult::printLog) {
    log.Open();
  }
  return outcome;
}
