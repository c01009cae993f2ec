/*
 * Makes dat texts in memory and has the translator turn them into pages. The repeated pages start
 * from the longest thread of the first sample board, while the stranger's thread is generated, and
 * all of them end in translated().
 */
#include "gui/support/SampleThreadPage.h"

#include <string>

#include "app/Settings.h"
#include "bbs/coe/Translator.h"
#include "gui/support/SampleServiceFixture.h"
#include "support/TempDir.h"

namespace {

// The translator reads a file, so the bytes go through a temporary one; dir has to live until
// translate() has returned the title and filled the page.
TranslatedThread translated(const std::string& dat) {
  TempDir dir;
  writeFileBytes(dir.file("thread.dat"), dat);
  TranslatedThread thread;
  BBS::Coe::Translator translator;
  thread.title = translator.translate(wxString::FromUTF8(dir.file("thread.dat")), thread.page);
  return thread;
}

std::string longestSampleDat() {
  const std::string board = SampleServiceOnLoopback::firstBoard().key;
  std::string dat;
  for (const std::string& key : SampleServiceOnLoopback::threadKeys(board)) {
    const std::string& body = sampleSite().find("/" + board + "/dat/" + key + ".dat")->body;
    // Strictly longer, so the first of equally long threads stays chosen.
    if (body.size() > dat.size()) dat = body;
  }
  return dat;
}

}  // namespace

TranslatedThread translatedThread(const std::string& dat) { return translated(dat); }

TranslatedThread sampleThreadPage(int repeats) {
  const std::string dat = longestSampleDat();
  std::string bytes;
  for (int i = 0; i < repeats; ++i) bytes += dat;
  return translated(bytes);
}

TranslatedThread strangersThreadPage() {
  std::string body;
  // 1,365 letters and 1,364 spaces make 2,729 bytes. With the other fields a line has 2,784, and
  // only the first line carries a title.
  for (int i = 0; i < 1365; ++i) body += i == 0 ? "a" : " a";
  std::string dat;
  for (int i = 0; i < 1000; ++i) {
    dat += "stranger<>sage<>2024/05/01 12:00:00.00 ID:stranger<>" + body + "<>" +
           (i == 0 ? "letters" : "") + "\n";
  }
  return translated(dat);
}

TranslatedThread largestThreadPage() {
  const std::string dat = longestSampleDat();
  std::string bytes;
  while (bytes.size() + dat.size() <= Settings::maxDatBytes) bytes += dat;
  // The rest of the room in whole lines.
  std::size_t end = Settings::maxDatBytes - bytes.size();
  end = dat.rfind('\n', end);
  if (end != std::string::npos) bytes.append(dat, 0, end + 1);
  return translated(bytes);
}
