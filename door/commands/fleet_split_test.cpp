/*
 * Drives the fleet dialogues with scripted answers and checks both the text sent to the caller and
 * the fleets left in the game. CommandFixture builds a small game in memory, fleet by fleet; the
 * DetachShips tests use GameFixture with loaded files, because a new fleet takes a record in the
 * fleet file at once. Answers are queued before the command runs, each ended by a carriage return,
 * and an empty one takes the prompt's default. Callers type fleet ids, while the functions take
 * and return indices into the fleet list, so an index found before a fleet is deleted may name
 * another fleet afterwards.
 */
#include "door/commands/fleet_split.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "door/commands/unit_ids.h"
#include "door/game_save.h"
#include "door/game_test_fixture.h"
#include "gamedb/missions.h"

namespace va {
namespace {

// Keeps list order, so comparing the result checks which fleets survive as well as the order they
// stand in.
std::vector<int> FleetIds(const LoadedGame& g) {
  std::vector<int> ids;
  for (const FleetRecord& f : g.fleets) ids.push_back(f.fleet_id);
  return ids;
}

// Changes the fleet in place and returns the same reference, so that a call can be chained, as
// with `.z = 0.0` below. The casts narrow to the record's field widths without a range check; the
// coordinates must fit in 0 to 255.
FleetRecord& Joining(FleetRecord& f, int targetId, int x, int y) {
  f.mission = kMissionJoin;
  f.target_id = static_cast<uint16_t>(targetId);
  f.target_x = static_cast<uint8_t>(x);
  f.target_y = static_cast<uint8_t>(y);
  f.speed = 4;
  return f;
}

// Fleet 3 stays in the list throughout, since RetargetJoiners changes orders and leaves removal to
// its caller. The two cases differ in whether the host was itself on its way to the fleet that
// goes away.
TEST(RetargetJoiners, JoinersFollowTheHostAndTheHostsOwnJoinIsComplete) {
  struct Case {
    int hostId;
    int fleet1Mission, fleet1Target;  // fleet 1 was joining fleet 3
    int fleet4Mission, fleet4Target;  // so was fleet 4
  };
  // With host 1, fleet 1 would have to join itself, so its order ends and target 0 remains. With
  // host 2, both joiners swap target 3 for target 2 and keep their mission.
  const Case cases[] = {
      {1, kMissionNone, 0, kMissionJoin, 1},  // merged into fleet 1
      {2, kMissionJoin, 2, kMissionJoin, 2},  // merged into fleet 2
  };
  for (const Case& c : cases) {
    CommandFixture f;
    // The depth of 0.0 is what target_z is compared with below, when this fleet ends up holding
    // its own position.
    Joining(f.AddFleet(1, 3, 3), 3, 9, 9).z = 0.0;
    f.AddFleet(2, 9, 9);
    f.AddFleet(3, 9, 9);
    Joining(f.AddFleet(4, 5, 6), 3, 9, 9);
    Joining(f.AddFleet(5, 5, 6), 2, 9, 9);  // joins someone else
    RetargetJoiners(f.s.game, 3, c.hostId);
    const auto& fl = f.s.game.fleets;
    EXPECT_EQ(fl[0].mission, c.fleet1Mission) << c.hostId;
    EXPECT_EQ(fl[0].target_id, c.fleet1Target) << c.hostId;
    EXPECT_EQ(fl[3].mission, c.fleet4Mission) << c.hostId;
    EXPECT_EQ(fl[3].target_id, c.fleet4Target) << c.hostId;
    // A completed join also stops the ship movement: speed drops from 4 to 0 and the target moves
    // from 9 back to the fleet's own x of 3.
    if (c.fleet1Mission == kMissionNone) {
      EXPECT_EQ(fl[0].speed, 0);
      EXPECT_EQ(fl[0].target_x, 3);
      EXPECT_EQ(fl[0].target_z, 0);
    }
    EXPECT_EQ(fl[4].target_id, 2) << c.hostId;
    EXPECT_EQ(fl[4].mission, kMissionJoin) << c.hostId;
  }
}

// A release needs two matches: the base is the one the fleet targets, and the base names that
// fleet as its escort. The base 3 record with escort 6 shows that other bases are left alone.
TEST(ReleaseGuardedStarbase, OnlyTheEscortOfItsOwnStarbase) {
  CommandFixture f;
  f.AddBase(2, 4, 4).escort_fleet_id = 5;
  f.AddBase(3, 4, 4).escort_fleet_id = 6;
  FleetRecord& guard = f.AddFleet(5, 4, 4);
  guard.mission = kMissionGuardStarbase;
  guard.target_id = 2;
  // A copy that never enters the fleet list; it keeps the mission and target 2 and differs in its
  // id alone. It is tried first, while base 2 still has an escort that could be lost by mistake.
  FleetRecord other = guard;
  other.fleet_id = 7;  // guards base 2 too, but is not its escort
  ReleaseGuardedStarbase(f.s.game, other);
  EXPECT_EQ(f.s.game.bases[0].escort_fleet_id, 5);
  ReleaseGuardedStarbase(f.s.game, guard);
  EXPECT_EQ(f.s.game.bases[0].escort_fleet_id, 0);
  EXPECT_EQ(f.s.game.bases[1].escort_fleet_id, 6);
}

// The first answer picks the fleet to merge and the second picks the host. Refusals must leave
// both fleets with the ships they started with.
TEST(MergeCommand, SizesPlacesAndTheirMessages) {
  struct Case {
    const char* what;
    int ships1, ships2;
    double z2;
    int x2;
    const char* typed;
    bool merged;
    const char* shown;
    // Gives fleet 1 a partner that fits, 1501 + 1 = 1502, so the dialogue gets as far as the host
    // prompt and the oversized fleet 2 can be typed in. Without it the command stops earlier with
    // "All of your other fleets are too big."
    bool third = false;  // a one-ship fleet 3 beside fleet 1
  };
  // The limit is inclusive: 1500 + 1500 = 3000 passes and 1501 + 1500 = 3001 does not. A fleet
  // that already has 3000 ships gets its own message, although 3000 + 1 would also make every
  // other fleet too big. Depth 0.0 puts fleet 2 across the system boundary from fleet 1 in the
  // same sector, which counts as not close.
  const Case cases[] = {
      {"1500 and 1500 make 3000", 1500, 1500, 1.0, 4, "1\r\r", true, "Deleting the 1st Fleet..."},
      {"one ship more is refused", 1501, 1500, 1.0, 4, "1\r2\r", false,
       "These two fleets are too big to merge.  As a hardware limitation, no single\r\nfleet can exceed 3000 "
       "starships.  If these two fleets merged, the resulting\r\nfleet would contain 3001 starships - aborting...",
       true},
      {"one ship more and no other fleet", 1501, 1500, 1.0, 4, "1\r", false, "All of your other fleets are too big."},
      {"inside and outside the system", 2, 2, 0.0, 4, "1\r", false,
       "None of your other fleets are close enough to merge with the 1st Fleet."},
      {"a fleet with itself", 2, 2, 1.0, 4, "1\r1\r", false, "A fleet cannot be merged with itself - aborting..."},
      {"already 3000 ships", 3000, 1, 1.0, 4, "1\r", false,
       "The 1st Fleet already has 3000 ships (the maximum allowed)."},
      {"all others too big", 2000, 1001, 1.0, 4, "1\r", false, "All of your other fleets are too big."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddFleet(1, 4, 4).destroyers = static_cast<uint16_t>(c.ships1);
    FleetRecord& second = f.AddFleet(2, c.x2, 4, c.z2);
    second.destroyers = static_cast<uint16_t>(c.ships2);
    if (c.third) f.AddFleet(3, 4, 4).destroyers = 1;
    f.Type(c.typed);
    MergeCommand(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.shown)) << c.what << sent;
    // A fatal check, because the lines below index the list by the size expected here. A merge
    // removes one of the two fleets, and the extra fleet adds one.
    ASSERT_EQ(f.s.game.fleets.size(), (c.merged ? 1u : 2u) + (c.third ? 1u : 0u)) << c.what;
    if (c.merged) {
      // Fleet 1 is the one deleted, so the host, fleet 2, moves up to index 0 and holds the sum of
      // both.
      EXPECT_EQ(f.s.game.fleets[0].fleet_id, 2) << c.what;
      EXPECT_EQ(f.s.game.fleets[0].destroyers, c.ships1 + c.ships2) << c.what;
    } else {
      EXPECT_EQ(f.s.game.fleets[0].destroyers, c.ships1) << c.what;
      EXPECT_EQ(f.s.game.fleets[1].destroyers, c.ships2) << c.what;
    }
  }
}

TEST(AskHostFleet, ChosenHostAwayFromTheFleet) {
  // The nearest fleet is close; the host typed in is not.
  struct Case {
    int x3;
    double z3;
    const char* shown;
  };
  // The first host shares sector (4, 4) but lies across the system boundary; the second is four
  // sectors away at the same depth. Each has its own refusal.
  const Case cases[] = {{4, 0.0, "You cannot merge two fleets if one of the fleets is inside\r\na solar system while the "
                                 "other is not."},
                        {8, 1.0, "You cannot merge fleets that are in different sectors."}};
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddFleet(1, 4, 4);
    // This fleet stands beside fleet 1 so that at least one host qualifies. Otherwise the dialogue
    // would end before the prompt and the typed 3 would never be judged.
    f.AddFleet(2, 4, 4);
    f.AddFleet(3, c.x3, 4, c.z3);
    f.Type("3\r");
    EXPECT_EQ(AskHostFleet(f.s, 0, HostMode::kMerge), kNoUnit);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Merging two fleets:")) << sent;
    EXPECT_TRUE(Has(sent, c.shown)) << sent;
  }
  // Joining takes any host within the size limit.
  CommandFixture f;
  // The same distance that rules out a merge is fine here: fleet 2 is eight sectors away, the
  // empty answer accepts it as default, and the result is its index 1, not its id 2.
  f.AddFleet(1, 4, 4);
  f.AddFleet(2, 12, 4);
  f.Type("\r");
  EXPECT_EQ(AskHostFleet(f.s, 0, HostMode::kJoin), 1);
}

// Merging in a slower fleet lowers the host's maximum speed, which delays a mission under way, and
// fleets heading for the merged one need a new target. The host is at index 0 and the merged fleet
// at index 1.
TEST(MergeFleets, SlowerHostOnAMissionAndTheFleetsJoiningTheMergedOne) {
  CommandFixture f;
  FleetRecord& host = f.AddFleet(1, 4, 4);
  host.mission = kMissionMove;
  host.target_x = 16;
  host.target_y = 4;
  host.speed = 6;
  FleetRecord& slow = f.AddFleet(2, 4, 4);
  // With no destroyers and one ETAC, this fleet brings a maximum speed of 3. The host's own two
  // destroyers must come through the merge unchanged.
  slow.destroyers = 0;
  slow.etacs = 1;
  slow.max_speed = 3;
  Joining(f.AddFleet(3, 7, 7), 2, 4, 4);
  f.Type("\r");  // the host's new current speed: its maximum
  MergeFleets(f.s, 1, 0);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Deleting the 2nd Fleet...\r\n")) << sent;
  EXPECT_TRUE(Has(sent, "The 1st Fleet's speed is now 3.\r\n")) << sent;
  // 12 sectors: 2 years at 6, 4 at 3.
  EXPECT_TRUE(Has(sent, "Note: the 1st Fleet will require an extra 2 years to complete its mission.")) << sent;
  EXPECT_EQ(FleetIds(f.s.game), (std::vector<int>{1, 3}));
  EXPECT_EQ(f.s.game.fleets[0].etacs, 1);
  EXPECT_EQ(f.s.game.fleets[0].destroyers, 2);
  // Fleet 3 has moved up to index 1. Its target is the host's id 1, not the host's index 0.
  EXPECT_EQ(f.s.game.fleets[1].target_id, 1);
  EXPECT_EQ(f.s.game.fleets[1].mission, kMissionJoin);
}

// Fleet 1 gives and fleet 2 receives. The donor starts with two destroyers and one ETAC, the host
// with two destroyers, five ships in all. Counts are asked for the classes the donor has,
// destroyers before ETACs.
TEST(TransferShips, CountsSpeedsAndTheEmptiedDonor) {
  struct Case {
    const char* what;
    const char* typed;  // donor 1, host 2, then the counts asked
    std::vector<int> ids;
    int hostDestroyers, hostEtacs;
    int donorRoe;
    const char* shown;
  };
  // Losing both destroyers leaves the donor an ETAC alone, so its ROE drops to 0. Moving the ETAC
  // instead lets the donor rise to speed 6 and holds the host to 3. In the aborted row a destroyer
  // count of 1 was already accepted, yet no ship moves: counts take effect once the whole dialogue
  // has succeeded.
  const Case cases[] = {
      {"some destroyers", "1\r2\r1\r0\r", {1, 2}, 3, 0, 6, "Transfer complete."},
      {"all warships: the donor cannot fight", "1\r2\r2\r0\r", {1, 2}, 4, 0, 0, "Transfer complete."},
      {"the ETAC: both speeds change", "1\r2\r0\r1\r", {1, 2}, 2, 1, 6,
       "The 1st Fleet's speed is now 6.\r\nThe 2nd Fleet's speed is now 3.\r\nTransfer complete."},
      {"everything: the donor is deleted", "1\r2\r2\r1\r", {2}, 4, 1, 0,
       "Deleting the 1st Fleet...\r\nThe 2nd Fleet's speed is now 3.\r\nTransfer complete."},
      {"nothing", "1\r2\r0\r0\r", {1, 2}, 2, 0, 6, "Nothing transfered - aborting..."},
      {"into itself", "1\r1\r", {1, 2}, 2, 0, 6, "Ships cannot be transfered within a single fleet - aborting..."},
      {"an aborted count changes nothing", "1\r2\r1\rx\rx\rx\rx\r", {1, 2}, 2, 0, 6, "Excessive errors"},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    FleetRecord& donor = f.AddFleet(1, 4, 4);
    donor.etacs = 1;
    donor.max_speed = 3;
    f.AddFleet(2, 4, 4);
    f.Type(c.typed);
    TransferShips(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.shown)) << c.what << sent;
    EXPECT_EQ(FleetIds(f.s.game), c.ids) << c.what;
    // Looked up by id because the host slides from index 1 to index 0 when the emptied donor is
    // deleted.
    const FleetRecord& host = f.s.game.fleets[FindFleetByID(f.s.game, 2)];
    EXPECT_EQ(host.destroyers, c.hostDestroyers) << c.what;
    EXPECT_EQ(host.etacs, c.hostEtacs) << c.what;
    const int d = FindFleetByID(f.s.game, 1);
    // A deleted donor has no ROE to compare. Otherwise no ship may appear or vanish: the two
    // fleets still add up to 2 + 1 + 2 = 5.
    if (d != kNoUnit) {
      EXPECT_EQ(f.s.game.fleets[d].roe, c.donorRoe) << c.what;
      EXPECT_EQ(f.s.game.fleets[d].TotalShips() + host.TotalShips(), 5) << c.what;
    }
  }
}

