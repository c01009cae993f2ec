#pragma once
// Turns a stored dat file (one message a line, fields separated by "<>") into
// the HTML page the thread view shows, and gives the thread's title. The page
// shows the title once, above the messages; each message starts with its
// number (every line of the file counts, as the posters count) and carries a
// link target named after it. Reply anchors become links to their message
// inside the page, web addresses coloured links, and a message keeps no
// markup but the service's own (see MessageMarkup). Each call works on its
// own; a translator holds nothing but its options and the last title, so a
// worker thread may use one of its own without locks.

#include <wx/string.h>

#include <cstddef>

namespace BBS::Coe {

class MessageFilter;

// What a web address points at; each class has its own link colour.
enum class UrlClass { threadLink, video, image, other };

class Translator {
 public:
  struct Options {
    // The thread the page shows: reply anchors into another thread keep
    // their text without a link. Empty keys: every anchor is taken as one
    // into this thread.
    wxString boardKey;
    wxString threadKey;
    // The first message that arrived since the thread was last read; a line
    // "ここから新着" stands before it. 0: none is new.
    std::size_t firstNewMessage = 0;
    // The reader's filters, or null; not owned, read during translate.
    const MessageFilter* filter = nullptr;
  };

  Translator();
  explicit Translator(Options options);
  virtual ~Translator();
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Reads the dat file at datPath, overwrites page with the HTML page and
  // returns the title. A missing or unreadable file gives a page without
  // messages and an empty title.
  virtual const wxString& translate(const wxString& datPath, wxString& page);

  // How many messages (lines) the last translate read.
  std::size_t messageCount() const { return messages; }

  // Every message of a page starts with this text (its link target), and
  // nothing else in the page's body does.
  static const wchar_t* const messageStart;
  // The link target before the first new message.
  static const wchar_t* const newMessagesAnchor;

  // Appends text with each web address turned into a coloured link.
  static void linkUrls(const wxString& text, wxString& out);
  static UrlClass classifyUrl(const wxString& url);

 private:
  Options options;
  wxString title;
  std::size_t messages = 0;
};

}  // namespace BBS::Coe
