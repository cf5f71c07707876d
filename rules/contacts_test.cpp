// Seeded scenarios of the contact step: sightings with their exact texts,
// interception and avoidance, battles and their reports, a starbase on
// watch.
#include "rules/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "rules/battle.h"
#include "rules/battle_report.h"
#include "rules/sightings.h"
#include "rules/test_game.h"
#include "rules/visibility.h"
#include "rules/year.h"

namespace va {
namespace {

using test::TestGame;

// A fleet on `mission` at its post in System(5,5).
void Post(FleetRecord& f, int mission) {
  f.mission = static_cast<uint8_t>(mission);
  // Speed 0 with the target equal to the fleet's own place is what puts it at its post; callers
  // who want a fleet under way set a different target_x and a speed instead.
  f.speed = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = 1;
}

// Replaces only the destroyers that AddFleet gave; other ship types stay as they are. The maximum
// speed depends on the ships, so it is worked out again after the change.
void Battleships(FleetRecord& f, int n) {
  f.destroyers = 0;
  f.battleships = static_cast<uint16_t>(n);
  f.max_speed = MaxSpeed(f);
}

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A single call must carry the object through both stages: the sighting writes the first report,
// the identification the second. No battle follows, so the call returns false.
TEST(ContactsTest, PatrolSightsAndIdentifiesInOneWeek) {
  TestGame t;
  int m = t.AddFleet(1, 3, 5, 5, 1.0, 10);
  Post(t.Fleet(m), 3);
  int o = t.AddFleet(2, 7, 5, 5, 1.0);
  Battleships(t.Fleet(o), 2000);
  t.Fleet(o).mission = 1;
  // A target away from (5,5) together with speed 4 gives the "translight speed of 4" in the
  // expected text; a fleet at its post is reported at sublight speed, as in the next test.
  t.Fleet(o).target_x = t.Fleet(o).target_y = 9;
  t.Fleet(o).speed = 4;

  EXPECT_FALSE(ResolveContacts(t.ctx, t.FleetEntry(m)));
  auto reports = t.ReportsTo(1);
  // An assertion that stops the test, because the lines below index both reports.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0][0], t.ctx.report.WithStardate("From your 3rd Fleet, located in System(5,5)"));
  // The header line is 72 columns wide and the 16 characters of the stardate end it, so the text
  // from column 56 on must be exactly the date, with nothing after it.
  EXPECT_EQ(reports[0][0].substr(72 - 16), "Stardate: 1/3000");
  EXPECT_EQ(TestGame::Body(reports[0]),
            "Patrol mission report: Sensor contact shows an alien fleet in System(5,5) traveling at a translight "
            "speed of 4. Closing to check it out...");
  EXPECT_EQ(TestGame::Body(reports[1]),
            "Patrol mission report: We have located and identified the alien fleet in System(5,5). It is the 7th "
            "Fleet of \"Empire2\", (Empire #2). Their fleet contains 2000 large vessel(s) of unknown type. Ignoring "
            "alien fleet...");
  EXPECT_EQ(reports[1].back(), kEndOfTransmission);
  // The mark belongs to the observing empire: it is read on the sighted fleet's entry, for empire
  // 1.
  EXPECT_EQ(SightingMark(t.ctx, t.FleetEntry(o), 1), kIdentified);
  EXPECT_TRUE(t.ReportsTo(2).empty());
}

// The draw rules let a fleet be drawn for again while it is only sighted, so the second call may
// succeed in its draw too. It must then add no report and leave the mark at kSighted.
TEST(ContactsTest, PassiveFleetDesignatesOnceAndWaits) {
  TestGame t;
  int m = t.AddFleet(1, 1, 5, 5, 1.0, 10);
  FleetRecord& f = t.Fleet(m);
  f.mission = 1;
  f.roe = 0;
  f.target_x = 8;
  f.speed = 6;
  int o = t.AddFleet(2, 2, 5, 5, 1.0);
  Battleships(t.Fleet(o), 100);
  Post(t.Fleet(o), 6);  // bombarding at its target: very visible

  ResolveContacts(t.ctx, t.FleetEntry(m));
  ResolveContacts(t.ctx, t.FleetEntry(m));
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TestGame::Body(reports[0]),
            "Move mission report: Sensor contact shows an alien fleet in System(5,5) traveling at sublight speed. "
            "We are designating this sighting as FS-2 until identified and are notifying all other fleets in the "
            "area.");
  EXPECT_EQ(SightingMark(t.ctx, t.FleetEntry(o), 1), kSighted);
}

TEST(ContactsTest, EnemyIsInterceptedUnderHighRoeAndAvoidedUnderRoeZero) {
  struct Case {
    int roe;
    bool battle;
    const char* text;
  } cases[] = {
      {10, true, "Accelerating to engage the enemy..."},
      {0, false, "In accordance to our ROE, we are avoiding this enemy fleet..."},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh game with the same seed, so the two differ only in the rules of
    // engagement and what follows from them.
    TestGame t(4, 5);
    t.game.Empire(1).enemy[2] = true;
    int m = t.AddFleet(1, 1, 5, 5, 1.0, 20);
    Post(t.Fleet(m), 3);
    t.Fleet(m).roe = static_cast<uint8_t>(c.roe);
    int o = t.AddFleet(2, 4, 5, 5, 1.0);
    Battleships(t.Fleet(o), 30);
    Post(t.Fleet(o), 6);

    EXPECT_EQ(ResolveContacts(t.ctx, t.FleetEntry(m)), c.battle) << c.roe;
    auto reports = t.ReportsTo(1);
    // Only a lower bound, as the number of reports depends on the outcome; the decision is read
    // from the second one.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_TRUE(Contains(TestGame::Body(reports[1]), c.text)) << TestGame::Body(reports[1]);
    // A battle leaves both sides with a report; an avoided enemy learns nothing.
    EXPECT_EQ(t.ReportsTo(2).size(), c.battle ? 1u : 0u);
    // This looks the other way: empire 2's mark on the fleet that did the sighting. A battle
    // engages both sides, while avoiding the enemy leaves that mark at kUnseen.
    EXPECT_EQ(SightingMark(t.ctx, t.FleetEntry(m), 2), c.battle ? kEngaged : kUnseen);
    EXPECT_TRUE(t.ChainsIntact());
  }
}

// Calls FightBattle directly, so no sighting draws come first. The losses are worked out from the
// ships before and after, and the texts of both reports must name the same losses.
TEST(ContactsTest, UnequalBattleCostsTheWeakerShipsAndBothReportsSaySo) {
  TestGame t(4, 11);
  t.game.Empire(1).enemy[2] = true;
  // Placed with 0.0 rather than 1.0, which is why the battle is reported in Sector(5,5) and not in
  // System(5,5).
  int m = t.AddFleet(1, 1, 5, 5, 0.0, 0);
  t.Fleet(m).cruisers = 40;
  t.Fleet(m).max_speed = MaxSpeed(t.Fleet(m));
  t.Fleet(m).roe = 10;
  int o = t.AddFleet(2, 2, 5, 5, 0.0, 20);
  // Copies, not references: the battle changes the records in place, and the losses below are the
  // difference from these.
  FleetRecord before1 = t.Fleet(m), before2 = t.Fleet(o);

  ASSERT_TRUE(FightBattle(t.ctx, t.FleetEntry(m), t.FleetEntry(o), false));
  const FleetRecord& a = t.Fleet(m);
  const FleetRecord& b = t.Fleet(o);
  // The test accepts either outcome for the weaker fleet. When it is destroyed its record is not
  // read again and its remaining ships count as zero, so all 20 destroyers are losses.
  bool weaker_gone = !t.FleetAlive(o);
  int lost2 = before2.TotalShips() - (weaker_gone ? 0 : b.TotalShips());
  EXPECT_GT(lost2, 0);
  ASSERT_TRUE(t.FleetAlive(m));
  EXPECT_TRUE(t.ChainsIntact());

  UnitCounts loss1{}, loss2{};
  UnitCounts b1 = FleetUnitCounts(before1), a1 = FleetUnitCounts(a);
  UnitCounts b2 = FleetUnitCounts(before2), a2 = weaker_gone ? UnitCounts{} : FleetUnitCounts(b);
  // Unit kinds are counted from 1 through kUnitEtac inclusive; element 0 keeps the zero it was
  // initialised with.
  for (int k = 1; k <= kUnitEtac; ++k) {
    loss1[k] = b1[k] - a1[k];
    loss2[k] = b2[k] - a2[k];
  }
  auto r1 = t.ReportsTo(1), r2 = t.ReportsTo(2);
  ASSERT_EQ(r1.size(), 1u);
  ASSERT_EQ(r2.size(), 1u);
  std::string s1 = TestGame::Body(r1[0]), s2 = TestGame::Body(r2[0]);
  EXPECT_TRUE(Contains(s1, "We successfully intercepted the 2nd Fleet of \"Empire2\", (Empire #2). We had 40 cruisers. "))
      << s1;
  EXPECT_TRUE(Contains(s1, "Alien force contained 20 destroyers. ")) << s1;
  // A destroyed fleet cannot report for itself, so its empire hears from the Fleet Command Center,
  // whose header is the 31 characters compared here. A surviving fleet states its own losses.
  if (weaker_gone) {
    EXPECT_TRUE(Contains(s1, "The aliens were completely destroyed. ")) << s1;
    EXPECT_EQ(r2[0][0].substr(0, 31), "From your Fleet Command Center:");
    EXPECT_TRUE(Contains(s2, "Records show the 2nd Fleet was composed of 20 destroyers. ")) << s2;
  } else {
    EXPECT_TRUE(Contains(s1, "destroy " + ShipListText(loss2, 0))) << s1;
    EXPECT_TRUE(Contains(s2, "We lost " + ShipListText(loss2, 0))) << s2;
  }
  // The stronger side may come through unharmed, and the report then has a sentence of its own
  // instead of a list of ships.
  bool side1_lost = ShipTotal(loss1) > 0;
  EXPECT_TRUE(Contains(s1, side1_lost ? "We lost " + ShipListText(loss1, 0) : "Luckily, we suffered no losses. ")) << s1;
  EXPECT_TRUE(Contains(s2, "attacked by the 1st Fleet of \"Empire1\", (Empire #1) in Sector(5,5). ")) << s2;
}

// The attack is aimed at the base alone, yet the guard must be drawn in and share its fate. Both
// losses then reach empire 2 in one report.
TEST(ContactsTest, GuardedStarbaseJoinsAndADestroyedBaseLeavesItsChain) {
  TestGame t(4, 3);
  t.game.Empire(1).enemy[2] = true;
  int m = t.AddFleet(1, 1, 5, 5, 1.0, 0);
  Battleships(t.Fleet(m), 60);
  t.Fleet(m).roe = 10;
  int base = t.AddBase(2, 4, 5, 5, 1.0);
  int guard = t.AddFleet(2, 9, 5, 5, 1.0, 2);
  // Guard and base are tied from both ends by id: the fleet's target_id is the base's 4, and the
  // base's escort_fleet_id is the fleet's 9.
  t.Fleet(guard).mission = 4;
  t.Fleet(guard).target_id = 4;
  t.Fleet(guard).speed = 0;
  t.Base(base).escort_fleet_id = 9;

  ASSERT_TRUE(FightBattle(t.ctx, t.FleetEntry(m), t.BaseEntry(base), false));
  EXPECT_FALSE(t.game.work[t.BaseEntry(base)].alive);
  EXPECT_FALSE(t.FleetAlive(guard));
  // Zero marks an empty chain. The base and the guard were all that empire 2 had, so both of its
  // chains must end up empty.
  EXPECT_EQ(t.game.Empire(2).first_base, 0);
  EXPECT_EQ(t.game.Empire(2).first_fleet, 0);
  EXPECT_TRUE(t.ChainsIntact());
  auto r2 = t.ReportsTo(2);
  ASSERT_EQ(r2.size(), 1u);
  EXPECT_TRUE(Contains(TestGame::Body(r2[0]), "We lost all contact with both Starbase 4 and the 9th Fleet shortly "
                                              "after they were attacked by the 1st Fleet of"))
      << TestGame::Body(r2[0]);
  EXPECT_TRUE(Contains(TestGame::Body(t.ReportsTo(1)[0]), "both the 9th Fleet and Starbase 4 of"));
  // A unit is removed once: fighting again is refused.
  EXPECT_FALSE(FightBattle(t.ctx, t.FleetEntry(m), t.BaseEntry(base), false));
}

// Runs a whole game year rather than a single contact step: the fleet starts outside the system
// and has to move in before the base can report it there.
TEST(ContactsTest, StarbaseOnWatchSeesAFleetEnterItsSystem) {
  TestGame t(4, 2);
  t.AddPlanet(5, 5, 1);
  t.AddBase(1, 1, 5, 5, 1.0);
  int o = t.AddFleet(2, 1, 5, 5, 0.0);
  Battleships(t.Fleet(o), 100);
  FleetRecord& f = t.Fleet(o);
  f.mission = 1;
  f.target_z = 1;
  f.speed = 4;
  t.Ready();

  RunGameYear(t.ctx);
  // Empire 1 may hear from other senders during the year, so only reports whose header begins with
  // this base's name and place are kept.
  std::vector<std::string> base_reports;
  for (const auto& r : t.ReportsTo(1))
    if (r[0].rfind("From Starbase 1, located in System(5,5)", 0) == 0) base_reports.push_back(TestGame::Body(r));
  // One report for the entire year: a starbase draws only for marks up to kSighted, so after the
  // identification it passes the fleet by.
  ASSERT_EQ(base_reports.size(), 1u);
  EXPECT_EQ(base_reports[0],
            "We have located and identified an alien fleet in System(5,5). It is the 1st Fleet of \"Empire2\", "
            "(Empire #2). Their fleet contains 100 large vessel(s) of unknown type. The aliens appear to be headed "
            "at our planet World1! We are alerting all fleets in the area.");
}

// The contact step as plain checks, one call per pair, each reading the
// records and marks afresh: what the compact step must match draw for draw.
bool PlainContacts(RulesContext& ctx, int entry) {
  GameState& g = ctx.game;
  // A copy, so that place, owner and kind stay as they were at the start of the step, whatever a
  // check does to the entry. Whether the observer still lives is read from the work list itself.
  const WorkEntry me = g.work[entry];
  if (!me.alive || me.kind == WorkKind::kIpbm) return false;
  if (me.kind == WorkKind::kStarbase && !StarbaseObserves(g.BaseOf(me))) return false;
  // The order matters: all checks take their numbers from one random sequence, so objects must be
  // visited in the order of the compact step's list.
  for (int j : g.places.At(me.x, me.y, me.in_system)) {
    if (!g.work[entry].alive) break;
    if (j == entry) continue;
    const WorkEntry& o = g.work[j];
    // These objects must be passed by before any draw is made; one draw too many would shift all
    // later ones.
    if (!o.alive || o.owner == me.owner || o.kind == WorkKind::kIpbm) continue;
    // A starbase's check never ends the step, just as Sight returns false for a base observer;
    // only a fleet's battle does.
    if (me.kind == WorkKind::kStarbase) {
      StarbaseWatches(ctx, entry, j);
      continue;
    }
    if (o.kind == WorkKind::kFleet ? FleetMeetsFleet(ctx, entry, j) : FleetMeetsStarbase(ctx, entry, j)) return true;
  }
  return false;
}

// One setting of the crowd. Mission and roe go to the fleets of empire 1 alone; the other empires'
// orders follow from each fleet's number in BuildCrowd.
struct CrowdCase {
  const char* name;
  int mission;  // of every fleet of empire 1
  int roe;
  bool enemies;  // empires 1 and 2 at war
};

// A crowded system: fleets of four empires on mixed orders, starbases, an
// IPBM, marks already set on some, so that draws fail, sight, identify,
// decide and fight.
void BuildCrowd(TestGame& t, const CrowdCase& c) {
  t.AddPlanet(5, 5, 2);
  // Twelve fleets dealt round four empires, three to each. For k = 5: owner 2, fleet id 2, 36
  // destroyers, no battleships, no scouts, mission 6 and speed 3.
  for (int k = 0; k < 12; ++k) {
    int owner = 1 + k % 4;
    int r = t.AddFleet(owner, 1 + k / 4, 5, 5, 1.0, 1 + 7 * k);
    FleetRecord& f = t.Fleet(r);
    f.battleships = static_cast<uint16_t>(k % 3 == 0 ? 40 * k : 0);
    f.scouts = static_cast<uint16_t>(k % 5);
    f.max_speed = MaxSpeed(f);
    f.roe = static_cast<uint8_t>(owner == 1 ? c.roe : k % 7);
    static const uint8_t kOthers[] = {3, 5, 6};
    f.mission = owner == 1 ? static_cast<uint8_t>(c.mission) : kOthers[k % 3];
    f.speed = static_cast<uint8_t>(k % 4 == 1 ? 3 : 0);
    if (f.speed) f.target_x = 9;
  }
  t.AddBase(2, 1, 5, 5, 1.0);
  t.AddBase(3, 1, 5, 5, 1.0);
  t.AddIpbm(4, 1, 5, 5, 5, 5);
  t.Ready();
  if (c.enemies) t.game.Empire(1).enemy[2] = t.game.Empire(2).enemy[1] = 1;
  // Every third entry gets a mark from an empire that varies with it: entry 6 is marked 2 by
  // empire 3, entry 9 is marked 1 by empire 2.
  for (int i = 0; i < static_cast<int>(t.game.work.size()); i += 3)
    RaiseSightingMark(t.ctx, i, 1 + i % 4, static_cast<uint8_t>(i % 4));
}

// Three weeks of contacts at the place, every object in turn; between
// turns one fleet's ships and orders change, as a battle or merge would.
void RunCrowd(TestGame& t, const std::function<bool(RulesContext&, int)>& contacts) {
  for (int week = 0; week < 3; ++week) {
    for (int i = 0; i < static_cast<int>(t.game.work.size()); ++i) {
      if (!t.game.work[i].alive) continue;
      contacts(t.ctx, i);
      t.ctx.report.Start();
      // The fleet to change is picked by arithmetic, not from the game's random numbers, so both
      // games change the same one and their draws stay in step. In week 1, turn 2 picks entry 11
      // if there are that many.
      const WorkEntry& w = t.game.work[(i * 5 + week) % t.game.work.size()];
      if (w.alive && w.kind == WorkKind::kFleet) {
        FleetRecord& f = t.game.FleetOf(w);
        // A visibility kept from before this change would give the compact step other odds than
        // the plain checks, and the two games would part.
        f.destroyers = static_cast<uint16_t>(f.destroyers + 25);
        // Mission 3 turns to 6, and anything else to 3, so fleets switch between orders while the
        // marks on them remain.
        f.mission = static_cast<uint8_t>(f.mission == 3 ? 6 : 3);
      }
    }
  }
}

// Two games built alike from one seed are run side by side, one by ResolveContacts and one by
// PlainContacts. Draws made, survivors, marks and reports must all agree.
TEST(ContactsTest, CompactStepDrawsAndDecidesAsThePlainChecks) {
  const CrowdCase cases[] = {
      {"patrol", 3, 6, false},   {"patrol at war", 3, 9, true}, {"scout", 10, 6, false},
      {"passive", 1, 0, false},  {"guard", 4, 3, true},        {"bombard", 6, 9, true},
      {"bombard, timid", 6, 1, false},  // may turn for safety: orders change mid-step
  };
  for (const CrowdCase& c : cases) {
    int sightings = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      TestGame fast(4, seed), plain(4, seed);
      BuildCrowd(fast, c);
      BuildCrowd(plain, c);
      // The engine renews its words every 312 draws; a group of draws
      // reserved ahead must meet that point at every offset.
      const int lead = static_cast<int>(seed * 26 % 312);
      // Both engines are advanced equally: 26 draws for seed 1, 286 for seed 11, and none for seed
      // 12, where 312 wraps to 0.
      for (int k = 0; k < lead; ++k) {
        fast.rng.Fraction();
        plain.rng.Fraction();
      }
      RunCrowd(fast, ResolveContacts);
      RunCrowd(plain, PlainContacts);

      EXPECT_EQ(fast.rng.Fraction(), plain.rng.Fraction());  // the same draws were made
      ASSERT_EQ(fast.game.work.size(), plain.game.work.size());
      for (size_t i = 0; i < fast.game.work.size(); ++i) {
        EXPECT_EQ(fast.game.work[i].alive, plain.game.work[i].alive) << "entry " << i;
        int r = fast.game.work[i].seen_record;
        // Compares the marks of all empires on the record at once, not only those of the observers
        // that were at war.
        EXPECT_EQ(fast.seen.Read(r).seen_by, plain.seen.Read(r).seen_by) << "entry " << i;
      }
      ASSERT_EQ(fast.sink.reports.size(), plain.sink.reports.size());
      for (size_t k = 0; k < fast.sink.reports.size(); ++k) {
        EXPECT_EQ(fast.sink.reports[k].empire, plain.sink.reports[k].empire);
        EXPECT_EQ(fast.sink.reports[k].lines, plain.sink.reports[k].lines);
      }
      sightings += static_cast<int>(fast.sink.reports.size());

    }
    // The cases are meant to reach the sighting rules, not only the draws.
    EXPECT_GT(sightings, 0) << c.name;
  }
}

