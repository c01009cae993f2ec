#pragma once
// Shared by the fuzz targets: the toolkit's base layer is initialised once,
// the process works in a fresh temporary folder, and user-interface requests
// are dropped.

#include <cstddef>
#include <cstdint>
#include <string>

// Sets up the toolkit and the working folder; safe to call more than once.
void fuzzSetUp();
// Writes data to path (relative to the working folder), replacing it.
void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);
// Removes the copies of path that reading a broken file set aside, so that
// each input starts from none.
void fuzzRemoveBrokenCopies(const std::string& path);
