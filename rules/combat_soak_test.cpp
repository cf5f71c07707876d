// Twenty years of a crowded galaxy at war: 25 empires, thousands of fleets
// on random missions. Afterwards no fleet is empty or oversized, every chain
// holds exactly the live units, and the ships that disappeared are exactly
// the losses the battle reports name.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "rules/soak_ships.h"
#include "rules/test_game.h"
#include "rules/year.h"

namespace va {
namespace {

using test::TestGame;

constexpr int kEmpires = 25;
constexpr int kFleetsPerEmpire = 100;
constexpr int kBasesPerEmpire = 3;
constexpr int kYears = 20;

// The generator has a fixed seed and its draws are taken in sequence, so one draw more or fewer
// changes everything drawn after it.
struct Galaxy {
  TestGame t{kEmpires, 2024};
  Rng pick{77};
  std::vector<int> worlds_of[kEmpires + 1];

  int Random(int n) { return static_cast<int>(pick.Below(static_cast<uint32_t>(n))); }
  int Coord() { return 1 + Random(t.game.MapSize()); }

  void Build() {
    GameState& g = t.game;
    std::set<std::pair<int, int>> used;
    // The first 100 worlds go round the empires in turn, four each: n = 26 gives 1 + 26 % 25 = 2.
    // The last 25 have no owner.
    for (int n = 0; n < 5 * kEmpires; ++n) {
      int x, y;
      // Draws again until the square is free. The map needs at least 125 squares, or this never
      // ends.
      do {
        x = Coord();
        y = Coord();
      } while (!used.insert({x, y}).second);
      int owner = n < 4 * kEmpires ? 1 + n % kEmpires : 0;
      int k = t.AddPlanet(x, y, owner);
      if (owner) worlds_of[owner].push_back(k);
    }
    for (int e = 1; e <= kEmpires; ++e) {
      for (int k = 1; k <= kEmpires; ++k) g.Empire(e).enemy[k] = k != e;
      g.Empire(e).last_played_year = 3000;
    }
    for (int e = 1; e <= kEmpires; ++e)
      for (int b = 1; b <= kBasesPerEmpire; ++b) {
        const PlanetRecord& w = g.Planet(worlds_of[e][Random(static_cast<int>(worlds_of[e].size()))]);
        int rec = t.AddBase(e, b, w.x, w.y, 1.0);
        t.Base(rec).assignment = 1;
      }
    // Fleets come after the bases, since mission 4 looks up a base that must already be in the
    // work list.
    for (int e = 1; e <= kEmpires; ++e)
      for (int id = 1; id <= kFleetsPerEmpire; ++id) AddFleet(e, id);
    t.Ready();
  }

  void AddFleet(int e, int id) {
    GameState& g = t.game;
    int rec = t.AddFleet(e, id, Coord(), Coord(), Random(2) ? 1.0 : 0.0);
    FleetRecord& f = t.Fleet(rec);
    const test::ShipLimits limits{.battleships = 4, .cruisers = 10, .destroyers = 30,
                                  .scouts = 3, .etacs = 2, .empty_transports = 2, .loaded_transports = 4};
    test::DrawShips(f, pick, limits, &FleetRecord::destroyers);
    f.speed = f.max_speed;
    f.roe = f.HasWarships() ? static_cast<uint8_t>(Random(11)) : 0;
    int mission = Random(14);
    const PlanetRecord& any = g.planets[Random(g.PlanetCount())];
    const PlanetRecord& own = g.Planet(worlds_of[e][0]);
    f.mission = static_cast<uint8_t>(mission);
    f.target_x = any.x;
    f.target_y = any.y;
    f.target_z = 1;
    switch (mission) {
      case 0: f.speed = 0; f.target_x = f.x; f.target_y = f.y; f.target_z = static_cast<uint8_t>(std::lround(f.z)); break;
      case 1: case 3: case 10:
        f.target_x = static_cast<uint8_t>(Coord());
        f.target_y = static_cast<uint8_t>(Coord());
        f.target_z = static_cast<uint8_t>(Random(2));
        break;
      case 2: f.target_x = own.x; f.target_y = own.y; break;
      case 4: {
        int b = 1 + Random(kBasesPerEmpire);
        const StarbaseRecord& base = g.BaseOf(g.work[g.FindBaseEntry(e, b)]);
        f.target_id = static_cast<uint16_t>(b);
        f.target_x = base.x;
        f.target_y = base.y;
        break;
      }
      case 13:
        // Takes a lower fleet number, never its own: id 57 draws from 1 to 56. Fleet 1 has none
        // below it and takes 2, which is added next.
        f.target_id = static_cast<uint16_t>(id > 1 ? 1 + Random(id - 1) : 2);
        break;
      default: break;
    }
  }

