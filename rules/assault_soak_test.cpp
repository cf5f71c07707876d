// Thousands of assaults on random worlds by random fleets: no army or ship
// appears, armies change only by the losses the assault names, the defender's
// report names exactly the ships the fleet lost, and every record stays valid.
#include <gtest/gtest.h>

#include <cctype>


#include "rules/assault_steps.h"
#include "rules/soak_ships.h"
#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

// Sums the armies on planets and those aboard living fleets, one per loaded transport. Entries
// that are no longer alive are skipped, so armies lost with a destroyed fleet drop out of the
// total.
int Armies(const GameState& g) {
  int n = 0;
  for (const PlanetRecord& p : g.planets) n += p.armies;
  for (const WorkEntry& w : g.work)
    if (w.alive && w.kind == WorkKind::kFleet) n += g.fleets[w.record - 1].loaded_transports;
  return n;
}

// Ships and armies named by a list such as "2 battleships and 3 armies".
void CountListed(const std::string& list, int& ships, int& armies) {
  // Singular forms are enough, because each is compared with the start of the text and so matches
  // its plural too. None of them begins another, so a number is counted once.
  static const char* const kShipWords[] = {"battleship", "cruiser", "destroyer", "troop transport ship",
                                           "ETAC ship", "scout"};
  ships = armies = 0;
  for (size_t i = 0; i < list.size();) {
    // A number starts only at a digit that does not follow another digit.
    if (!std::isdigit(static_cast<unsigned char>(list[i])) ||
        (i > 0 && std::isdigit(static_cast<unsigned char>(list[i - 1])))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < list.size() && std::isdigit(static_cast<unsigned char>(list[end]))) ++end;
    int n = std::stoi(list.substr(i, end - i));
    std::string rest = end < list.size() && list[end] == ' ' ? list.substr(end + 1) : "";
    // The stem covers both "army" and "armies".
    if (rest.rfind("arm", 0) == 0) armies += n;
    for (const char* word : kShipWords)
      if (rest.rfind(word, 0) == 0) ships += n;
    i = end;
  }
}

// The list after "managed to destroy " in the defender's report.
std::string DefenderKills(const std::string& body) {
  // A report without this phrase names no losses, and the empty string then counts as zero ships
  // and zero armies.
  size_t at = body.find("managed to destroy ");
  if (at == std::string::npos) return "";
  // The length of the phrase searched for, including its trailing space.
  at += 19;
  return body.substr(at, body.find(". ", at) - at);
}

TEST(AssaultSoakTest, ArmiesAndShipsAreConservedThroughRandomAssaults) {
  // This generator draws the scenes, while each game gets its own seed from the round number. Both
  // are fixed, so a failure recurs at the round it prints.
  Rng pick(99);
  auto r = [&](int n) { return static_cast<int>(pick.Below(static_cast<uint32_t>(n))); };
  int captures = 0, destroyed = 0, landed_total = 0;
  for (int round = 0; round < 1500; ++round) {
    TestGame t(4, 1000 + round);
    int world = t.AddPlanet(5, 5, 2, 1 + r(150), 0);
    t.AddPlanet(1, 1, 1);
    PlanetRecord& w = t.game.Planet(world);
    w.production = r(w.potential + 1);
    w.stored_points = r(500);
    w.armies = static_cast<uint16_t>(r(3) ? r(40) : 0);
    // Half the worlds get 0 to 11 batteries, a quarter get 20 to 79, and a quarter get none, so
    // both weak and crushing fire occur.
    w.ground_batteries = static_cast<uint16_t>(r(2) ? r(12) : r(2) ? 20 + r(60) : 0);
    for (int k = 1; k <= 7; ++k) w.stardock[k] = r(3) ? 0 : r(6);
    w.scorch_earth = r(5) == 0;
    if (r(4) == 0) t.game.Empire(2).ownership = kUnowned;
    int rec = t.AddFleet(1, 1, 5, 5, 1.0);
    FleetRecord& f = t.Fleet(rec);
    const test::ShipLimits limits{.battleships = 4, .cruisers = 5, .destroyers = 8,
                                  .scouts = 3, .etacs = 2, .empty_transports = 3, .loaded_transports = 30};
    test::DrawShips(f, pick, limits, &FleetRecord::loaded_transports);
    // 6, 7 and 8 are the values of kBombard, kInvade and kBlitz.
    f.mission = static_cast<uint8_t>(6 + r(3));
    f.roe = 10;
    bool base = r(6) == 0;
    if (base) t.AddBase(2, 1, 5, 5, 1.0);
    t.Ready();
    for (auto& marks : t.game.knowledge) marks[3] = static_cast<uint8_t>(r(3));

    bool defender_player = t.game.Empire(2).ownership == kPlayer;
    // The totals must be taken before the assault, because f refers to the live record that the
    // assault changes.
    int armies_before = Armies(t.game);
    int ships_before = f.TotalShips();
    int transports_before = f.empty_transports + f.loaded_transports;
    size_t reports_before = t.sink.reports.size();
    AssaultSummary s = Assault(t.ctx, t.FleetEntry(rec));
    const FleetRecord& after = t.Fleet(rec);

    // These checks hold even when a starbase stopped the assault, so they come before the early
    // continue.
    ASSERT_TRUE(t.ChainsIntact()) << round;
    ASSERT_LE(w.production, w.potential) << round;
    ASSERT_GE(w.production, 0) << round;
    ASSERT_GE(w.stored_points, 0) << round;
    for (int k = 1; k <= 8; ++k) ASSERT_GE(w.stardock[k], 0) << round;
    if (!s.took_place) continue;  // a starbase stood in the way

    // Landing only moves armies from transports to the world, so the total may fall by the three
    // named losses and by nothing else.
    ASSERT_EQ(Armies(t.game), armies_before - s.armies_lost_on_board - s.attackers_killed - s.defenders_killed)
        << round;
    ASSERT_EQ(w.owner, s.captured ? 1 : 2) << round;
    if (s.captured) {
      ASSERT_EQ(w.status, 0);
    }
    ASSERT_EQ(after.mission, 0) << round;
    // Transports that land their armies turn empty, so only the sum of both kinds can be compared.
    ASSERT_LE(after.empty_transports + after.loaded_transports, transports_before);
    if (s.landed) {
      ASSERT_EQ(after.loaded_transports, 0) << round;
    }

    // Base battles write their own reports; the last two are the assault's.
    ASSERT_GE(t.sink.reports.size(), reports_before + (defender_player ? 2 : 1)) << round;
    const auto& defender = t.sink.reports.back();
    // (With a base, the battle's own report names the losses before it.)
    if (defender_player && !base) {
      int ships = 0, armies = 0;
      CountListed(DefenderKills(TestGame::Body(defender.lines)), ships, armies);
      // A destroyed fleet's record is not read for its ships; a dead work entry counts as none
      // left.
      int ships_after = t.game.work[t.FleetEntry(rec)].alive ? after.TotalShips() : 0;
      ASSERT_EQ(ships, ships_before - ships_after) << round << ": " << TestGame::Body(defender.lines);
      ASSERT_EQ(armies, s.attackers_killed) << round;
    }
    captures += s.captured;
    destroyed += s.fleet_destroyed;
    landed_total += s.landed;
  }
  // Minimums that keep the loop from passing without exercising captures, lost fleets and
  // landings.
  EXPECT_GT(captures, 100);
  EXPECT_GT(destroyed, 10) << captures << " " << landed_total;
  EXPECT_GT(landed_total, 1000);
}

}  // namespace
}  // namespace va