// Which marks an observer draws for, by the kind of object: what each
// variant of the draw test must give.
struct DrawRuleCase {
  const char* observer;
  bool base_observer;
  bool intercepts;
  WorkKind target;
  std::vector<int> drawn;  // the marks drawn for
};

// Three observers by three kinds of object. The marks are written out here instead of being taken
// from Draws, so a change of that rule must be made in both places.
const DrawRuleCase kDrawRules[] = {
    {"passive fleet", false, false, WorkKind::kFleet, {kUnseen, kSighted, kIdentified}},
    {"passive fleet", false, false, WorkKind::kStarbase, {kUnseen}},
    {"passive fleet", false, false, WorkKind::kIpbm, {}},
    {"intercepting fleet", false, true, WorkKind::kFleet, {kUnseen, kSighted, kIdentified, kEngaged}},
    {"intercepting fleet", false, true, WorkKind::kStarbase, {kUnseen, kSighted, kIdentified, kEngaged}},
    {"intercepting fleet", false, true, WorkKind::kIpbm, {}},
    {"starbase", true, false, WorkKind::kFleet, {kUnseen, kSighted}},
    {"starbase", true, false, WorkKind::kStarbase, {kUnseen, kSighted}},
    {"starbase", true, false, WorkKind::kIpbm, {}},
};