  int LiveShips() {
    int n = 0;
    // Goes by the alive flag of the work list, not by the fleet file, so the records of lost
    // fleets add nothing.
    for (const WorkEntry& w : t.game.work)
      if (w.alive && w.kind == WorkKind::kFleet) n += t.game.FleetOf(w).TotalShips();
    return n;
  }
};

// The ships a ship list names ("3 battleships, 1 scout. "), up to its end;
// the armies carried by transports are not ships.
int ShipsListed(const std::string& text, size_t from) {
  size_t end = text.find(". ", from);
  std::string list = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  static const char* const kWords[] = {" battleship", " cruiser", " destroyer", " troop transport ship", " ETAC ship",
                                       " scout"};
  int n = 0;
  // Adds a run of digits only when a ship word follows at once: "3 battleships, 1 scout" gives 3 +
  // 1 = 4, while a count of armies is passed over.
  for (size_t i = 0; i < list.size();) {
    if (!std::isdigit(static_cast<unsigned char>(list[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < list.size() && std::isdigit(static_cast<unsigned char>(list[j]))) ++j;
    // The singular words match plurals too, and none is the start of another, so a number is added
    // at most once. When the digits end the list, j equals its size, which compare still accepts.
    for (const char* w : kWords)
      if (list.compare(j, std::string(w).size(), w) == 0) n += std::stoi(list.substr(i, j - i));
    i = j;
  }
  return n;
}

// The ships one report says its side lost: in a battle, or in an assault
// on a world (whose reports name the losses of the raid).
int LossesReported(const std::vector<std::string>& lines) {
  std::string body = TestGame::Body(lines);
  size_t at = body.find("In the raid, we lost ");
  // 21 is the length of the phrase searched for, as 17 and 8 are below, so the list starts right
  // after it.
  if (at != std::string::npos) return ShipsListed(body, at + 21);
  at = body.find("Records show that the ");
  // This side lost the whole unit, so its full composition is the loss.
  if (at != std::string::npos && body.find("We have lost all contact with") != std::string::npos) {
    at = body.find(" was composed of ", at);
    return at == std::string::npos ? 0 : ShipsListed(body, at + 17);
  }
  if (body.find("Alien force contained ") == std::string::npos &&
      body.find("the alien force initially contained ") == std::string::npos)
    return 0;
  // Must come before the plain "We lost " search, which would match this sentence too and start
  // reading in the wrong place.
  if (body.find("We lost all contact with") != std::string::npos) {
    at = body.find(" was composed of ");
    return at == std::string::npos ? 0 : ShipsListed(body, at + 17);
  }
  at = body.find("We lost ");
  return at == std::string::npos ? 0 : ShipsListed(body, at + 8);
}

TEST(CombatSoakTest, TwentyYearsOfWarKeepTheRecordsConsistent) {
  Galaxy galaxy;
  galaxy.Build();
  TestGame& t = galaxy.t;
  int ships = galaxy.LiveShips();
  const int ships_at_start = ships;
  size_t seen_reports = 0;
  int battles = 0;
  for (int year = 0; year < kYears; ++year) {
    RunGameYear(t.ctx);
    int lost = 0;
    // seen_reports carries over between years, so each report is counted once, in the year it
    // arrived.
    for (; seen_reports < t.sink.reports.size(); ++seen_reports) {
      int n = LossesReported(t.sink.reports[seen_reports].lines);
      lost += n;
      if (TestGame::Body(t.sink.reports[seen_reports].lines).find("Alien force contained") != std::string::npos)
        ++battles;
    }
    int now = galaxy.LiveShips();
    // Exact in both directions: with 1000 ships and reports naming 40 lost, 960 must remain. A
    // ship that vanishes unreported breaks this, and so does a new one entering play.
    ASSERT_EQ(now, ships - lost) << "year " << year;
    ships = now;

    ASSERT_TRUE(t.ChainsIntact()) << "year " << year;
    // These hold record numbers, kept apart by kind because fleets and bases are numbered in
    // separate files.
    std::set<int> live_fleets, live_bases, chained_fleets, chained_bases;
    for (const WorkEntry& w : t.game.work) {
      if (!w.alive) continue;
      if (w.kind == WorkKind::kFleet) {
        const FleetRecord& f = t.game.FleetOf(w);
        ASSERT_GE(f.TotalShips(), 1);
        ASSERT_LE(f.TotalShips(), kMaxFleetShips);
        live_fleets.insert(w.record);
      } else if (w.kind == WorkKind::kStarbase) {
        live_bases.insert(w.record);
      }
    }
    VectorStore<FleetRecord> fleets(t.game.fleets);
    VectorStore<StarbaseRecord> bases(t.game.bases);
    for (int e = 1; e <= kEmpires; ++e) {
      for (int k : WalkUnitChain<FleetChain>(fleets, t.game.Empire(e), e).records) chained_fleets.insert(k);
      for (int k : WalkUnitChain<StarbaseChain>(bases, t.game.Empire(e), e).records) chained_bases.insert(k);
    }
    // Equal sets rule out both a live unit missing from its chain and a dead one still linked.
    ASSERT_EQ(live_fleets, chained_fleets) << "year " << year;
    ASSERT_EQ(live_bases, chained_bases) << "year " << year;
  }
  // Without a fair amount of fighting the yearly checks would pass while testing little.
  EXPECT_GT(battles, 100);
  EXPECT_LT(ships, ships_at_start);
}

}  // namespace
}  // namespace va
