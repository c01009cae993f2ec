#pragma once
// The program's constants. Only the network end can be moved, for tests and
// the bundled sample service, through the environment (KESTRUNE_MENU_HOST,
// KESTRUNE_HTTP_PORT, KESTRUNE_RESOLVE, KESTRUNE_EXTRA_CA_FILE); what the
// reader may change is kept in the settings store (config/), whose file
// names, defaults and ranges are here.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace Settings {

// Names the service folder of the log tree, whatever domain a board's server
// has now (the domains of the services are bbs/address/ServiceDomains).
inline constexpr const char* serviceDomain = "2ch.net";
// Where the board list is fetched from unless the reader sets another page.
inline constexpr const char* defaultBoardListAddress = "https://menu.5ch.io/bbsmenu.html";
// Host of the service's guide pages, named in the board-list start marker.
inline constexpr const char* guideHost = "info.2ch.net";
// Host of the service's chat server, named in the board-list stop marker.
inline constexpr const char* chatHost = "irc.2ch.net";

// The reader's history and favourites, in the working directory.
inline constexpr const char* historyFile = ".history.xml";
inline constexpr const char* favouritesFile = ".favourites.xml";

// Markers that make a link a video link, tested in this order.
inline constexpr const char* videoMarkers[] = {"youtu.be/",
                                               "www.youtube.com/watch?v=", ".nicovideo.jp/watch/"};

// The largest decoded body each kind of download may bring, many times the
// largest real file of its kind; a larger one is abandoned as a failed
// download, so that a broken or hostile server cannot fill the memory of the
// readers that take the stored file in whole.
inline constexpr std::size_t maxBoardListPageBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t maxThreadListBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t maxDatBytes = 16u * 1024u * 1024u;

// Seconds a download may wait for the server at any step, connecting
// included, unless the reader's time-out setting says otherwise.
inline constexpr int httpTimeoutSeconds = 30;
// Seconds a whole download may take, however slowly the server sends.
inline constexpr int downloadDeadlineSeconds = 120;

// The menu server of the old form that KESTRUNE_MENU_HOST names, for tests
// and the sample service; empty when it names none. While it names one, the
// board list is fetched from its "/bbstable.html" whatever the settings say.
wxString menuHostOverride();

// The port of every request: 80 unless KESTRUNE_HTTP_PORT names another.
unsigned short httpPort();
// The port of every HTTPS request: 443 unless KESTRUNE_HTTP_PORT names
// another, which then serves both.
unsigned short httpsPort();

// For tests and the demo only: names that reach the sample service without
// a name server, as KESTRUNE_RESOLVE lists them ("host:port:address", the
// entries separated by commas or blanks; "*" as the host stands for every
// name). Empty when it is not set.
std::vector<wxString> resolveList();
// For tests and the demo only: a PEM file of the sample service's test
// authority, trusted besides the system's, as KESTRUNE_EXTRA_CA_FILE names
// it; empty when it is not set.
wxString extraTrustedCertificates();

// The debug log, and the size past which it is renamed to the same name with
// ".1" appended and a new log begins.
inline constexpr const char* debugLogFileName = "kestrune.log";
inline constexpr unsigned long long debugLogRotationBytes = 8ull * 1024u * 1024u;

// In the working folder: the lock that one running program holds on it, and
// the socket on which a later copy asks that program to come forward.
inline constexpr const char* folderLockFileName = ".kestrune.lock";
inline constexpr const char* comeForwardSocketName = ".kestrune.sock";

// The settings store in the working folder; a store that cannot be read is
// set aside under its name with brokenFileSuffix appended.
inline constexpr const char* configFileName = ".config.xml";
inline constexpr const char* brokenFileSuffix = ".broken";
// A file of ours larger than this is not read, but set aside as broken.
inline constexpr std::size_t maxXmlFileBytes = 64u * 1024u * 1024u;
// History and favourites: thousands of entries fit many times over.
inline constexpr std::size_t maxMarksFileBytes = 8u * 1024u * 1024u;
// How many copies set aside as broken are kept of one file: the newest under
// the broken name, the older ones with ".1", ".2", ... appended.
inline constexpr int keptBrokenFiles = 5;
// The longest name, address or title stored in one of our files; a title
// read from a thread is cut to it as well.
inline constexpr std::size_t maxStoredTextCharacters = 1024;

// The ranges of the reader's settings; a value read or applied outside its
// range is clamped into it.
struct Range {
  int min;
  int max;
  constexpr int clamp(long long value) const {
    return value < min ? min : value > max ? max : static_cast<int>(value);
  }
};
inline constexpr Range threadFontSizeRange{6, 48};  // 0 stands for the toolkit's size
inline constexpr Range timeoutSecondsRange{30, 180};
inline constexpr Range tabLimitRange{1, 1000};
inline constexpr Range proxyPortRange{0, 65535};
inline constexpr Range longMessageLinesRange{1, 100};
// Window places of the remembered session: X11's coordinates.
inline constexpr Range windowCoordinateRange{-32768, 32767};
inline constexpr Range windowLengthRange{1, 32767};
// A moment stored in our files (seconds since 1970, UTC): up to the end of
// the year 9999, so that it may be counted in milliseconds and shown.
inline constexpr long long maxStoredSeconds = 253402300799LL;

}  // namespace Settings
