/*
 * Stores dat texts in Shift_JIS in a temporary folder and checks the date read back from the last
 * message. One parameterized test does this for each DatCase, so a new case is only a new table
 * entry. The date is the third field between "<>" marks, without the ID or BE after it and without
 * trailing spaces. Blank lines at the end are passed over, and a file that is missing, empty or
 * without such a field gives an empty text.
 */
#include "bbs/thread_state/LastMessageDate.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ShiftJisText.h"
#include "support/TempDir.h"

namespace {

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

struct DatCase {
  const char* name;
  std::string dat;  // UTF-8, stored in Shift_JIS
  const char* date;
};

class LastMessageDateTest : public testing::TestWithParam<DatCase> {};

TEST_P(LastMessageDateTest, ReadsTheLastMessagesDateField) {
  TempDir dir;
  const std::string path = dir.file("1.dat");
  writeFileBytes(path, toShiftJis(GetParam().dat));
  EXPECT_EQ(utf8(BBS::LastMessageDate::read(wxString::FromUTF8(path))), GetParam().date);
}

// It stands after the date in its line, so the date lies over 20000 bytes before the end of the
// file.
const std::string longBody(20000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Dats, LastMessageDateTest,
    testing::Values(DatCase{"TwoMessages",
                            "名無し<>sage<>2024/05/01(水) 12:00:00.00 ID:abc<>一<>題\n"
                            "名無し<><>2024/05/02(木) 13:14:15.16 ID:def BE:1<>二<>\n",
                            "2024/05/02(木) 13:14:15.16"},
                    DatCase{"NoEndOfLineAndCrLf",
                            "a<>b<>2024/05/01<>c<>t\r\nd<>e<>2024/05/03 <>f<>", "2024/05/03"},
                    DatCase{"BlankLinesAtTheEnd", "a<>b<>2024/05/04(土) ID:x<>c<>t\n\n\r\n",
                            "2024/05/04(土)"},
                    DatCase{"ALastLineLongerThanTheFirstRead",
                            "a<>b<>1<>c<>t\nd<>e<>2024/05/05<>" + longBody + "<>\n", "2024/05/05"},
                    DatCase{"NoDateField", "only a line without fields\n", ""},
                    DatCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<DatCase>& test) { return test.param.name; });

TEST(LastMessageDate, AMissingFileHasNoDate) {
  EXPECT_TRUE(BBS::LastMessageDate::read("/nonexistent/1.dat").empty());
}

}  // namespace
