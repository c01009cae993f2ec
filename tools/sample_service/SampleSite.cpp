/*
 * Turns the generated menus and threads into ready-to-send documents held in a map by path. The
 * constructor adds both menus, then each board's dat files and subject list; each text passes
 * through makeSampleDocument, which encodes, compresses, dates and tags it. The functions that
 * take a document and return a changed one work on a copy, so the site's own documents stay as
 * they were. They must redo the gzip form and the tag after changing the body, since both are
 * derived from its final bytes.
 */
#include "tools/sample_service/SampleSite.h"

#include "app/Settings.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleMenuPages.h"
#include "tools/sample_service/SampleThreadMaker.h"
#include "tools/sample_service/ShiftJisEncoder.h"

namespace SampleService {

namespace {

// The board-list pages' own dates: 2024-05-01 00:00:00 UTC for the old
// form, 2026-03-06 00:00:00 UTC for today's.
constexpr long long boardListTime = 1714521600;
constexpr long long todaysMenuTime = 1772755200;

}  // namespace

// One deflate call with Z_FINISH is enough because deflateBound gives the largest size the output
// can need. In the window argument, 15 asks for the largest window and the added 16 for a gzip
// wrapper instead of a zlib one. The stream is freed before the result is tested, so a failed
// deflate does not leak it.
std::string gzipBytes(const std::string& bytes, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

namespace {

// FNV-1a: stable across runs, so a browser's cached copy stays valid.
std::string entityTag(const std::string& bytes) {
  // The bytes are read as unsigned char, because a sign-extended Shift_JIS byte would change the
  // upper bits of the hash. The text takes 16 hex digits, two quotes and a terminator, 19 bytes of
  // the 24.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

// The day and month names come from fixed English tables, as HTTP requires, whatever the locale.
// For example, 1714521600 gives "Wed, 01 May 2024 00:00:00 GMT".
std::string httpDate(long long secondsSince1970) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t time = static_cast<std::time_t>(secondsSince1970);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[parts.tm_wday],
                parts.tm_mday, months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                parts.tm_min, parts.tm_sec);
  return text;
}

SampleSite::SampleSite() {
  add("/bbstable.html", "text/html; charset=Shift_JIS", oldFormMenuPage(), boardListTime);
  add("/bbsmenu.html", "text/html; charset=Shift_JIS", todaysMenuPage(), todaysMenuTime);
  // The index runs on through both lists without restarting. It seeds each board's threads, so
  // inserting a board in the middle gives the boards after it different threads.
  int boardIndex = 0;
  for (const auto* categories : {&sampleCategories(), &sisterCategories()}) {
    for (const SampleCategory& category : *categories) {
      for (const SampleBoard& board : category.boards) addBoard(board, boardIndex++);
    }
  }
}

// The threads arrive with the newest last post first, so the list follows that order and takes its
// date from the front thread; there must be at least one. Paths hold the board key but no server,
// so a second board with the same key would replace documents of the first.
void SampleSite::addBoard(const SampleBoard& board, int boardIndex) {
  const std::vector<SampleThread> threads = makeSampleThreads(board, boardIndex);
  std::string subject;
  for (const SampleThread& thread : threads) {
    subject +=
        thread.key + ".dat<>" + thread.title + " (" + std::to_string(thread.lines.size()) + ")\n";
    std::string dat;
    for (const std::string& line : thread.lines) dat += line + "\n";
    add("/" + board.key + "/dat/" + thread.key + ".dat", "text/plain; charset=Shift_JIS", dat,
        thread.lastPostTime);
  }
  add("/" + board.key + "/subject.txt", "text/plain; charset=Shift_JIS", subject,
      threads.front().lastPostTime);
}

SampleDocument makeSampleDocument(const std::string& contentType, const std::string& utf8,
                                  long long lastModified) {
  SampleDocument document;
  document.contentType = contentType;
  document.body = toShiftJis(utf8);
  document.gzipBody = gzipBytes(document.body);
  document.lastModified = httpDate(lastModified);
  document.eTag = entityTag(document.body);
  return document;
}

SampleDocument todaysMenuDocument(const std::map<std::string, std::string>& movedBoards) {
  // A day later than the menu before the moves.
  return makeSampleDocument("text/html; charset=Shift_JIS", todaysMenuPage(movedBoards),
                            todaysMenuTime + (movedBoards.empty() ? 0 : 24 * 60 * 60));
}

// The old body stays unchanged as the start of the new one, so a reader can fetch just the added
// bytes. It must end with a newline, or the first added message would run into the last line. With
// no bodies given, only the date changes.
SampleDocument withMessagesAppended(const SampleDocument& dat,
                                    const std::vector<std::string>& utf8Bodies,
                                    long long lastModified) {
  SampleDocument document = dat;
  for (const std::string& body : utf8Bodies) {
    document.body +=
        toShiftJis("名無しさん<>sage<>2024/05/01(水) 12:00:00.00 ID:Appended0<> " + body + " <>\n");
  }
  document.gzipBody = gzipBytes(document.body);
  document.lastModified = httpDate(lastModified);
  document.eTag = entityTag(document.body);
  return document;
}

// The line skips toShiftJis, which takes UTF-8; its bytes are appended exactly as given.
SampleDocument withLineAppended(const SampleDocument& dat, const std::string& shiftJisLine,
                                long long lastModified) {
  SampleDocument document = dat;
  document.body += shiftJisLine;
  document.gzipBody = gzipBytes(document.body);
  document.lastModified = httpDate(lastModified);
  document.eTag = entityTag(document.body);
  return document;
}

SampleDocument withThreadCount(const SampleDocument& subject, const std::string& threadKey,
                               std::size_t count, long long lastModified) {
  SampleDocument document = subject;
  const std::string start = threadKey + ".dat<>";
  // Searching bytes for a newline or a parenthesis cannot hit half a character, since the second
  // byte of a Shift_JIS pair is never below 0x40. If no line has the key, the body and tag stay
  // the same and only the date is new.
  for (std::size_t line = 0; line < document.body.size();) {
    std::size_t end = document.body.find('\n', line);
    if (end == std::string::npos) end = document.body.size();
    if (document.body.compare(line, start.size(), start) == 0) {
      // The count is the last parenthesised group of the line, in ASCII.
      const std::size_t open = document.body.rfind('(', end);
      // The backward search could run into an earlier line, hence the test against the line's
      // start. A title with "(2024)" before the final "(37)" keeps its year, and only "(37)" is
      // replaced.
      if (open != std::string::npos && open > line) {
        document.body.replace(open, end - open, "(" + std::to_string(count) + ")");
      }
      break;
    }
    line = end + 1;
  }
  document.gzipBody = gzipBytes(document.body);
  document.lastModified = httpDate(lastModified);
  document.eTag = entityTag(document.body);
  return document;
}

void SampleSite::add(const std::string& path, const std::string& contentType,
                     const std::string& utf8, long long lastModified) {
  byPath[path] = makeSampleDocument(contentType, utf8, lastModified);
}

// The match is exact except for "/". The pointer refers to an entry of the map, which is filled
// only during construction, so it holds as long as the site does.
const SampleDocument* SampleSite::find(const std::string& path) const {
  const auto found = byPath.find(path == "/" ? "/bbstable.html" : path);
  return found == byPath.end() ? nullptr : &found->second;
}

}  // namespace SampleService
