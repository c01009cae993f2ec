#pragma once
// The program's command line: "l"/"print-log", "p"/"enable-plugin",
// "enable-for-dev=value" and one optional positional parameter.

#include <wx/arrstr.h>

#include "app/Problem.h"

class DebugLog;

enum class CommandLineResult {
  noArguments,  // nothing but the program name: no parser is built
  accepted,     // parsed; the log switch is absent
  printLog,     // parsed; the log switch is present
  invalid,      // the parser reported an error
};

// Parses args (args[0] is the program name) without printing any usage text.
CommandLineResult parseCommandLine(const wxArrayString& args);

struct CommandLineOutcome {
  CommandLineResult result = CommandLineResult::noArguments;
  // For the reader: "不正な引数です。。。" when the arguments are bad.
  Problems problems;
};

// The start-up step: parses args and opens log when asked.
CommandLineOutcome applyCommandLine(const wxArrayString& args, DebugLog& log);
