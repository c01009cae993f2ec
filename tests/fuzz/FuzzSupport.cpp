/*
 * Prepares the process in which the fuzz targets run: the toolkit is started, messages are
 * silenced, and a new temporary folder becomes the working directory. fuzzSetUp() comes first, so
 * that the relative paths given to the other functions fall into that folder.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/UiRequests.h"

namespace {

class SilentUiRequests final : public UiRequests {
 public:
  void showMessage(const wxString&, const wxString&) override {}
  void showError(const wxString&, const wxString&, const wxString&, const wxString&,
                 const wxString&) override {}
  bool openInBrowser(const wxString&) override { return true; }
};

}  // namespace

void fuzzSetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  // These are static because they must outlast this call: the toolkit and the muted log for later
  // inputs, and the silent object because it is installed by address.
  static wxInitializer toolkit;
  static wxLogNull quiet;
  static SilentUiRequests silent;
  installUiRequests(&silent);
  // mkdtemp() writes the chosen name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/kestrune-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
}

void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  // An empty input still makes an empty file.
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void fuzzRemoveBrokenCopies(const std::string& path) {
  const std::string prefix = path + ".broken";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(".", ignored)) {
    // Matches by prefix, so numbered copies such as .broken.1 go too.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) {
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}
