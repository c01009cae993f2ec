#pragma once
// The sample service's board menu in both of the service's forms, UTF-8:
// the old "/bbstable.html" and today's "/bbsmenu.html".

#include <map>
#include <string>

namespace SampleService {

// The old form: the guide link starts the list, each category line carries
// its name in bold and its first board, one board link per line, and the
// chat link ends it. Board addresses name the loopback hosts without a port.
std::string oldFormMenuPage();

// Today's form: links that are no boards first (the portal, a guide,
// search, statistics), then each category's name in bold and its boards'
// links, separated by "<br>", some two to a line, on servers named like the
// service's. A board is listed in two categories; a headline page that is
// no board (its thread list answers 404) and a news aggregator at a
// server's root stand among the boards; the sister service's category comes
// last. movedBoards names the boards that moved, each with its new server.
std::string todaysMenuPage(const std::map<std::string, std::string>& movedBoards = {});

}  // namespace SampleService
