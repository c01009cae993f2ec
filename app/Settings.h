#pragma once
// The program's settings. There is no configuration file: the values are
// constants, and only the network end can be moved, for tests and the bundled
// sample service, through KESTRUNE_MENU_HOST and KESTRUNE_HTTP_PORT.

#include <wx/string.h>

#include <chrono>
#include <cstddef>
#include <optional>

namespace Settings {

// Names the service folder of the log tree and marks links to its threads.
inline constexpr const char* serviceDomain = "2ch.net";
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
// included.
inline constexpr int httpTimeoutSeconds = 30;
// Seconds a whole download may take, however slowly the server sends.
inline constexpr int downloadDeadlineSeconds = 120;

// The two bounds above as the downloads use them.
struct DownloadTimes {
  std::chrono::milliseconds timeout;
  std::chrono::milliseconds deadline;
};
DownloadTimes downloadTimes();
// For tests only: shortens the bounds, so that a test of a stalled server
// ends in seconds; nullopt goes back to the constants above.
void overrideDownloadTimesForTests(std::optional<DownloadTimes> times);

// The menu server that publishes the board list: "menu.2ch.net" unless
// KESTRUNE_MENU_HOST names another host.
wxString menuServerHost();

// The port of every request: 80 unless KESTRUNE_HTTP_PORT names another.
unsigned short httpPort();

}  // namespace Settings
