/*
 * Pins the wording that fleet and starbase screens show, and drives the two fleet prompts from
 * typed keys to stored result. The text tests fill in a bare record and compare the returned
 * string. The prompt tests build a fresh CommandFixture per row, queue the answer with Type before
 * the function runs, then check both the resulting value and the output that Sent reports. In
 * those prompt tables the row's label is printed on failure, since one loop covers them all.
 */
#include "door/commands/unit_texts.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// Target z picks the noun: 0 reads Sector, 1 reads System. The target id appears in the text for
// missions 4 and 13, as a plain number for a starbase and as an ordinal for a fleet, where 11 must
// give 11th. Missions 14 and 255 have no text and give an empty string.
TEST(MissionText, EveryMission) {
  struct Case {
    int mission;
    int targetZ;
    int targetId;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, 0, "No standing orders"},
      {1, 1, 0, "Move to System (3,12)"},
      {1, 0, 0, "Move to Sector (3,12)"},
      {2, 1, 0, "Seek friendly world in System(3,12)"},
      {3, 0, 0, "Patrol Sector (3,12)"},
      {4, 1, 7, "Guard Starbase 7 now in System (3,12)"},
      {4, 0, 7, "Guard Starbase 7 now in Sector (3,12)"},
      {5, 1, 0, "Guard/blockade world in System (3,12)"},
      {6, 1, 0, "Bombard world in System (3,12)"},
      {7, 1, 0, "Invade world in System (3,12)"},
      {8, 1, 0, "Blitz world in System (3,12)"},
      {9, 1, 0, "View world in System (3,12)"},
      {10, 0, 0, "Scout Sector (3,12)"},
      {11, 1, 0, "Scout System (3,12)"},
      {12, 1, 0, "Colonize world in System (3,12)"},
      {13, 1, 2, "Join 2nd Fleet now in System (3,12)"},
      {13, 0, 11, "Join 11th Fleet now in Sector (3,12)"},
      {14, 1, 0, ""},
      {255, 1, 0, ""},
  };
  for (const Case& c : cases) {
    FleetRecord f;
    f.mission = static_cast<uint8_t>(c.mission);
    f.target_x = 3;
    f.target_y = 12;
    f.target_z = static_cast<uint8_t>(c.targetZ);
    f.target_id = static_cast<uint16_t>(c.targetId);
    EXPECT_EQ(MissionText(f), c.text) << c.mission;
  }
}

TEST(LocationText, BothFormsAndTheListWidths) {
  struct Case {
    int x, y;
    double z;
    const char* location;
    const char* list;
  };
  const Case cases[] = {
      {3, 4, 0.0, "Sector (3,4)", "Sector(3,4)   "},
      {3, 4, 0.49, "Sector (3,4)", "Sector(3,4)   "},
      {3, 4, 0.5, "Solar System at (3,4)", "Planet(3,4)   "},
      {12, 4, 1.0, "Solar System at (12,4)", "Planet(12,4)  "},
      {12, 14, 1.0, "Solar System at (12,14)", "Planet(12,14) "},
  };
  for (const Case& c : cases) {
    FleetRecord f;
    f.x = static_cast<uint8_t>(c.x);
    f.y = static_cast<uint8_t>(c.y);
    f.z = c.z;
    EXPECT_EQ(LocationText(f), c.location);
    EXPECT_EQ(ListLocationText(f), c.list);
  }
}

TEST(RulesOfEngagementText, Table) {
  EXPECT_EQ(RulesOfEngagementText(0), "Avoid all hostile fleets.");
  EXPECT_EQ(RulesOfEngagementText(6), "Engage hostile fleets of equal or inferior strength.");
  EXPECT_EQ(RulesOfEngagementText(10), "Engage hostile fleets regardless of their size.");
  // Values just outside 0 to 10 give an empty string, not the nearest text.
  EXPECT_EQ(RulesOfEngagementText(11), "");
  EXPECT_EQ(RulesOfEngagementText(-1), "");
}

TEST(StarbaseOperationText, ByPlaceAndTransit) {
  StarbaseRecord b;
  b.z = 1.0;
  EXPECT_EQ(StarbaseOperationText(b, false), "Protection & Enhancement");
  b.z = 0.0;
  EXPECT_EQ(StarbaseOperationText(b, true), "Deep-Space Surveillance");
  // Being in transit outranks the place: z is still 0 here, yet the surveillance text is gone.
  b.in_transit = true;
  EXPECT_EQ(StarbaseOperationText(b, false), "None: Starbase is being moved");
  EXPECT_EQ(StarbaseOperationText(b, true), "None: Starbase being moved");
}