TEST(TransferShips, PlacesAndTheHostsRoom) {
  struct Case {
    const char* what;
    int hostX;
    double hostZ;
    int hostShips;
    const char* shown;
  };
  // Each row breaks one condition and keeps the others: same side of the system boundary, same
  // sector, room in the host. The refusal comes before any count is asked, so two answers are
  // enough.
  const Case cases[] = {
      {"one inside a system", 4, 0.0, 2,
       "If either fleet is within a star system, then both both fleets must be within\r\nthat system - aborting..."},
      {"different sectors", 5, 1.0, 2, "Both fleets must be within the same sector - aborting..."},
      {"a full host", 4, 1.0, 3000, "The 2nd Fleet already has 3000 ships (the maximum allowed)."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddFleet(1, 4, 4);
    f.AddFleet(2, c.hostX, 4, c.hostZ).destroyers = static_cast<uint16_t>(c.hostShips);
    f.Type("1\r2\r");
    TransferShips(f.s);
    EXPECT_TRUE(Has(f.Sent(), c.shown)) << c.what;
    EXPECT_EQ(f.s.game.fleets[0].destroyers, 2) << c.what;
  }
  // A host of 2999 takes one more ship and no more.
  CommandFixture f;
  FleetRecord& donor = f.AddFleet(1, 4, 4);
  donor.battleships = 5;
  f.AddFleet(2, 4, 4).destroyers = 2999;
  // The host's room caps the range offered: 3000 - 2999 = 1, although the donor has five
  // battleships. The answer 2 is therefore refused, and the dialogue never gets on to the donor's
  // destroyers.
  f.Type("1\r2\r2\r");
  TransferShips(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Enter the number of battleships to transfer:  (0 - 1): [0]")) << sent;
  EXPECT_TRUE(Has(sent, "Invalid Input")) << sent;
  EXPECT_FALSE(Has(sent, "destroyers to transfer")) << sent;
}

TEST(TransferShips, HaltingTheDonorReleasesItsStarbase) {
  // An empty answer accepts the halt. Declining ends the transfer, so the donor stays on guard and
  // the host keeps its two destroyers.
  const std::pair<const char*, bool> cases[] = {{"\r", true}, {"N\r", false}};
  for (auto [answer, halted] : cases) {
    CommandFixture f;
    f.AddBase(1, 4, 4).escort_fleet_id = 1;
    FleetRecord& donor = f.AddFleet(1, 4, 4);
    donor.mission = kMissionGuardStarbase;
    donor.target_id = 1;
    f.AddFleet(2, 4, 4);
    f.Type(std::string("1\r") + answer + "2\r1\r0\r");
    TransferShips(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Do you wish to halt the fleet?")) << sent;
    EXPECT_EQ(Has(sent, "Fleet halted and will hold position until ordered otherwise."), halted);
    EXPECT_EQ(f.s.game.fleets[0].mission, halted ? kMissionNone : kMissionGuardStarbase);
    EXPECT_EQ(f.s.game.bases[0].escort_fleet_id, halted ? 0 : 1);
    EXPECT_EQ(f.s.game.fleets[1].destroyers, halted ? 3 : 2);
  }
}

// Both halves get a new maximum speed from the ships they hold: the old fleet rises from 3 to 6
// without its ETAC, and the new one is limited to 3 by it.
TEST(DetachShips, TheEtacLeavesAFasterFleetAndFormsASlowOne) {
  GameFixture f;
  f.LoadFiles();
  FleetRecord& old = f.game.fleets[0];  // 3 destroyers
  old.destroyers = 2;
  old.etacs = 1;
  old.max_speed = 3;
  // Kept as a value because the command adds a fleet to the list, after which the reference `old`
  // may no longer be valid. The checks below go through the list again for the same reason.
  const int x = old.x;
  f.Type("1\r0\r1\r");  // fleet 1: no destroyers, the ETAC
  DetachShips(f.call.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Enter the number of destroyers to be detached ")) << sent;
  EXPECT_TRUE(Has(sent, "Enter the number of ETAC ships to be detached ")) << sent;
  EXPECT_TRUE(Has(sent, "Creating the 3rd Fleet.\r\n")) << sent;
  // The new fleet has no warship, so its ROE is set to 0 without a question.
  EXPECT_FALSE(Has(sent, "ROE")) << sent;
  ASSERT_EQ(FleetIds(f.game), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.game.fleets[0].destroyers, 2);
  EXPECT_EQ(f.game.fleets[0].etacs, 0);
  EXPECT_EQ(f.game.fleets[0].max_speed, 6);
  const FleetRecord& made = f.game.fleets[2];
  EXPECT_EQ(made.etacs, 1);
  EXPECT_EQ(made.max_speed, 3);
  EXPECT_EQ(made.roe, 0);
  EXPECT_EQ(made.x, x);
  EXPECT_EQ(f.Fleets().Count(), 4);  // its slot is taken at once
  // Saving must agree with the record already made during the command: the new fleet is there
  // once, beside the two old ones.
  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2, 3}));
}

// The fleet of one and the full 500 units are refused before a count is asked. Whatever the
// reason, no third fleet may appear and fleet 1 keeps its destroyers.
TEST(DetachShips, RefusalsLeaveTheFleetAlone) {
  struct Case {
    const char* what;
    const char* typed;
    int destroyers;
    int units;
    bool removeFile;
    const char* shown;
  };
  const Case cases[] = {
      {"every ship", "1\r3\r", 3, 0, false, "What's the purpose for detaching an entire fleet??? - aborted!"},
      {"no ship", "1\r0\r", 3, 0, false, "Nothing detached - aborting..."},
      {"a fleet of one", "1\r", 1, 0, false, "You cannot divide a fleet that has only 1 ship in it - aborting..."},
      {"500 in play", "1\r", 3, 500, false,
       "You already have 500 fleets and starbases in play and cannot create any more\r\nfleets."},
      {"no record can be made", "1\r1\r", 3, 0, true, "Unable to open file \"fleets.dat\"."},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.LoadFiles();
    f.game.fleets[0].destroyers = static_cast<uint16_t>(c.destroyers);
    // Fleets and starbases share one limit, so starbases can fill it while the fleet list stays at
    // two. Rows with 0 units skip the loop.
    while (f.game.UnitsInPlay() < c.units) {
      StarbaseRecord b;
      b.base_id = static_cast<uint16_t>(f.game.bases.size() + 1);
      f.game.bases.push_back(b);
    }
    // Removed after loading, so the game in memory is complete and the failure comes when the new
    // fleet needs its record. The destroyer asked for must still be in fleet 1 afterwards.
    if (c.removeFile) f.call.dir.Remove(kFleetFile);
    f.Type(c.typed);
    DetachShips(f.call.s);
    EXPECT_TRUE(Has(f.Sent(), c.shown)) << c.what;
    EXPECT_EQ(FleetIds(f.game), (std::vector<int>{1, 2})) << c.what;
    EXPECT_EQ(f.game.fleets[0].destroyers, c.destroyers) << c.what;
  }
}

TEST(DetachShips, AFleetOnAMissionIsHaltedFirst) {
  GameFixture f;
  f.LoadFiles();
  FleetRecord& fleet = f.game.fleets[1];
  fleet.mission = kMissionPatrol;
  fleet.target_x = 9;
  f.Type("2\r\r1\r\r");  // fleet 2, halt it, one destroyer, ROE default
  DetachShips(f.call.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Do you wish to rescind this fleet's orders?")) << sent;
  // A fleet with warships is announced with a colon, since its ROE question follows; the ETAC
  // fleet above ends with a full stop.
  EXPECT_TRUE(Has(sent, "Creating the 3rd Fleet:\r\n")) << sent;
  ASSERT_EQ(FleetIds(f.game), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.game.fleets[1].mission, kMissionNone);
  EXPECT_EQ(f.game.fleets[1].target_x, 9);  // the target stays
  EXPECT_EQ(f.game.fleets[1].destroyers, 2);
  EXPECT_EQ(f.game.fleets[2].destroyers, 1);
  // The new fleet starts as a copy of its parent's target, even though neither fleet has a mission
  // any more.
  EXPECT_EQ(f.game.fleets[2].target_x, 9);
  EXPECT_EQ(f.game.fleets[2].mission, kMissionNone);
}

}  // namespace
}  // namespace va