PlaceEntry EntryWithMark(int index, int owner, WorkKind kind, int observer, int mark) {
  PlaceEntry e;
  e.index = index;
  e.record = e.seen_record = index + 1;
  e.owner = static_cast<uint8_t>(owner);
  e.kind = kind;
  // Other empires' marks around the observer's, which must not count.
  e.marks = 0x0005'5555'5555'5555ull & ~(uint64_t{3} << SeenMarks::Shift(observer));
  // The observer's two bits were cleared above, so this sets exactly the wanted mark: for mark 2
  // they read binary 10 while the neighbouring fields still hold 01.
  e.marks |= static_cast<uint64_t>(mark) << SeenMarks::Shift(observer);
  return e;
}

TEST(ContactsTest, EveryDrawTestVariantFollowsTheRules) {
  const int observer = 7;
  for (const DrawRuleCase& c : kDrawRules) {
    // Each mark on a foreign object and on one of the observer's own.
    std::vector<PlaceEntry> list;
    // Foreign objects take the even places and the observer's own the odd ones, whose bits must
    // stay 0. A passive fleet looking at fleets draws for marks 0, 1 and 2, which gives bits 0, 2
    // and 4, or 0x15.
    uint64_t expected = 0;
    for (int m = kUnseen; m <= kEngaged; ++m) {
      list.push_back(EntryWithMark(static_cast<int>(list.size()), 3, c.target, observer, m));
      if (std::find(c.drawn.begin(), c.drawn.end(), m) != c.drawn.end()) expected |= uint64_t{1} << (list.size() - 1);
      list.push_back(EntryWithMark(static_cast<int>(list.size()), observer, c.target, observer, m));
    }
    const uint16_t table = contacts_detail::DrawTable(c.base_observer, c.intercepts);
    const contacts_detail::DrawTest test{3, static_cast<uint64_t>(SeenMarks::Shift(observer)),
                                         static_cast<uint64_t>(observer), table};
    // An observer that holds no marks sees every object as unseen.
    const contacts_detail::DrawTest markless{0, 0, static_cast<uint64_t>(observer), table};
    // With a mask of 0 each mark reads as kUnseen whatever the entry holds, so the four foreign
    // entries are either all drawn for or all passed by.
    uint64_t expected_markless = 0;
    if (std::find(c.drawn.begin(), c.drawn.end(), kUnseen) != c.drawn.end())
      expected_markless = 0x55;  // every foreign entry
    for (const contacts_detail::DrawMaskVariant* v = contacts_detail::DrawMaskVariants(); v->fn; ++v) {
      SCOPED_TRACE(std::string(c.observer) + " / " + v->name);
      EXPECT_EQ(v->fn(list.data(), static_cast<int>(list.size()), test), expected);
      EXPECT_EQ(v->fn(list.data(), static_cast<int>(list.size()), markless), expected_markless);
    }
  }
}

