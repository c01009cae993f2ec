#pragma once
// The program's settings. There is no configuration file: the values are
// constants, and only the network end can be moved, for tests and the bundled
// sample service, through KESTRUNE_MENU_HOST and KESTRUNE_HTTP_PORT.

#include <wx/string.h>
#include <cstddef>

namespace Settings {

// Names the service folder of the log tree and marks links to its threads.
inline constexpr const char* serviceDomain = "2ch.net";
// Host of the service's guide pages, named in the board-list start marker.
inline constexpr const char* guideHost = "info.2ch.net";
// Host of the service's chat server, named in the board-list stop marker.
inline constexpr const char* chatHost = "irc.2ch.net";

// Markers that make a link a video link, tested in this order.
inline constexpr const char* videoMarkers[] = {"youtu.be/",
                                               "www.youtube.com/watch?v=", ".nicovideo.jp/watch/"};

// A decoded body larger than this is abandoned as a failed download.
inline constexpr std::size_t maxBodyBytes = 64u * 1024u * 1024u;

// Seconds a download may wait for the server's data at any step (the connect
// itself is bounded by the system's own connect timeout).
inline constexpr int httpTimeoutSeconds = 30;

// The menu server that publishes the board list: "menu.2ch.net" unless
// KESTRUNE_MENU_HOST names another host.
wxString menuServerHost();

// The port of every request: 80 unless KESTRUNE_HTTP_PORT names another.
unsigned short httpPort();

}  // namespace Settings
