/*
 * Creates whole games through CreateNewGame and checks the planets, empires and fleets against
 * each other and against the galaxy they came from. Fixed seeds make the runs repeatable. Further
 * tests cover repeatability, reserved empires and the redrawing of potentials, the last of which
 * calls the generation steps directly to see the state before any redraw.
 */
#include "util/galaxy.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "util/new_game.h"

namespace va {
namespace {

struct SizeCase {
  int empires;
  int map_size;
};
// The map side is nine sectors times the square root of the empire count: 16 empires give 4 * 9 =
// 36.
constexpr SizeCase kSizes[] = {{4, 18}, {9, 27}, {16, 36}, {25, 45}};
constexpr uint64_t kSeeds[] = {1, 2, 3, 42, 1234567, 0xDEADBEEF};

// block_start is the coordinate just before the block, so a start of 9 accepts 12 to 16.
bool InCentralFive(int coord, int block_start) { return coord >= block_start + 3 && coord <= block_start + 7; }

// Every invariant of a freshly created game, for each size over several seeds.
TEST(NewGameTest, InvariantsHoldForEverySizeAndSeed) {
  for (const SizeCase& c : kSizes) {
    for (uint64_t seed : kSeeds) {
      SCOPED_TRACE("empires " + std::to_string(c.empires) + " seed " + std::to_string(seed));
      // A new generator for each case means that the size and seed in the trace are enough to
      // repeat a failure alone.
      Rng rng(seed);
      Schedule days{};
      // Two days are set, so the header check below would notice a schedule that was dropped or
      // replaced by a uniform one.
      days[2] = days[6] = true;
      NewGame g = CreateNewGame(c.empires, rng, {}, days);
      const int n = c.empires, s = c.map_size;
      ASSERT_EQ(g.galaxy.map_size, s);
      // Fatal checks, because the loops below index these vectors by the expected counts.
      ASSERT_EQ(g.planets.size(), size_t(5 * n));
      ASSERT_EQ(g.empires.size(), size_t(n));
      ASSERT_EQ(g.fleets.size(), size_t(4 * n));

      EXPECT_EQ(g.header.year, 3000);
      EXPECT_EQ(g.header.empire_count, n);
      EXPECT_EQ(g.header.maintenance_days, days);

      // Sectors unique, on the map, numbered by row then column.
      std::set<std::pair<int, int>> sectors;
      int total = 0;
      for (size_t i = 0; i < g.planets.size(); ++i) {
        const PlanetRecord& p = g.planets[i];
        EXPECT_GE(p.x, 1);
        EXPECT_LE(p.x, s);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.y, s);
        // insert reports false in second when the sector is already in the set, which exposes two
        // planets on one sector.
        EXPECT_TRUE(sectors.insert({p.x, p.y}).second) << "two planets at " << int(p.x) << "," << int(p.y);
        if (i > 0) {
          const PlanetRecord& q = g.planets[i - 1];
          // Comparing neighbours is enough to prove the whole order: row first, then column within
          // a row.
          EXPECT_TRUE(q.y < p.y || (q.y == p.y && q.x < p.x)) << "planet " << i + 1 << " out of order";
        }
        EXPECT_NE(g.galaxy.Kind(p.x, p.y), kEmptySector);
        EXPECT_GE(p.potential, 10);
        EXPECT_LE(p.potential, 150);
        total += p.potential;
      }
      EXPECT_LT(total, 10000);
      int occupied = 0;
      for (uint8_t cell : g.galaxy.grid) occupied += cell != kEmptySector;
      // With the unique sectors and the non-empty check above, equal counts mean that occupied
      // cells and planets match one to one.
      EXPECT_EQ(occupied, 5 * n);

      // One home world and one near world per block, inside its central 5 x 5.
      std::set<int> home_owners;
      for (int i = 1; i <= g.galaxy.blocks; ++i) {
        for (int j = 1; j <= g.galaxy.blocks; ++j) {
          int bx = 9 * (i - 1), by = 9 * (j - 1);
          int homes = 0, nears = 0;
          for (const PlanetRecord& p : g.planets) {
            // Keeps planets in columns bx + 1 to bx + 9 and the matching rows. Free worlds of
            // other blocks may be among them, so only homes and near worlds are counted.
            if (p.x <= bx || p.x > bx + 9 || p.y <= by || p.y > by + 9) continue;
            SectorKind kind = g.galaxy.Kind(p.x, p.y);
            if (kind == kHomeWorld) {
              ++homes;
              EXPECT_TRUE(InCentralFive(p.x, bx) && InCentralFive(p.y, by));
              EXPECT_EQ(p.potential, 100);
              EXPECT_EQ(p.production, 100.0);
              EXPECT_EQ(p.status, 2);
              EXPECT_EQ(p.armies, 6);
              EXPECT_EQ(p.ground_batteries, 2);
              EXPECT_EQ(p.name, "Not Named Yet");
              EXPECT_GE(p.owner, 1);
              EXPECT_LE(p.owner, n);
              home_owners.insert(p.owner);
            } else {
              // Any world other than a home must still have its default values, so ownership given
              // to the wrong kind of world fails here.
              EXPECT_EQ(p.owner, 0);
              EXPECT_EQ(p.production, 0.0);
              EXPECT_EQ(p.status, 0);
              EXPECT_EQ(p.armies, 0);
              EXPECT_EQ(p.ground_batteries, 0);
              EXPECT_EQ(p.name, "Unowned");
            }
            if (kind == kNearWorld) {
              ++nears;
              EXPECT_TRUE(InCentralFive(p.x, bx) && InCentralFive(p.y, by));
              EXPECT_GE(p.potential, 50);
              EXPECT_LE(p.potential, 90);
            }
            if (kind == kBlockWorld) {
              EXPECT_GE(p.potential, 30);
              EXPECT_LE(p.potential, 80);
            }
          }
          EXPECT_EQ(homes, 1);
          EXPECT_EQ(nears, 1);
        }
      }
      // The set drops duplicates, so n entries within 1 to n mean that each empire owns a home
      // world.
      EXPECT_EQ(home_owners.size(), size_t(n)) << "home worlds owned by distinct empires";

      // Empires and their four fleets at the home world.
      for (int e = 1; e <= n; ++e) {
        const EmpireRecord& emp = g.empires[e - 1];
        int home = emp.home_planet_note[0];
        // Fatal, because home - 1 indexes the planets a few lines below.
        ASSERT_GE(home, 1);
        ASSERT_LE(home, 5 * n);
        EXPECT_EQ(emp.home_planet_note[1], home);
        // home_planet is indexed by the empire number itself, while the empire and planet vectors
        // hold number n at n - 1.
        EXPECT_EQ(g.galaxy.home_planet[e], home);
        const PlanetRecord& hp = g.planets[home - 1];
        EXPECT_EQ(hp.owner, e);
        EXPECT_EQ(g.galaxy.Kind(hp.x, hp.y), kHomeWorld);

        EXPECT_EQ(emp.ownership, kUnowned);
        EXPECT_EQ(emp.player_name, std::string(25, ' '));
        EXPECT_EQ(emp.empire_name, "In Civil Disorder");
        EXPECT_EQ(emp.page_lines, 24);
        EXPECT_EQ(emp.first_message, 0);
        EXPECT_EQ(emp.last_message, 0);
        EXPECT_EQ(emp.first_report, 0);
        EXPECT_EQ(emp.last_report, 0);
        // Each empire has a run of four consecutive fleet records: empire 3 has 9 to 12.
        EXPECT_EQ(emp.first_fleet, 4 * e - 3);
        EXPECT_EQ(emp.last_fleet, 4 * e);
        EXPECT_EQ(emp.first_base, 0);
        EXPECT_EQ(emp.last_base, 0);
        EXPECT_EQ(emp.first_ipbm, 0);
        EXPECT_EQ(emp.last_ipbm, 0);
        EXPECT_EQ(emp.last_played_year, 0);
        EXPECT_EQ(emp.planet_count, 1);
        EXPECT_EQ(emp.tax_rate, 0);
        EXPECT_EQ(emp.total_production, 100);
        EXPECT_FALSE(emp.autopilot);
        // Covers entries 1 to 25 whatever the game size, so entries beyond the empires in play
        // must be clear as well.
        for (int k = 1; k <= 25; ++k) EXPECT_FALSE(emp.enemy[k]);

        for (int id = 1; id <= 4; ++id) {
          // The record number across the whole file, counted from 1: empire 3's second fleet is 4
          // * 2 + 2 = 10.
          int k = 4 * (e - 1) + id;
          const FleetRecord& f = g.fleets[k - 1];
          SCOPED_TRACE("fleet record " + std::to_string(k));
          EXPECT_EQ(f.fleet_id, id);
          EXPECT_EQ(f.owner, e);
          EXPECT_EQ(f.self, k);
          // The links stay within one empire and 0 ends them. Empire 2's chain is 5, 6, 7, 8, and
          // record 5 has prev 0 rather than 4.
          EXPECT_EQ(f.prev, id == 1 ? 0 : k - 1);
          EXPECT_EQ(f.next, id == 4 ? 0 : k + 1);
          EXPECT_EQ(f.x, hp.x);
          EXPECT_EQ(f.y, hp.y);
          EXPECT_EQ(f.target_x, hp.x);
          EXPECT_EQ(f.target_y, hp.y);
          EXPECT_EQ(f.target_z, 1);
          EXPECT_EQ(f.frac_x, 0.5);
          EXPECT_EQ(f.frac_y, 0.5);
          EXPECT_EQ(f.z, 1.0);
          EXPECT_EQ(f.mission, 5);
          EXPECT_EQ(f.speed, 0);
          EXPECT_EQ(f.roe, 6);
          EXPECT_EQ(f.target_id, 0);
          EXPECT_EQ(f.battleships, 0);
          EXPECT_EQ(f.empty_transports + f.loaded_transports + f.scouts, 0);
          // The first two fleets have a cruiser and an ETAC with top speed 3; the other two have
          // one destroyer with top speed 6.
          if (id <= 2) {
            EXPECT_EQ(f.cruisers, 1);
            EXPECT_EQ(f.etacs, 1);
            EXPECT_EQ(f.destroyers, 0);
            EXPECT_EQ(f.max_speed, 3);
          } else {
            EXPECT_EQ(f.destroyers, 1);
            EXPECT_EQ(f.cruisers + f.etacs, 0);
            EXPECT_EQ(f.max_speed, 6);
          }
        }
      }
    }
  }
}

TEST(NewGameTest, SameSeedSameGameOtherSeedOtherGame) {
  Rng a(77), b(77), c(78);
  NewGame ga = CreateNewGame(9, a, {}, EveryDay());
  NewGame gb = CreateNewGame(9, b, {}, EveryDay());
  NewGame gc = CreateNewGame(9, c, {}, EveryDay());
  EXPECT_EQ(ga.galaxy.grid, gb.galaxy.grid);
  // Encoded records are compared, so a difference in any stored field counts, not just one in
  // position.
  for (size_t i = 0; i < ga.planets.size(); ++i) EXPECT_EQ(ga.planets[i].Encode(), gb.planets[i].Encode());
  EXPECT_NE(ga.galaxy.grid, gc.galaxy.grid);
}

TEST(NewGameTest, ReservationsKeepOwnerAndNames) {
  std::vector<EmpireRecord> reserved = UnreservedEmpires(4);
  // Index 1 is empire 2. Empire 3 is reserved as well, while empires 1 and 4 keep the values from
  // UnreservedEmpires.
  reserved[1].ownership = kPlayer;
  reserved[1].player_name = "JSMITH                   ";
  reserved[1].empire_name = "Smithland";
  reserved[2].ownership = kRogue;
  reserved[2].empire_name = "Rogues";
  Rng rng(5);
  NewGame g = CreateNewGame(4, rng, reserved, EveryDay());
  EXPECT_EQ(g.empires[1].ownership, kPlayer);
  EXPECT_EQ(g.empires[1].player_name, "JSMITH                   ");
  EXPECT_EQ(g.empires[1].empire_name, "Smithland");
  EXPECT_EQ(g.empires[2].ownership, kRogue);
  EXPECT_EQ(g.empires[2].empire_name, "Rogues");
  EXPECT_EQ(g.empires[0].empire_name, "In Civil Disorder");
  // The reserved empire still gets its home world and fleets.
  EXPECT_EQ(g.planets[g.empires[1].home_planet_note[0] - 1].owner, 2);
  // Empire 2's fleets start at 4 * 2 - 3 = 5, the same as without a reservation.
  EXPECT_EQ(g.empires[1].first_fleet, 5);
}

TEST(NewGameTest, PotentialsAreRedrawnUntilTheTotalIsBelowTheLimit) {
  // Without the redraw a 25-empire galaxy often reaches 10000 (mean about
  // 9600); count the seeds whose first draw does, to know the loop ran.
  int redrawn = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Rng rng(seed);
    // Repeats the steps of GenerateGalaxy up to the first draw of potentials, including the sizes
    // it would work out: 5 blocks of 9 sectors make 45.
    Galaxy g;
    g.empire_count = 25;
    g.blocks = 5;
    g.map_size = 45;
    PlaceWorlds(g, rng);
    NumberPlanets(g);
    DrawPotentials(g, rng);
    if (TotalPotential(g) >= kPotentialLimit) ++redrawn;
    // The same seed gives GenerateGalaxy the same first draw, so for a seed counted above a total
    // below the limit must come from a redraw.
    Rng again(seed);
    EXPECT_LT(TotalPotential(GenerateGalaxy(25, again)), kPotentialLimit);
  }
  // Guards the test itself: if no first draw reached the limit, the checks above would pass
  // without the loop ever repeating.
  EXPECT_GT(redrawn, 0);
}

}  // namespace
}  // namespace va