TEST(ContactsTest, DrawTestVariantsAgreeOnEveryLengthOfList) {
  // A fixed seed, so a disagreement between variants comes back on the next run.
  std::mt19937 random(5);
  const WorkKind kinds[] = {WorkKind::kFleet, WorkKind::kStarbase, WorkKind::kIpbm};
  // As many entries as the result has bits, which is also the largest batch the contact step hands
  // over.
  std::vector<PlaceEntry> entries(64);
  for (int trial = 0; trial < 200; ++trial) {
    for (int k = 0; k < 64; ++k) {
      PlaceEntry& e = entries[k];
      e.index = k;
      e.owner = static_cast<uint8_t>(1 + random() % 4);
      e.kind = kinds[random() % 3];
      // Two draws fill one word, cut to its low 50 bits: room for 25 marks of two bits each.
      e.marks = (uint64_t{random()} << 32 | random()) & 0x0003'FFFF'FFFF'FFFFull;
      e.visibility = 1.0;
    }
    const int observer = 1 + trial % 4;
    // The table changes with the trial: trial 0 tests a starbase, trial 1 a passive fleet, trial 2
    // an intercepting one. For a starbase the second argument makes no difference.
    const contacts_detail::DrawTest test{3, static_cast<uint64_t>(SeenMarks::Shift(observer)),
                                         static_cast<uint64_t>(observer),
                                         contacts_detail::DrawTable(trial % 3 == 0, trial % 2 == 0)};
    // Lists of every length, none at all too, ending anywhere in a group
    // of four.
    for (int n = 0; n <= 64; ++n) {
      // A copy of exactly n entries, so that reading past the end shows.
      std::vector<PlaceEntry> list(entries.begin(), entries.begin() + n);
      const contacts_detail::DrawMaskVariant* v = contacts_detail::DrawMaskVariants();
      const uint64_t first = v->fn(list.data(), n, test);
      // Bits past the end must be zero, since the contact step takes each set bit as an index into
      // the list. A full list is left out because shifting a 64-bit word by 64 is undefined.
      if (n < 64) {
        EXPECT_EQ(first >> n, 0u) << v->name << " n " << n;
      }
      // The first variant, the one the contact step uses, is the standard for the others; the list
      // of variants ends at the entry with a null function.
      for (++v; v->fn; ++v) EXPECT_EQ(v->fn(list.data(), n, test), first) << v->name << " n " << n;
    }
  }
}

}  // namespace
}  // namespace va
