/*
 * Runs ReviewFleet against a fixture with scripted keystrokes and searches the text sent back. One
 * test walks a table of fleets through composition, mission, ETA and rules lines; the other covers
 * the two ways out before a review is printed.
 */
#include "door/commands/fleet_review.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "gamedb/missions.h"

namespace va {
namespace {

TEST(ReviewFleet, CompositionMissionEtaAndRules) {
  struct Case {
    const char* what;
    int loaded, empty, etacs, mission, targetX;
    double z;
    int speed;
    // Expected lines, searched for separately, so a case lists just the ones it is about and their
    // order is not checked.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one loaded transport, holding", 1, 0, 0, kMissionNone, 5, 1.0, 0,
       {"Fleet ID:      3rd Fleet", "Maximum Speed: 5", "Composition:   2 Destroyers",
        "               1 Troop Transport carrying 1 Army", "Location:      Solar System at (5,5)",
        "Mission:       No standing orders", "ETA:           N/A",
        "ROE:           <6> Engage hostile fleets of equal or inferior strength."}},
      {"two loaded, one empty, an ETAC, on the way", 2, 1, 1, kMissionMove, 8, 0.0, 1,
       {"               3 Troop Transports carrying 2 Armies",
        "               1 ETAC ship (Environmental Transformation and Colonization)",
        "Location:      Sector (5,5)", "Mission:       Move to Sector (8,5)",
        "ETA:           Year 3013 A.D.  (3 years from now)"}},
      {"arrived and carrying out its mission", 0, 0, 0, kMissionPatrol, 5, 0.0, 0,
       {"Mission:       Patrol Sector (5,5)", "ETA:           Fleet has already begun mission."}},
      {"guarding the base where it stands", 0, 0, 0, kMissionGuardStarbase, 5, 1.0, 0,
       {"               * Starbase 7\r\nLocation:      Solar System at (5,5)",
        "Mission:       Guard Starbase 7 now in System (5,5)"}},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    // The destroyers in the expected composition come from the fixture's fleet; the loop only adds
    // transports and ETACs.
    FleetRecord& fleet = f.AddFleet(3, 5, 5, c.z);
    fleet.loaded_transports = static_cast<uint16_t>(c.loaded);
    fleet.empty_transports = static_cast<uint16_t>(c.empty);
    fleet.etacs = static_cast<uint16_t>(c.etacs);
    // Recomputed after the ship counts change, because the review prints the stored max_speed.
    fleet.max_speed = MaxSpeed(fleet);
    fleet.mission = static_cast<uint8_t>(c.mission);
    fleet.target_x = static_cast<uint8_t>(c.targetX);
    // Set in every case, so the check after the loop over lines shows that the mission, not a
    // leftover target ID, brings out the starbase line.
    fleet.target_id = 7;
    fleet.speed = static_cast<uint8_t>(c.speed);
    // Input is queued before the call, since ReviewFleet reads its answer while it runs.
    f.Type("3\r");
    ReviewFleet(f.s);
    const std::string sent = f.Sent();
    // The appended line ending makes each match reach the end of its line, so extra trailing text
    // fails the case.
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(sent, line + "\r\n")) << c.what << "\n" << line << "\n" << sent;
    EXPECT_EQ(Has(sent, "* Starbase"), c.mission == kMissionGuardStarbase) << c.what;
  }
}

// With no fleets, the command ends without typed input; with one, answering "a" aborts and no
// review may follow.
TEST(ReviewFleet, NoFleetsOrAborted) {
  CommandFixture f;
  ReviewFleet(f.s);
  EXPECT_TRUE(Has(f.Sent(), "You have no fleets assembled."));
  f.AddFleet(1, 2, 2);
  f.Type("a\r");
  ReviewFleet(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Aborted.")) << sent;
  EXPECT_FALSE(Has(sent, "Fleet ID:")) << sent;
}

}  // namespace
}  // namespace va
