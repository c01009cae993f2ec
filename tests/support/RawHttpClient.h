#pragma once
// Sends request bytes to a server on loopback and returns every byte of the
// answer up to the server's close, for tests that look at a response as it is
// on the wire.

#include <string>

std::string exchangeRaw(const std::string& address, unsigned short port,
                        const std::string& request);
