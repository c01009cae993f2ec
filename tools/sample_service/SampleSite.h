#pragma once
// Everything the sample service serves, made once at start-up: the board
// menu in the old form "/bbstable.html" and in today's "/bbsmenu.html", each
// board's "/<board>/subject.txt" and each thread's "/<board>/dat/<key>.dat",
// in Shift_JIS, with their gzip form, validators and content type.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace SampleService {

struct SampleBoard;

struct SampleDocument {
  std::string contentType;
  std::string body;  // Shift_JIS
  std::string gzipBody;
  std::string lastModified;  // an HTTP date
  std::string eTag;          // of the plain body, quoted
};

// A document of the site's kind made from UTF-8 text: encoded in Shift_JIS,
// gzipped, dated and tagged.
SampleDocument makeSampleDocument(const std::string& contentType, const std::string& utf8,
                                  long long lastModified);

// A thread's dat document with messages more at its end, each a reply in the
// service's form (name, mail, a date with an ID, a body), UTF-8 bodies given;
// re-encoded, re-gzipped and dated lastModified, as the service serves a
// thread that has grown.
SampleDocument withMessagesAppended(const SampleDocument& dat,
                                    const std::vector<std::string>& utf8Bodies,
                                    long long lastModified);

// A thread's dat document with one more line, given as Shift_JIS bytes with
// its line end, dated lastModified.
SampleDocument withLineAppended(const SampleDocument& dat, const std::string& shiftJisLine,
                                long long lastModified);

// Today's menu with the boards of movedBoards on their new servers.
SampleDocument todaysMenuDocument(const std::map<std::string, std::string>& movedBoards);

// A board's subject.txt document in which the thread with threadKey shows
// count messages, dated lastModified: the list of a board whose thread grew.
SampleDocument withThreadCount(const SampleDocument& subject, const std::string& threadKey,
                               std::size_t count, long long lastModified);

class SampleSite {
 public:
  SampleSite();

  // The document at path ("/" is the board list), or null.
  const SampleDocument* find(const std::string& path) const;
  const std::map<std::string, SampleDocument>& documents() const { return byPath; }

 private:
  void add(const std::string& path, const std::string& contentType, const std::string& utf8,
           long long lastModified);
  void addBoard(const SampleBoard& board, int boardIndex);

  std::map<std::string, SampleDocument> byPath;
};

// "Wed, 01 May 2024 12:00:00 GMT".
std::string httpDate(long long secondsSince1970);

// The gzip form of bytes, at a zlib compression level (Z_DEFAULT_COMPRESSION
// is -1).
std::string gzipBytes(const std::string& bytes, int level = -1);

}  // namespace SampleService
