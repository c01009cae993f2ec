#include "gui/support/SampleThreadPage.h"

#include <string>

#include "bbs/coe/Translator.h"
#include "gui/support/SampleServiceFixture.h"
#include "support/TempDir.h"

TranslatedThread sampleThreadPage(int repeats) {
  const std::string board = SampleServiceOnLoopback::firstBoard().key;
  std::string dat;
  for (const std::string& key : SampleServiceOnLoopback::threadKeys(board)) {
    const std::string& body = sampleSite().find("/" + board + "/dat/" + key + ".dat")->body;
    if (body.size() > dat.size()) dat = body;
  }
  std::string bytes;
  for (int i = 0; i < repeats; ++i) bytes += dat;
  TempDir dir;
  writeFileBytes(dir.file("thread.dat"), bytes);
  TranslatedThread thread;
  BBS::Coe::Translator translator;
  thread.title = translator.translate(wxString::FromUTF8(dir.file("thread.dat")), thread.page);
  return thread;
}
