/*
 * Pins the exact wording of the shared text helpers, since their output goes straight into lines
 * that players and logs show. Most cases are tables of input and expected text; the last one also
 * covers the error log's line, which writes the same moment in another form.
 */
#include "gamedb/vocabulary.h"

#include <gtest/gtest.h>

#include "gamedb/error_log.h"

namespace va {
namespace {

// Covers the count of 1, zero, trailing blanks, both letter cases, a blank word and a word ending
// in a digit, which takes a small s. A leading blank survives, as only the right end is trimmed.
TEST(VocabularyTest, Pluralize) {
  struct Case {
    int n;
    const char* word;
    const char* expected;
  } cases[] = {
      {1, " army", " army"},          {2, " army", " armies"},    {0, " army", " armies"},
      {2, "ground battery", "ground batteries"}, {2, "ETAC", "ETACS"}, {2, "point   ", "points"},
      {1, "point   ", "point"},       {2, "BOX", "BOXS"},         {2, "bus", "buses"},
      {2, "TAXI", "TAXIES"},          {2, "KEY", "KEIES"},        {3, "", ""},
      {2, "x9", "x9s"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pluralize(c.n, c.word), c.expected) << c.word << " " << c.n;
}

// 11 to 13 and 111 to 112 take "th", while 21 to 23 and 102 follow their last digit.
TEST(VocabularyTest, Ordinal) {
  struct Case {
    int n;
    const char* expected;
  } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},   {111, "111th"}, {112, "112th"},
               {102, "102nd"}, {0, "0th"}};
  for (const Case& c : cases) EXPECT_EQ(Ordinal(c.n), c.expected);
}

TEST(VocabularyTest, TextHelpers) {
  EXPECT_EQ(CoordText(12, 7), "(12,7)");
  EXPECT_EQ(IntText(-42), "-42");
  std::string name25(25, 'N');
  // 25 characters in a field of 22 come back whole: padding never cuts.
  EXPECT_EQ(PadRight(name25, 22), name25);
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("ab", 0), "ab");
  EXPECT_EQ(UpperText("Mr. x-1"), "MR. X-1");
  EXPECT_EQ(TrimRight("a b  "), "a b");
  EXPECT_EQ(UnitPlural(kEtac), "ETACs");
  EXPECT_EQ(UnitSingular(kGroundBattery), "ground battery");
  // Written out here and not read from kUnitTable, so a changed cost fails. Index 0 only fills the
  // place before type 1.
  uint16_t costs[] = {0, 5, 15, 45, 15, 5, 20, 50, 100, 2, 20};
  for (int t = 1; t <= kUnitTypes; ++t) EXPECT_EQ(UnitCost(t), costs[t]);
}

// The stamp pads the hour to two digits, the log line does not: 21:05 is "09:05 PM" in one and
// "9:05pm" in the other.
TEST(VocabularyTest, StampsAndLogLines) {
  struct Case {
    int hour, minute;
    const char* stamp;
    const char* log;
  } cases[] = {
      {13, 5, "03-07-1991, 01:05 PM", "03-07-1991 1:05pm -> x"},
      {12, 5, "03-07-1991, 12:05 AM", "03-07-1991 12:05am -> x"},
      {0, 30, "03-07-1991, 00:30 AM", "03-07-1991 0:30am -> x"},
      {21, 5, "03-07-1991, 09:05 PM", "03-07-1991 9:05pm -> x"},
  };
  for (const Case& c : cases) {
    LocalTime t{1991, 3, 7, c.hour, c.minute, 0, 4};
    EXPECT_EQ(DateTimeStamp(t), c.stamp);
    EXPECT_EQ(ErrorLogLine(t, "x"), c.log);
  }
}

}  // namespace
}  // namespace va
