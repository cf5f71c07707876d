/*
 * Checks the composer through its public calls, mostly by comparing whole lines or the open
 * paragraph with literal text. The cases cover column arithmetic, wrapping, the order of lines,
 * the paragraph limit, discarding and delivery to a sink that copies what it gets. Several tests
 * reuse one composer on purpose, because state left from an earlier report, such as text, a kept
 * heading or the discard flag, is what could spoil the next one.
 */
#include "rules/report_composer.h"

#include <gtest/gtest.h>

#include "gamedb/vocabulary.h"

namespace va {
namespace {

TEST(ReportComposerTest, StardateEndsAtColumn72) {
  ReportComposer r(17, 3000);
  std::string heading(40, 'h');
  std::string line = r.WithStardate(heading);
  EXPECT_EQ(line.size(), 72u);
  EXPECT_EQ(line.substr(0, 40), heading);
  // "Stardate: 17/3000" has 17 characters, so it begins at offset 55, after 40 characters of
  // heading and 15 blanks.
  EXPECT_EQ(line.substr(72 - 17), "Stardate: 17/3000");
  // A heading already past the width is cut to its own first 72 characters, so no part of the
  // stardate remains.
  std::string long_heading(80, 'h');
  EXPECT_EQ(r.WithStardate(long_heading).size(), 72u);
}

TEST(ReportComposerTest, WordWrap) {
  // One character below the width, so the text is returned whole without a search for a blank.
  EXPECT_EQ(WrapParagraph(std::string(71, 'a')).size(), 1u);
  std::string text = std::string(39, 'a') + " " + std::string(32, 'b');  // last space at position 40
  ASSERT_EQ(text.size(), 72u);
  auto lines = WrapParagraph(text);
  // The text would fit on one line of 72, yet it is split, because a full-width piece is always
  // cut after its last blank.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 40u);
  EXPECT_EQ(lines[0].back(), ' ');
  EXPECT_EQ(lines[1].size(), 32u);
  // With no blank to cut at, the first line takes 72 characters and the second the other 28.
  auto unbroken = WrapParagraph(std::string(100, 'x'));
  ASSERT_EQ(unbroken.size(), 2u);
  EXPECT_EQ(unbroken[0].size(), 72u);
}

TEST(ReportComposerTest, FleetReportIsDeliveredOnlyToPlayers) {
  ReportComposer r(3, 3001);
  FleetRecord f;
  f.fleet_id = 2;
  f.x = 4;
  f.y = 9;
  f.z = 1.0;
  f.mission = 1;
  r.FleetHeading(f);
  r.Append("We have arrived at our destination and are awaiting new orders.");
  r.EndOfTransmission();
  // The heading, two wrapped body lines and the end marker.
  ASSERT_EQ(r.lines().size(), 4u);
  EXPECT_EQ(r.lines()[0].substr(0, 38), "From your 2nd Fleet, located in System");
  // The title's 21 characters and the next 43 make 64. "awaiting" would end exactly at column 72,
  // but the blank after it is the 73rd character, so the last blank in reach is the one before the
  // word.
  EXPECT_EQ(r.lines()[1], "Move mission report: We have arrived at our destination and are ");
  EXPECT_EQ(r.lines()[2], "awaiting new orders.");
  EXPECT_EQ(r.lines()[3], "<end of transmission>");
  CollectingReportSink sink;
  EmpireRecord rogue;
  rogue.ownership = kRogue;
  r.DeliverTo(5, rogue, sink);
  EXPECT_TRUE(sink.reports.empty());
  // The report is cleared although nobody received it, so the next one starts empty.
  EXPECT_TRUE(r.lines().empty());
}

TEST(ReportComposerTest, HeadingForms) {
  ReportComposer r(17, 3002);
  // Builds the expected line independently of the composer: the heading padded to 55 characters,
  // then the 17-character stardate.
  auto stamped = [](const std::string& heading) {
    std::string line = heading;
    line.resize(72 - 17, ' ');
    return line + "Stardate: 17/3002";
  };
  PlanetRecord p;
  p.name = "Vega";
  p.x = 3;
  p.y = 12;
  r.PlanetHeading(p);
  ASSERT_EQ(r.lines().size(), 1u);
  EXPECT_EQ(r.lines()[0], stamped("From planet \"Vega\" in System(3,12):"));
  // A fleet heading is added below what the report holds; a starbase
  // heading starts the report again.
  FleetRecord f;
  f.fleet_id = 11;
  f.x = 5;
  f.y = 6;
  // The z values 0.4 here and 0.6 for the starbase fall on different sides of InSystem, which
  // gives "Sector" and "System".
  f.z = 0.4;
  r.FleetHeading(f);
  ASSERT_EQ(r.lines().size(), 2u);
  EXPECT_EQ(r.lines()[1], stamped("From your 11th Fleet, located in Sector(5,6)"));
  // The mission was left at its default, whose title is empty, so the heading puts nothing into
  // the paragraph.
  EXPECT_EQ(r.paragraph(), "");
  StarbaseRecord b;
  b.base_id = 4;
  b.x = 7;
  b.y = 8;
  b.z = 0.6;
  r.StarbaseHeading(b);
  // The planet and fleet lines are gone, since a starbase heading clears the report before
  // writing.
  ASSERT_EQ(r.lines().size(), 1u);
  EXPECT_EQ(r.lines()[0], stamped("From Starbase 4, located in System(7,8)"));
  r.CommandCenterHeading();
  // This heading is added below the starbase line instead of replacing it.
  EXPECT_EQ(r.lines()[1], stamped("From your Fleet Command Center:"));
  // The name comes from a default-constructed record.
  EXPECT_EQ(EmpireNameText(EmpireRecord{}, 3), "\"In Civil Disorder\", (Empire #3)");
}

TEST(ReportComposerTest, ParagraphKeepsAtMost2000Characters) {
  ReportComposer r(1, 3000);
  r.Append(std::string(1990, 'a'));
  r.Append(std::string(50, 'b'));
  // Only 10 of the 50 characters fit; the rest are dropped, not carried into another paragraph.
  EXPECT_EQ(r.paragraph().size(), 2000u);
}

// Lines as the wrap cuts them: after the last blank within 72 characters, or
// at 72 when there is none; blanks are kept where they stand.
TEST(ReportComposerTest, WrapTable) {
  const std::string a71(71, 'a'), a72(72, 'a'), b30(30, 'b');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // The rows sit around the width. A full 72 without blanks leaves no empty line behind it. With
  // 71 letters and two blanks, the first blank closes the line and the second opens the next.
  // Three words of 30 break after the second, at 62 characters. In a run of 72 blanks the last one
  // is the cut, so the whole run forms a line.
  const Case cases[] = {
      {"", {}},
      {"x", {"x"}},
      {a71, {a71}},
      {a72, {a72}},
      {a72 + "z", {a72, "z"}},
      {a71 + " " + b30, {a71 + " ", b30}},
      {a71 + "  " + b30, {a71 + " ", " " + b30}},
      {"  Owned by: " + b30, {"  Owned by: " + b30}},
      {b30 + " " + b30 + " " + b30, {b30 + " " + b30 + " ", b30}},
      {std::string(72, ' ') + "q", {std::string(72, ' '), "q"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapParagraph(c.text), c.lines) << c.text;
    // The composer wraps its paragraph the same way.
    ReportComposer r(1, 3000);
    // Each row fits the paragraph limit, so both routes see the same text and must cut it alike.
    r.Append(c.text);
    r.EndParagraph();
    EXPECT_EQ(r.lines().ToStrings(), c.lines) << c.text;
    EXPECT_EQ(r.paragraph(), "");
  }
}

// The composer keeps its buffers from report to report: a report composed
// after a longer one holds nothing of it.
TEST(ReportComposerTest, EachDeliveryHandsOverOnlyItsOwnReport) {
  ReportComposer r(5, 3001);
  EmpireRecord player;
  player.ownership = kPlayer;
  CollectingReportSink sink;
  PlanetRecord p;
  p.name = "Vega";
  r.PlanetHeading(p);
  // The run of 300 makes four full lines and a rest of 12, which shares its line with the words
  // after it. With the heading and the end marker that is seven lines.
  r.Append(std::string(300, 'w') + " and more words after the long run");
  r.EndOfTransmission();
  r.DeliverTo(2, player, sink);
  // No Start is needed here, because the delivery before it has already begun a new report.
  r.AddLine(kMaintenanceSender);
  r.Append("Short.");
  // Numbers are appended without a separator, hence "Short.-42" in the expected line; the blank
  // before the ordinal is appended separately.
  r.AppendNumber(-42);
  r.Append(" ");
  r.AppendOrdinal(112);
  r.EndOfTransmission();
  r.DeliverTo(3, player, sink);
  ASSERT_EQ(sink.reports.size(), 2u);
  EXPECT_EQ(sink.reports[0].empire, 2);
  ASSERT_EQ(sink.reports[0].lines.size(), 7u);
  EXPECT_EQ(sink.reports[0].lines[4], std::string(72, 'w'));
  EXPECT_EQ(sink.reports[0].lines[5], std::string(12, 'w') + " and more words after the long run");
  EXPECT_EQ(sink.reports[1].empire, 3);
  EXPECT_EQ(sink.reports[1].lines,
            (std::vector<std::string>{kMaintenanceSender, "Short.-42 112th", kEndOfTransmission}));
}

TEST(ReportComposerTest, OrdinalsAndNumbersMatchTheTextHelpers) {
  // The values include the teens with and without a hundred in front, and negatives whose suffix
  // follows the digits, such as -12 and -21. Both 99 and 100 are there because decimals below a
  // hundred are written inline and larger or negative ones take the longer route.
  for (long long n : {0LL, 1LL, 2LL, 3LL, 4LL, 9LL, 10LL, 11LL, 12LL, 13LL, 21LL, 22LL, 23LL, 99LL, 100LL, 101LL,
                      111LL, 112LL, 65535LL, -1LL, -12LL, -21LL}) {
    std::string ordinal, decimal;
    AppendOrdinalText(ordinal, n);
    AppendDecimal(decimal, n);
    EXPECT_EQ(ordinal, Ordinal(static_cast<int32_t>(n))) << n;
    EXPECT_EQ(decimal, std::to_string(n)) << n;
  }
}

// A discarded report takes text and delivers nothing, whoever it goes to; the
// next report is composed again.
TEST(ReportComposerTest, DiscardedReportIsNeverComposedNorDelivered) {
  ReportComposer r(2, 3003);
  EmpireRecord player;
  player.ownership = kPlayer;
  CollectingReportSink sink;
  FleetRecord f;
  f.fleet_id = 3;
  f.mission = 1;
  StarbaseRecord b;
  b.base_id = 2;
  r.StartDiscarded();
  r.FleetHeading(f);
  r.StarbaseHeading(b);  // starts the report again, still discarded
  r.CommandCenterHeading();
  r.AddLine("a line");
  // Append has no discard check of its own; the text is dropped because the paragraph has no room.
  r.Append("text");
  r.AppendNumber(7);
  r.AppendOrdinal(7);
  r.EndParagraph();
  EXPECT_TRUE(r.discarding());
  EXPECT_TRUE(r.lines().empty());
  EXPECT_EQ(r.paragraph(), "");
  // Adds no end marker while discarding, so there are no lines to deliver even to a player.
  r.EndOfTransmission();
  r.DeliverTo(1, player, sink);
  EXPECT_TRUE(sink.reports.empty());
  // Delivery ends discarding even though nothing was handed over.
  EXPECT_FALSE(r.discarding());

  r.StartDiscarded();
  // An explicit Start must end discarding too, without a delivery in between.
  r.Start();
  r.FleetHeading(f);
  r.EndOfTransmission();
  r.DeliverTo(1, player, sink);
  ASSERT_EQ(sink.reports.size(), 1u);
  // The heading, the title alone as a body line, and the end marker.
  EXPECT_EQ(sink.reports[0].lines.size(), 3u);
  EXPECT_EQ(sink.reports[0].lines[1], "Move mission report: ");
}

// A fleet's next heading may be copied from its last one: every heading must
// still name its own fleet, place and stardate.
TEST(ReportComposerTest, FleetHeadingsInTurnEachNameTheirOwnFleet) {
  struct Step {
    int week;
    uint16_t fleet_id;
    uint8_t x, y;
    double z;
    const char* heading;
  };
  // Rows two and three repeat the key, as z 1.0 and 0.7 both count as in a system, so their
  // headings are copied. Each later row up to the eighth changes one thing: the system flag, y, x,
  // the fleet number and finally only the week. The last row uses the largest values the fields
  // hold.
  const Step steps[] = {
      {4, 3, 5, 5, 1.0, "From your 3rd Fleet, located in System(5,5)"},
      {4, 3, 5, 5, 1.0, "From your 3rd Fleet, located in System(5,5)"},
      {4, 3, 5, 5, 0.7, "From your 3rd Fleet, located in System(5,5)"},
      {4, 3, 5, 5, 0.2, "From your 3rd Fleet, located in Sector(5,5)"},
      {4, 3, 5, 6, 0.2, "From your 3rd Fleet, located in Sector(5,6)"},
      {4, 3, 6, 6, 0.2, "From your 3rd Fleet, located in Sector(6,6)"},
      {4, 13, 6, 6, 0.2, "From your 13th Fleet, located in Sector(6,6)"},
      {5, 13, 6, 6, 0.2, "From your 13th Fleet, located in Sector(6,6)"},
      {5, 65535, 255, 255, 1.0, "From your 65535th Fleet, located in System(255,255)"},
  };
  ReportComposer r(4, 3001);
  int week = 4;
  for (const Step& s : steps) {
    // Called only when the week changes, because it forgets the kept heading. Calling it at every
    // step would mean the copy is never exercised.
    if (s.week != week) r.SetStardate(week = s.week, 3001);
    FleetRecord f;
    f.fleet_id = s.fleet_id;
    f.x = s.x;
    f.y = s.y;
    f.z = s.z;
    f.mission = 3;
    // Start empties the report but leaves the kept heading, which is what lets the next step reuse
    // it.
    r.Start();
    r.FleetHeading(f);
    ASSERT_EQ(r.lines().size(), 1u) << s.heading;
    // WithStardate builds the line from the literal text and does not use the kept heading, so a
    // stale copy would show.
    EXPECT_EQ(r.lines()[0], r.WithStardate(s.heading)) << s.week;
    // The title must be there whether the heading was written or copied.
    EXPECT_EQ(r.paragraph(), "Patrol mission report: ");
  }
}

// A line that goes in while a paragraph is open goes above it, and the
// paragraph carries on below, still held to its limit.
TEST(ReportComposerTest, LineAddedWhileAParagraphIsOpenGoesAboveIt) {
  ReportComposer r(2, 3000);
  r.Append("First words, ");
  // The open text is set aside, the line takes its place, and the text returns below. The two
  // headings that follow do the same, so the lines end up in call order above one paragraph.
  r.AddLine("A line");
  r.Append("more words.");
  r.CommandCenterHeading();
  FleetRecord f;
  f.fleet_id = 1;
  f.mission = 1;
  r.FleetHeading(f);
  r.EndOfTransmission();
  // The mission title lands at the end of the open paragraph, directly after "words." because
  // nothing adds a blank.
  EXPECT_EQ(r.lines().ToStrings(),
            (std::vector<std::string>{"A line", r.WithStardate("From your Fleet Command Center:"),
                                      r.WithStardate("From your 1st Fleet, located in Sector(0,0)"),
                                      "First words, more words.Move mission report: ", kEndOfTransmission}));

  r.Start();
  r.Append(std::string(1990, 'a'));
  r.AddLine("B line");
  // The limit moves down with the paragraph, so the inserted line uses none of its room: 1990
  // characters are held and 10 of these 20 fit.
  r.Append(std::string(20, 'b'));
  EXPECT_EQ(r.paragraph(), std::string(1990, 'a') + std::string(10, 'b'));
  EXPECT_EQ(r.lines().ToStrings(), (std::vector<std::string>{"B line"}));
}

// Numbers and text written in place are cut at the paragraph limit as
// appended text is.
TEST(ReportComposerTest, TextWrittenInPlaceKeepsToTheParagraphLimit) {
  struct Case {
    size_t before;  // characters already in the paragraph
    std::string expected_tail;
  };
  // The four writes produce 16 characters in total. From 1980 all of them fit; from 1990, 1994 and
  // 1998 the cut falls inside or just after the first number, and from 2000 nothing is kept.
  const Case cases[] = {
      {1980, "x-1234567897th42"}, {1990, "x-12345678"}, {1994, "x-1234"}, {1998, "x-"}, {2000, ""}};
  for (const Case& c : cases) {
    ReportComposer r(1, 3000);
    r.Append(std::string(c.before, 'a'));
    // Written works out the count from the end pointer, so nothing else may be appended between
    // WriteSpace and Written.
    r.Written(WriteText(r.WriteSpace(1), "x"));
    r.AppendNumber(-123456789);
    r.AppendOrdinal(7);
    r.AppendNumber(42);
    EXPECT_EQ(r.paragraph(), std::string(c.before, 'a') + c.expected_tail) << c.before;
  }
  ReportComposer discarded(1, 3000);
  discarded.StartDiscarded();
  // There is real space to write into even while discarding; the characters are just not counted
  // as text.
  discarded.Written(WriteText(discarded.WriteSpace(4), "text"));
  discarded.AppendNumber(5);
  EXPECT_EQ(discarded.paragraph(), "");
}

// The weekly loop restarts the composer only when it is busy: whatever leaves
// text behind, or a discarded report open, must count as busy, or the next
// report would begin with that text, or be dropped.
TEST(ReportComposerTest, AnythingAskedSinceTheLastStartMakesItBusy) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*act)(ReportComposer&);
  };
  // The empty AddLine matters because it adds a line without any characters, so looking at the
  // text length would miss it. StartDiscarded leaves no text at all, only a mode that must be
  // ended.
  const Case cases[] = {
      {"Append", [](ReportComposer& r) { r.Append("text"); }},
      {"AppendNumber", [](ReportComposer& r) { r.AppendNumber(12); }},
      {"AppendOrdinal", [](ReportComposer& r) { r.AppendOrdinal(3); }},
      {"written in place", [](ReportComposer& r) { r.Written(WriteText(r.WriteSpace(2), "ab")); }},
      {"AddLine", [](ReportComposer& r) { r.AddLine("a line"); }},
      {"empty AddLine", [](ReportComposer& r) { r.AddLine(""); }},
      {"FleetHeading", [](ReportComposer& r) { r.FleetHeading(FleetRecord{}); }},
      {"StarbaseHeading", [](ReportComposer& r) { r.StarbaseHeading(StarbaseRecord{}); }},
      {"PlanetHeading", [](ReportComposer& r) { r.PlanetHeading(PlanetRecord{}); }},
      {"CommandCenterHeading", [](ReportComposer& r) { r.CommandCenterHeading(); }},
      {"EndOfTransmission", [](ReportComposer& r) { r.EndOfTransmission(); }},
      {"StartDiscarded", [](ReportComposer& r) { r.StartDiscarded(); }},
  };
  EmpireRecord player;
  player.ownership = kPlayer;
  for (const Case& c : cases) {
    ReportComposer r(1, 3000);
    EXPECT_FALSE(r.Busy()) << c.what;
    c.act(r);
    EXPECT_TRUE(r.Busy()) << c.what;
    r.Start();
    EXPECT_FALSE(r.Busy()) << c.what;
    EXPECT_TRUE(r.lines().empty()) << c.what;
    EXPECT_EQ(r.paragraph(), "") << c.what;
    // Acts a second time so that the restart done by DeliverTo is checked as well as the explicit
    // one above. It must happen whether or not the sink received anything.
    c.act(r);
    CollectingReportSink sink;
    r.DeliverTo(1, player, sink);
    EXPECT_FALSE(r.Busy()) << c.what;
  }
  // Ending an empty paragraph leaves nothing behind.
  ReportComposer r(1, 3000);
  // This is why EndParagraph is not in the table: on a fresh composer it records no line and
  // leaves the flag alone.
  r.EndParagraph();
  EXPECT_FALSE(r.Busy());
}

TEST(ReportComposerTest, ReportLinesAreViewsOfOneBuffer) {
  // The ends are stored as 3, 3 and 8. The empty line is two equal ends in a row, and it must
  // still count as a line.
  ReportLines lines{"one", "", "three"};
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines.back(), "three");
  EXPECT_EQ(ReportLines(std::vector<std::string>{"a", "bc"}).ToStrings(), (std::vector<std::string>{"a", "bc"}));
  lines.clear();
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace va
