#include "bbs/text/Cp932.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/IconvDecoder.h"

namespace {

std::wstring decode(const std::string& bytes) {
  std::wstring out = L"kept";  // decoding appends
  BBS::Cp932::appendDecoded(bytes.data(), bytes.size(), out);
  return out.substr(4);
}

TEST(Cp932, AgreesWithIconvOnEveryOneAndTwoByteInput) {
  for (int first = 0; first < 0x100; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(decode(one), decodeWithIconv(one)) << "byte " << first;
    for (int second = 0; second < 0x100; ++second) {
      // Followed by ASCII too, so that a pair that is not a character shows
      // what its second byte becomes.
      const std::string two = one + static_cast<char>(second) + "a";
      ASSERT_EQ(decode(two), decodeWithIconv(two)) << "bytes " << first << " " << second;
    }
  }
}

TEST(Cp932, AgreesWithIconvOnRandomText) {
  // Mostly ASCII with Shift_JIS characters, lone lead bytes and invalid
  // bytes at every distance from one another, so that runs of ASCII start and
  // end at every place within the eight bytes decoded at once.
  const std::string pieces[] = {"a",    "abcdefgh", "\x82\xa0", "\x88\x9f", "\x81", "\xff",
                                "\xa1", "\x80",     "\x87\x40", "\xfc\xfc", "\n",   "\x82"};
  std::mt19937 random(932);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int i = length(random); i > 0; --i) bytes += pieces[piece(random)];
    ASSERT_EQ(decode(bytes), decodeWithIconv(bytes)) << testing::PrintToString(bytes);
  }
}

}  // namespace
