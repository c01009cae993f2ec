/*
 * Runs the command line handling over a table of argument lists, checking for each whether it is
 * refused with one problem and whether it opens the log. A refusal comes back in the outcome and
 * is not shown, so the recorder of messages must stay empty. A separate test covers a command line
 * with nothing but the program's name.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "app/DebugLog.h"
#include "support/RecordingUiRequests.h"
#include "support/TempDir.h"

namespace {

struct CommandLineCase {
  std::vector<const char*> args;  // without the program name
  bool boxShown;
  bool logOn;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AsksForTheBoxOrOpensTheLog) {
  const CommandLineCase& c = GetParam();
  WorkingDirectory wd;
  RecordingUiRequests ui;
  DebugLog log;
  wxArrayString args;
  args.push_back("kestrune");
  for (const char* a : c.args) args.push_back(a);

  const CommandLineOutcome outcome = applyCommandLine(args, log);

  EXPECT_EQ(outcome.result == CommandLineResult::invalid, c.boxShown);
  if (c.boxShown) {
    // An ASSERT, as the next lines index the first problem and must not run on an empty list.
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_EQ(outcome.problems[0].text, wxString::FromUTF8("不正な引数です。。。"));
    EXPECT_EQ(outcome.problems[0].caption, wxString::FromUTF8("えらー"));
  } else {
    EXPECT_TRUE(outcome.problems.empty());
  }
  // The program shows it once the command line is read.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(log.isEnabled(), c.logOn);
  EXPECT_EQ(fileExists(wd.file("kestrune.log")), c.logOn);
}

// The value of --enable-for-dev passes only when joined by "=", and after "--" the same word is a
// plain argument. One plain argument is accepted and two are refused. A refused line leaves the
// log off even when it holds -l.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    testing::Values(CommandLineCase{{}, false, false},
                    CommandLineCase{{"-l", "thread"}, false, true},
                    CommandLineCase{{"/l", "thread"}, false, true},
                    CommandLineCase{{"--print-log", "thread"}, false, true},
                    CommandLineCase{{"-l"}, false, true},
                    CommandLineCase{{"-p", "thread"}, false, false},
                    CommandLineCase{{"--enable-plugin", "thread"}, false, false},
                    CommandLineCase{{"--enable-for-dev=1", "thread"}, false, false},
                    CommandLineCase{{"--enable-for-dev"}, true, false},
                    CommandLineCase{{"--", "--enable-for-dev"}, false, false},
                    CommandLineCase{{"--enable-for-dev", "1", "thread"}, true, false},
                    CommandLineCase{{"-x", "-l", "thread"}, true, false},
                    CommandLineCase{{"-h"}, true, false}, CommandLineCase{{"--help"}, true, false},
                    CommandLineCase{{"-l", "one", "two"}, true, false}));

// The program's name does not count as an argument, and this case has a result of its own; the
// table's first row shows only that it is not invalid.
TEST(CommandLineParse, NoArgumentsBuildsNoParser) {
  wxArrayString args;
  args.push_back("kestrune");
  EXPECT_EQ(parseCommandLine(args), CommandLineResult::noArguments);
}

}  // namespace
