/*
 * Checks the mission table, the condition that lets a fleet keep its mission and the menu rule
 * that offers one, using hand-built fleets and facts instead of stored files. Fleet() supplies a
 * record whose owner and target depth suit world missions, and each test varies the ships or the
 * facts around it. The last test runs the shared condition against EarlierConditionHolds over a
 * full grid of inputs, in one direction: the shared rule may accept more than the earlier one, but
 * never less. The tests share no state, so their order does not matter.
 */
#include "gamedb/missions.h"

#include <gtest/gtest.h>

namespace va {
namespace {

// Owner 2 is what the tables below mean by an own world, so changing it here flips their expected
// results. target_z is 1 so that a world mission is not refused for its depth before the ships and
// owner are tried.
FleetRecord Fleet(int mission, int destroyers, int loaded, int scouts, int etacs) {
  FleetRecord f;
  f.owner = 2;
  f.fleet_id = 5;
  f.mission = static_cast<uint8_t>(mission);
  f.destroyers = static_cast<uint16_t>(destroyers);
  f.loaded_transports = static_cast<uint16_t>(loaded);
  f.scouts = static_cast<uint16_t>(scouts);
  f.etacs = static_cast<uint16_t>(etacs);
  f.target_z = 1;
  return f;
}

// Code 14 is one past the last entry: the lookup must give nullptr and the text must be empty, not
// a read beyond the table.
TEST(MissionsTest, TableIsIndexedByCodeWithTheMenuTexts) {
  for (int code = 0; code < kMissionCount; ++code) EXPECT_EQ(kMissions[code].code, code);
  EXPECT_EQ(MissionMenuText(0), "None (hold position)");
  EXPECT_EQ(MissionMenuText(5), "Guard/Blockade a World");
  EXPECT_EQ(MissionMenuText(13), "Join another fleet");
  EXPECT_EQ(MissionMenuText(14), "");
  EXPECT_EQ(FindMission(14), nullptr);
}

TEST(MissionsTest, ConditionsByShipsAndTarget) {
  // No planet (-1) and an unowned planet (0) are different cases: bombard holds against 0, which
  // is a world not owned by fleet owner 2, while view fails on -1.
  const int kNone = -1, kOwn = 2, kForeign = 3, kNobody = 0;
  struct Case {
    // Rows are filled by position. {4, 1, 0, 0, 0, kNone, true, false, false, true} is guard
    // starbase with one destroyer, no planet in the sector and the starbase present, and it must
    // hold.
    int mission, destroyers, loaded, scouts, etacs, planet_owner;
    bool starbase, fleet, owner_has_world, holds;
  } cases[] = {
      {0, 0, 0, 1, 0, kNone, false, false, false, true},
      {1, 0, 0, 1, 0, kNone, false, false, false, true},
      {2, 0, 0, 1, 0, kOwn, false, false, true, true},
      // The home world was lost: maintenance heads for another own world.
      {2, 0, 0, 1, 0, kForeign, false, false, true, true},
      {2, 0, 0, 1, 0, kForeign, false, false, false, false},  // no world left
      {2, 0, 0, 1, 0, kNone, false, false, true, false},
      {3, 1, 0, 0, 0, kNone, false, false, false, true},
      {3, 0, 0, 1, 0, kNone, false, false, false, false},
      {4, 1, 0, 0, 0, kNone, true, false, false, true},
      {4, 1, 0, 0, 0, kNone, false, false, false, false},  // the base was destroyed
      {4, 0, 0, 1, 0, kNone, true, false, false, false},
      {5, 1, 0, 0, 0, kOwn, false, false, false, true},
      {5, 1, 0, 0, 0, kNone, false, false, false, false},
      {6, 1, 0, 0, 0, kNobody, false, false, false, true},
      {6, 1, 0, 0, 0, kOwn, false, false, false, false},
      {7, 1, 1, 0, 0, kForeign, false, false, false, true},
      {7, 0, 1, 0, 0, kForeign, false, false, false, true},  // transports alone, as the door offers it
      {7, 1, 0, 0, 0, kForeign, false, false, false, false},
      {8, 0, 1, 0, 0, kForeign, false, false, false, true},
      {8, 1, 0, 0, 0, kForeign, false, false, false, false},
      {9, 0, 0, 0, 1, kForeign, false, false, false, true},
      // A viewed world that became the owner's: maintenance turns it into a move.
      {9, 0, 0, 0, 1, kOwn, false, false, false, true},
      {9, 0, 0, 0, 1, kNone, false, false, false, false},
      {10, 0, 0, 1, 0, kNone, false, false, false, true},
      {10, 1, 0, 0, 0, kNone, false, false, false, false},
      {11, 0, 0, 1, 0, kForeign, false, false, false, true},
      {11, 0, 0, 1, 0, kOwn, false, false, false, false},
      {12, 0, 0, 0, 1, kForeign, false, false, false, true},
      {12, 0, 0, 0, 1, kNone, false, false, false, false},
      {13, 0, 0, 1, 0, kNone, false, true, false, true},
      {13, 0, 0, 1, 0, kNone, false, false, false, false},
      {14, 1, 1, 1, 1, kForeign, true, true, true, false},
  };
  for (const Case& c : cases) {
    FleetRecord f = Fleet(c.mission, c.destroyers, c.loaded, c.scouts, c.etacs);
    // Also filled by position: the last three members are all bool, so reordering them in
    // MissionFacts would still compile and quietly test the wrong facts.
    MissionFacts facts{c.planet_owner, c.starbase, c.fleet, c.owner_has_world};
    EXPECT_EQ(MissionConditionHolds(f, facts), c.holds)
        << "mission " << c.mission << " planet owner " << c.planet_owner;
  }
}

TEST(MissionsTest, FightingMissionsAskForRulesOfEngagement) {
  // Runs through 14 inclusive, so a code beyond the table is checked too: it does not fight and
  // its minimum is 0.
  for (int code = 0; code <= kMissionCount; ++code) {
    // Invade and blitz are expected not to count as fighting here, so their minimum is 0 although
    // they target foreign worlds.
    const bool fights = code == kMissionPatrol || code == kMissionGuardStarbase || code == kMissionGuardWorld ||
                        code == kMissionBombard;
    EXPECT_EQ(MissionFights(code), fights) << code;
    EXPECT_EQ(MinimumRoe(code), fights ? 1 : 0) << code;
  }
}

TEST(MissionsTest, WorldTargetsNeedTargetDepthOne) {
  // Bombard with one destroyer against a world of empire 3: ships and owner satisfy the mission
  // both times, so the depth alone decides.
  FleetRecord f = Fleet(6, 1, 0, 0, 0);
  f.target_z = 0;
  EXPECT_FALSE(MissionConditionHolds(f, {3, false, false, true}));
  f.target_z = 1;
  EXPECT_TRUE(MissionConditionHolds(f, {3, false, false, true}));
}

TEST(MissionsTest, ScoutFleetMenuOffersTheDoorsSeven) {
  FleetRecord scouts = Fleet(0, 0, 0, 3, 0);
  // One planet, no starbase and two fleets. The planet allows seek home and the second fleet
  // allows join; patrol, both guards and bombard drop out for want of warships, invade and blitz
  // for want of loaded transports, colonize for want of etacs.
  MenuFacts facts{1, 0, 2};
  std::vector<int> offered;
  for (int code = 0; code < kMissionCount; ++code)
    if (MissionOfferedInMenu(code, scouts, facts)) offered.push_back(code);
  EXPECT_EQ(offered, (std::vector<int>{0, 1, 2, 9, 10, 11, 13}));

  FleetRecord empty_transports = Fleet(0, 0, 0, 0, 0);
  // Four empty transports leave loaded_transports at 0, so neither landing mission may be offered.
  empty_transports.empty_transports = 4;
  EXPECT_FALSE(MissionOfferedInMenu(kMissionInvade, empty_transports, facts));
  EXPECT_FALSE(MissionOfferedInMenu(kMissionBlitz, empty_transports, facts));
  FleetRecord loaded = Fleet(kMissionInvade, 0, 2, 0, 0);
  EXPECT_TRUE(MissionOfferedInMenu(kMissionInvade, loaded, facts));
  // The same loaded fleet, but with planet_count 0 there is no own world to head for.
  EXPECT_FALSE(MissionOfferedInMenu(kMissionSeekHome, loaded, MenuFacts{0, 0, 2}));
  EXPECT_FALSE(MissionOfferedInMenu(kMissionGuardStarbase, Fleet(0, 2, 0, 0, 0), MenuFacts{1, 0, 2}));
  EXPECT_TRUE(MissionOfferedInMenu(kMissionGuardStarbase, Fleet(0, 2, 0, 0, 0), MenuFacts{1, 1, 2}));
  // fleet_count includes the fleet itself, so 1 means there is no other fleet to join.
  EXPECT_FALSE(MissionOfferedInMenu(kMissionJoin, loaded, MenuFacts{1, 0, 1}));
}

// The conditions as the repair read them before the door's menu and the
// repair shared one table. Whatever they kept, the shared table keeps too.
bool EarlierConditionHolds(const FleetRecord& f, const MissionFacts& facts) {
  const bool w = f.HasWarships(), t = f.loaded_transports > 0, s = f.scouts > 0, e = f.etacs > 0;
  // Owner 0 passes the >= 0 test, so an unowned planet is a world, and a foreign one as well.
  const bool world = facts.target_planet_owner >= 0 && f.target_z == 1;
  const bool foreign = world && facts.target_planet_owner != f.owner;
  // Seek home compares the owner without looking at target_z. Invade wants warships as well as
  // loaded transports, whereas the case table above lets transports alone hold; the two rules are
  // therefore not equal, and the comparison below cannot demand equality.
  switch (f.mission) {
    case 0: case 1: return true;
    case 2: return facts.target_planet_owner == f.owner;
    case 3: return w;
    case 4: return w && facts.target_starbase_exists;
    case 5: return w && world;
    case 6: return w && foreign;
    case 7: return w && t && foreign;
    case 8: return t && foreign;
    case 9: return foreign;
    case 10: return s;
    case 11: return s && foreign;
    case 12: return e && foreign;
    case 13: return facts.target_fleet_exists;
    default: return false;
  }
}

TEST(MissionsTest, NothingStoredFilesHeldIsRejectedNow) {
  const int owners[] = {-1, 0, 2, 3};  // no planet, unowned, the fleet's owner, another empire
  for (int mission = 0; mission <= kMissionCount; ++mission)
    for (unsigned mix = 0; mix < 16; ++mix)
      for (int owner : owners)
        for (int target_z : {0, 1})
          for (unsigned flags = 0; flags < 8; ++flags) {
            // Each bit of mix is one ship kind: 1 destroyer, 2 loaded transport, 4 scout, 8 etac.
            // Mix 5 is one destroyer and one scout.
            FleetRecord f = Fleet(mission, mix & 1, (mix >> 1) & 1, (mix >> 2) & 1, (mix >> 3) & 1);
            f.target_z = static_cast<uint8_t>(target_z);
            MissionFacts facts{owner, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
            // A planet owned by the fleet's owner contradicts owner_has_world being false. Without
            // this skip, seek home would pass the earlier rule on facts that cannot occur together
            // and be reported as a mismatch.
            if (owner == f.owner && !facts.owner_has_world) continue;  // it owns that world
            // Combinations the earlier rule refused are left out, which is what makes the check
            // one-way.
            if (!EarlierConditionHolds(f, facts)) continue;
            EXPECT_TRUE(MissionConditionHolds(f, facts))
                << "mission " << mission << " ships " << mix << " planet owner " << owner << " z " << target_z;
          }
}

}  // namespace
}  // namespace va
