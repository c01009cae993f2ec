// Remembered window places brought onto the screen. (Following and putting
// back a window is shown on the program's own windows, in ksGuiMgrSessionTest.)
#include "gui/shared/WindowPlaceKeeper.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlaceKeeper, PlacesAreMovedAndShrunkOntoTheArea) {
  const wxRect area(0, 24, 1280, 1000);
  const struct {
    const char* what;
    wxRect wanted;
    wxRect expected;
  } cases[] = {
      {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"off the left and top", {-300, -50, 800, 600}, {0, 24, 800, 600}},
      {"past the right and bottom", {1000, 900, 800, 600}, {480, 424, 800, 600}},
      {"larger than the area", {-10, 0, 5000, 3000}, {0, 24, 1280, 1000}},
      {"far away", {30000, 30000, 400, 300}, {880, 724, 400, 300}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowPlaceKeeper::inside(c.wanted, area), c.expected) << c.what;
  }
}

}  // namespace
