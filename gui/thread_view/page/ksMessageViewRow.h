#pragma once
// What the source files of the message view share: its row, and the clock
// its slices are timed by.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bbs/coe/MarkupPieces.h"
#include "gui/thread_view/page/RowLayout.h"
#include "gui/thread_view/page/ksMessageView.h"

using MessageViewClock = std::chrono::steady_clock;

struct ksMessageView::Row {
  // In UTF-8, a quarter of the room of wide characters for the markup's
  // ASCII, which most of it is.
  std::string markup;
  std::unique_ptr<RowLayout> layout;
  std::uint32_t block = 0;
  std::int32_t estimate = 0;  // the raw estimate its exact height is compared with
  std::uint32_t units = 0;
  std::int32_t breaks = 0;
  BBS::Coe::MarkupPiece::Join join = BBS::Coe::MarkupPiece::Join::none;
  bool exact = false;  // its height is its laid-out height
};
