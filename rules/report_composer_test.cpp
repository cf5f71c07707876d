#include "rules/report_composer.h"

#include <gtest/gtest.h>

namespace va {
namespace {

TEST(ReportComposerTest, StardateEndsAtColumn72) {
  ReportComposer r(17, 3000);
  std::string heading(40, 'h');
  std::string line = r.WithStardate(heading);
  EXPECT_EQ(line.size(), 72u);
  EXPECT_EQ(line.substr(0, 40), heading);
  EXPECT_EQ(line.substr(72 - 17), "Stardate: 17/3000");
  std::string long_heading(80, 'h');
  EXPECT_EQ(r.WithStardate(long_heading).size(), 72u);
}

TEST(ReportComposerTest, WordWrap) {
  EXPECT_EQ(WrapParagraph(std::string(71, 'a')).size(), 1u);
  std::string text = std::string(39, 'a') + " " + std::string(32, 'b');  // last space at position 40
  ASSERT_EQ(text.size(), 72u);
  auto lines = WrapParagraph(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 40u);
  EXPECT_EQ(lines[0].back(), ' ');
  EXPECT_EQ(lines[1].size(), 32u);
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
  ASSERT_EQ(r.lines().size(), 4u);
  EXPECT_EQ(r.lines()[0].substr(0, 38), "From your 2nd Fleet, located in System");
  EXPECT_EQ(r.lines()[1], "Move mission report: We have arrived at our destination and are ");
  EXPECT_EQ(r.lines()[2], "awaiting new orders.");
  EXPECT_EQ(r.lines()[3], "<end of transmission>");
  CollectingReportSink sink;
  EmpireRecord rogue;
  rogue.ownership = kRogue;
  r.DeliverTo(5, rogue, sink);
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_TRUE(r.lines().empty());
}

TEST(ReportComposerTest, HeadingForms) {
  ReportComposer r(17, 3002);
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
  f.z = 0.4;
  r.FleetHeading(f);
  ASSERT_EQ(r.lines().size(), 2u);
  EXPECT_EQ(r.lines()[1], stamped("From your 11th Fleet, located in Sector(5,6)"));
  EXPECT_EQ(r.paragraph(), "");
  StarbaseRecord b;
  b.base_id = 4;
  b.x = 7;
  b.y = 8;
  b.z = 0.6;
  r.StarbaseHeading(b);
  ASSERT_EQ(r.lines().size(), 1u);
  EXPECT_EQ(r.lines()[0], stamped("From Starbase 4, located in System(7,8)"));
  r.CommandCenterHeading();
  EXPECT_EQ(r.lines()[1], stamped("From your Fleet Command Center:"));
  EXPECT_EQ(EmpireNameText(EmpireRecord{}, 3), "\"In Civil Disorder\", (Empire #3)");
}

TEST(ReportComposerTest, ParagraphKeepsAtMost2000Characters) {
  ReportComposer r(1, 3000);
  r.Append(std::string(1990, 'a'));
  r.Append(std::string(50, 'b'));
  EXPECT_EQ(r.paragraph().size(), 2000u);
}

}  // namespace
}  // namespace va