TEST(SelectRulesOfEngagement, DefaultsRangesAndAborts) {
  struct Case {
    const char* what;
    int roe, minimum;
    bool warships, expert;
    std::string typed;
    int result;
    const char* prompt;  // empty when no question is asked
  };
  const Case cases[] = {
      {"present value as default", 3, 0, true, false, "\r", 3,
       "Enter the number that indicates the ROE for this fleet (0 - 10): [3] -> "},
      {"6 instead of 0 when fighting is required", 0, 1, true, false, "\r", 6,
       "Enter the number that indicates the ROE for this fleet (1 - 10): [6] -> "},
      {"0 refused with minimum 1", 0, 1, true, false, "0\r9\r", 9, "(1 - 10): [6] -> "},
      {"aborted answer keeps the default", 4, 1, true, false, "x\rx\rx\rx\r", 4, "(1 - 10): [4] -> "},
      {"no warships: 0 without a question", 8, 1, false, false, "5\r", 0, ""},
      {"expert mode: the question only", 2, 0, true, true, "10\r", 10, "(0 - 10): [2] -> "},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    FleetRecord& fleet = f.AddFleet(1, 1, 1);
    fleet.roe = static_cast<uint8_t>(c.roe);
    // Swapping the destroyers for scouts leaves a fleet with ships but no warships. The result
    // must then be 0, although roe is 8 and the minimum is 1.
    if (!c.warships) {
      fleet.destroyers = 0;
      fleet.scouts = 3;
    }
    f.s.expertMode = c.expert;
    f.Type(c.typed);
    EXPECT_EQ(SelectRulesOfEngagement(f.s, fleet, c.minimum), c.result) << c.what;
    const std::string sent = f.Sent();
    if (*c.prompt)
      EXPECT_TRUE(Has(sent, c.prompt)) << c.what << sent;
    else
      EXPECT_EQ(sent, "") << c.what;
    // Expert mode drops the menu but keeps the question. When the menu does appear, entry 0 is
    // listed only for a minimum of 0, in step with the range in the prompt.
    const bool menu = *c.prompt && !c.expert;
    EXPECT_EQ(Has(sent, "Select Rules of Engagement (ROE) to be used when encountering hostile fleets:"), menu) << c.what;
    EXPECT_EQ(Has(sent, " <0> Avoid all hostile fleets."), menu && c.minimum == 0) << c.what;
    EXPECT_EQ(Has(sent, "<10> Engage hostile fleets regardless of their size."), menu) << c.what;
  }
}

TEST(SetFleetSpeed, HoldingMovingAndAborted) {
  struct Case {
    const char* what;
    int mission;
    bool atTarget;
    bool etac;
    std::string typed;
    int speed, maxSpeed;
  };
  const Case cases[] = {
      {"holding: speed 0, nothing asked", 0, false, false, "", 0, 6},
      {"at its target: speed 0", 1, true, false, "", 0, 6},
      {"moving: asked", 1, false, false, "4\r", 4, 6},
      {"moving: the default is the maximum", 3, false, false, "\r", 6, 6},
      {"an ETAC slows the fleet to 3", 1, false, true, "5\r2\r", 2, 3},
      {"aborted: the maximum", 1, false, false, "0\r9\rx\r7\r", 6, 6},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    FleetRecord& fleet = f.AddFleet(3, 4, 4);
    fleet.max_speed = 0;  // recomputed from the ships
    fleet.speed = 1;
    fleet.mission = static_cast<uint8_t>(c.mission);
    // A target away from the fleet's own x puts it under way. The first row has such a target too,
    // but mission 0 still holds the fleet at speed 0.
    if (!c.atTarget) fleet.target_x = 9;
    if (c.etac) fleet.etacs = 1;
    f.Type(c.typed);
    SetFleetSpeed(f.s, fleet);
    EXPECT_EQ(fleet.speed, c.speed) << c.what;
    EXPECT_EQ(fleet.max_speed, c.maxSpeed) << c.what;
    const std::string sent = f.Sent();
    // The typed text doubles as the flag for whether a question is expected, so rows without input
    // must not show the prompt. The expected maximum appears three times: as the stated limit, the
    // top of the range and the default.
    EXPECT_EQ(Has(sent, "\r\nThe 3rd Fleet's maximum speed is " + std::to_string(c.maxSpeed) +
                            ".\r\n\r\nEnter current speed for this fleet (1 - " + std::to_string(c.maxSpeed) + "): [" +
                            std::to_string(c.maxSpeed) + "] -> "),
              !c.typed.empty())
        << c.what << sent;
  }
}

}  // namespace
}  // namespace va
