#pragma once
// The program's command line: "l"/"print-log", "p"/"enable-plugin",
// "enable-for-dev=value" and one optional positional parameter.

#include <wx/arrstr.h>

class DebugLog;

enum class CommandLineResult {
  noArguments,  // nothing but the program name: no parser is built
  accepted,     // parsed; the log switch is absent
  printLog,     // parsed; the log switch is present
  invalid,      // the parser reported an error
};

// Parses args (args[0] is the program name) without printing any usage text.
CommandLineResult parseCommandLine(const wxArrayString& args);

// The start-up step: parses args, shows "不正な引数です。。。" through the
// user-interface requests when they are bad, and opens log when asked.
CommandLineResult applyCommandLine(const wxArrayString& args, DebugLog& log);
