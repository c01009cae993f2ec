#include "bbs/coe/Translator.h"

#include <wx/filename.h>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "bbs/address/ServiceDomains.h"
#include "bbs/links/JumpLink.h"
#include "bbs/text/MarkupSearch.h"
#include "bbs/coe/BareReplyAnchor.h"
#include "bbs/coe/DatLine.h"
#include "bbs/coe/MessageFilter.h"
#include "bbs/coe/MessageMarkup.h"
#include "bbs/text/ShiftJisBlockReader.h"

namespace BBS::Coe {

namespace {

using namespace std::string_view_literals;

constexpr auto none = std::wstring_view::npos;

const wchar_t* const pageHead =
    L"<html> \n<head> \n"
    L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"> \n<title>";
const wchar_t* const headEnd = L"</title> \n</head>  \n<body>   \n";
const wchar_t* const pageTail = L"</body> \n</html> \n";

std::wstring_view view(const wxString& text) {
  return std::wstring_view(text.wx_str(), text.length());
}

void append(wxString& out, std::wstring_view text) { out.append(text.data(), text.size()); }

std::wstring widen(const char* ascii) {
  return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Characters an address may hold after its "://": printable ASCII except the
// ones that end it in HTML text and attributes.
bool isAddressCharacter(wchar_t c) {
  return c > L' ' && c <= L'~' && c != L'<' && c != L'>' && c != L'"';
}

bool endsWith(std::wstring_view text, std::size_t end, std::wstring_view what) {
  return end >= what.size() && text.substr(end - what.size(), what.size()) == what;
}

// Where the address whose "://" is at position at starts, and whether its
// scheme was written without the leading "h"; false when it has no scheme.
bool findAddressStart(std::wstring_view text, std::size_t at, std::size_t& start, bool& lacksH) {
  static constexpr std::array<std::pair<std::wstring_view, bool>, 4> schemes{
      {{L"https", false}, {L"ttps", true}, {L"http", false}, {L"ttp", true}}};
  for (const auto& [scheme, withoutH] : schemes) {
    if (endsWith(text, at, scheme)) {
      start = at - scheme.size();
      lacksH = withoutH;
      return true;
    }
  }
  return false;
}

bool contains(std::wstring_view text, std::wstring_view what) { return text.find(what) != none; }

// Whether url names a thread of one of the services: its web reader
// ("." + domain + "/test/read.cgi/") or its smartphone reader ("itest." +
// domain + "/", then "/test/read.cgi/").
bool namesServiceThread(std::wstring_view url) {
  struct Markers {
    std::wstring reader, smartphone;
  };
  static const std::vector<Markers> markers = [] {
    std::vector<Markers> made;
    for (const auto& entry : ServiceDomains::all()) {
      const std::wstring domain(entry.domain);
      made.push_back({L"." + domain + L"/test/read.cgi/", L"itest." + domain + L"/"});
    }
    return made;
  }();
  for (const Markers& marker : markers) {
    if (contains(url, marker.reader)) return true;
    const std::size_t itest = url.find(marker.smartphone);
    if (itest != none &&
        url.find(L"/test/read.cgi/", itest + marker.smartphone.size()) != none) {
      return true;
    }
  }
  return false;
}

UrlClass classify(std::wstring_view url) {
  static const std::vector<std::wstring> videoMarkers = [] {
    std::vector<std::wstring> markers;
    for (const char* marker : Settings::videoMarkers) markers.push_back(widen(marker));
    return markers;
  }();
  static constexpr std::array<std::wstring_view, 5> imageMarkers{L".jpg", L".png", L".gif", L".tif",
                                                                 L".tiff"};
  if (namesServiceThread(url)) return UrlClass::threadLink;
  for (const auto& marker : videoMarkers) {
    if (contains(url, marker)) return UrlClass::video;
  }
  for (const auto& marker : imageMarkers) {
    if (contains(url, marker)) return UrlClass::image;
  }
  return UrlClass::other;
}

std::wstring_view fontOpening(UrlClass urlClass) {
  switch (urlClass) {
    case UrlClass::threadLink:
      return L"<font color=\"#663333\">";
    case UrlClass::image:
      return L"<font color=\"#CC6600\">";
    case UrlClass::video:
      return L"<font color=\"#FF3300\">";
    case UrlClass::other:
      break;
  }
  return {};
}

// Writes text with the reply anchors posters wrote without the service's
// link made links inside the page, showing what was written.
void appendReplyLinked(wxString& out, std::wstring_view text) {
  std::size_t copied = 0;
  std::size_t at = BareReplyAnchor::nextCandidate(text, 0);
  while (at != none) {
    const auto anchor = BareReplyAnchor::read(text, at);
    if (!anchor) {
      at = BareReplyAnchor::nextCandidate(text, at + 1);
      continue;
    }
    append(out, text.substr(copied, at - copied));
    out << L"<a href=\"#";
    append(out, anchor->numbers);
    out << L"\">";
    append(out, text.substr(at, anchor->length));
    out << L"</a>";
    copied = at + anchor->length;
    at = BareReplyAnchor::nextCandidate(text, copied);
  }
  append(out, text.substr(copied));
}

// Each address is linked once, where it stands, scanning left to right, so
// text already inside a link made here is never looked at again; what stands
// between addresses is written by appendPlain.
template <typename PlainWriter>
void linkAddresses(std::wstring_view text, wxString& out, PlainWriter appendPlain) {
  std::size_t copied = 0;
  std::size_t at = findMarkup(text, L"://");
  while (at != none) {
    std::size_t start = 0;
    bool lacksH = false;
    // The scheme is checked before the address is measured, so a "://" with
    // none costs nothing and each character is scanned once.
    if (!findAddressStart(text, at, start, lacksH) || start < copied) {
      at = findMarkup(text, L"://", at + 3);
      continue;
    }
    std::size_t end = at + 3;
    while (end < text.size() && isAddressCharacter(text[end])) ++end;
    // A scheme with nothing after it names no place to go, so it stays text
    // rather than becoming a link that leads nowhere.
    if (end == at + 3) {
      at = findMarkup(text, L"://", at + 3);
      continue;
    }
    std::wstring_view url = text.substr(start, end - start);
    // A link through the service's jump page shows and leads to where it
    // jumps, when that may be opened at all.
    std::wstring withH;
    if (lacksH) withH = L"h" + std::wstring(url);
    if (const auto jumped = Links::jumpTarget(lacksH ? std::wstring_view(withH) : url)) {
      url = *jumped;
      lacksH = false;
    }
    const UrlClass urlClass = classify(url);
    appendPlain(out, text.substr(copied, start - copied));
    append(out, lacksH ? L"<a href=\"h"sv : L"<a href=\""sv);
    append(out, url);
    append(out, L"\">"sv);
    append(out, fontOpening(urlClass));
    append(out, url);
    if (urlClass != UrlClass::other) append(out, L"</font>"sv);
    append(out, L"</a>"sv);
    copied = end;
    at = findMarkup(text, L"://", end);
  }
  appendPlain(out, text.substr(copied));
}

void appendLinked(std::wstring_view text, wxString& out) {
  linkAddresses(text, out, [](wxString& to, std::wstring_view plain) { append(to, plain); });
}

// A body's text: its addresses and its bare reply anchors become links.
void appendBodyText(std::wstring_view text, wxString& out) {
  linkAddresses(text, out, appendReplyLinked);
}

// Appends text with every "<" written as a reference: a title is text.
void appendAsText(std::wstring_view text, wxString& out) {
  std::size_t copied = 0;
  for (std::size_t at = text.find(L'<'); at != none; at = text.find(L'<', at + 1)) {
    append(out, text.substr(copied, at - copied));
    out << L"&lt;";
    copied = at + 1;
  }
  append(out, text.substr(copied));
}

// More of a title than any tab or heading can show is left out.
constexpr std::size_t maxTitleCharacters = Settings::maxStoredTextCharacters;

// Everything one translate call reuses from line to line.
struct LineRenderer {
  LineRenderer(const Translator::Options& options)
      : markup(options.boardKey, options.threadKey), filter(options.filter) {}

  MessageMarkup markup;
  const MessageFilter* filter;
  DatLine fields;

  void startMessage(std::size_t number, wxString& page) {
    const std::wstring digits = std::to_wstring(number);
    page << Translator::messageStart;
    append(page, digits);
    page << L"\"></a>";
  }

  void appendNumber(std::size_t number, wxString& page) {
    append(page, std::to_wstring(number));
    page << L" ：";
  }

  // A body that begins with the poster's BE icon: the icon's address is no
  // link to follow, and the view loads nothing by itself, so a mark stands
  // for it.
  void appendBody(std::wstring_view body, wxString& page) {
    std::size_t start = 0;
    while (start < body.size() && body[start] == L' ') ++start;
    if (holdsAt(body, start, L"sssp://")) {
      std::size_t end = start;
      while (end < body.size() && body[end] != L' ' && body[end] != L'<') ++end;
      append(page, body.substr(0, start));
      page << L"<small>[BE]</small>";
      body = body.substr(end);
    }
    markup.append(body, page, appendBodyText);
  }

  void render(std::size_t number, std::wstring_view line, wxString& page) {
    // A blank line keeps its number (those after it count it) but shows
    // nothing, and a line of empty fields shows its number alone: a file of
    // nothing else would make a page many times larger than the memory a
    // reader has.
    if (line.empty()) return;
    fields.split(line);
    if (fields.hasFields() && fields.name().empty() && fields.mail().empty() &&
        fields.date().empty() && fields.body().empty()) {
      startMessage(number, page);
      appendNumber(number, page);
      page << L"<br><br>\n";
      return;
    }
    startMessage(number, page);
    if (!fields.hasFields()) {
      // A line that cannot be split keeps its number and shows its text.
      appendNumber(number, page);
      if (!fields.body().empty()) {
        page << L"<br> ";
        markup.append(fields.body(), page, appendBodyText);
      }
      page << L"<br><br>\n";
      return;
    }

    const std::wstring_view name = fields.name();
    const std::wstring_view mail = fields.mail();
    const std::wstring_view date = fields.date();
    const std::wstring_view body = fields.body();

    if (filter != nullptr && filter->hides(name, mail, date, body)) {
      if (filter->transparent()) {
        page << L"\n";
      } else {
        appendNumber(number, page);
        page << L"あぼーん<br><br>\n";
      }
      return;
    }

    appendNumber(number, page);
    page << L"<b><font color=\"#006600\">";
    markup.append(name, page, appendLinked);
    page << L"</font></b> [";
    // The "]" is given with the mail field, so that an address there takes
    // it in, as it always has.
    wxString mailText;
    append(mailText, mail);
    mailText << L"]";
    markup.append(view(mailText), page, appendLinked);
    page << L" ";
    markup.append(date, page, appendLinked);
    page << L"<br> ";
    appendBody(body, page);
    page << L"<br><br>\n";
  }
};

}  // namespace

const wchar_t* const Translator::messageStart = L"<a name=\"";
const wchar_t* const Translator::newMessagesAnchor = L"new";

Translator::Translator() = default;

Translator::Translator(Options translatorOptions) : options(std::move(translatorOptions)) {}

Translator::~Translator() = default;

const wxString& Translator::translate(const wxString& datPath, wxString& page) {
  title.clear();
  messages = 0;
  page.clear();
  page.append(pageHead);
  ShiftJisBlockReader reader(datPath);
  // Room for the usual page, half as large again as the file, so that it is
  // seldom copied while it grows; no more than a download can bring, since
  // the size is only a hint.
  if (const wxULongLong size = wxFileName::GetSize(datPath); size != wxInvalidSize) {
    const auto bytes = std::min<std::size_t>(size.GetValue(), Settings::maxDatBytes);
    page.reserve(bytes + bytes / 2 + 1024);
  }
  LineRenderer renderer(options);
  std::vector<wxString> lines;
  while (reader.next(lines)) {
    for (const auto& text : lines) {
      const std::wstring_view line = view(text);
      ++messages;
      if (messages == 1) {
        // The title is cut where it is read: it goes on into tab labels,
        // the history and the settings store, which read it at every start.
        append(title, DatLine::titleOf(line).substr(0, maxTitleCharacters));
        const std::wstring_view shownTitle = view(title);
        appendAsText(shownTitle, page);
        page.append(headEnd);
        if (!shownTitle.empty()) {
          page << L"<font size=\"+1\" color=\"#CC0000\"><b>";
          appendAsText(shownTitle, page);
          page << L"</b></font><br><br>\n";
        }
      }
      if (messages == options.firstNewMessage && messages > 1) {
        page << messageStart << newMessagesAnchor
             << L"\"></a><hr><font color=\"#CC0000\"><b>ここから新着</b></font><br><br>\n";
      }
      renderer.render(messages, line, page);
    }
  }
  if (reader.failed()) {
    // What was read before the failure is no thread: show none.
    title.clear();
    messages = 0;
    page = pageHead;
  }
  page.append(pageTail);
  return title;
}

void Translator::linkUrls(const wxString& text, wxString& out) { appendLinked(view(text), out); }

UrlClass Translator::classifyUrl(const wxString& url) { return classify(view(url)); }

}  // namespace BBS::Coe
