/*
 * Works out what a fleet does on meeting a foreign fleet or starbase, and writes the reasons to
 * the report as it goes. The decision functions try their cases in a fixed order and the first
 * that applies returns; a wish to fight another fleet still has to pass Intercept. A mission given
 * up goes through TurnForSafety, which rewrites the fleet's orders. Fleets are read const until
 * such a rewrite, and silent decisions run through the same code with Say holding back the texts.
 */
#include "rules/encounter.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "rules/battle.h"
#include "rules/battle_report.h"
#include "rules/friendly_world.h"
#include "rules/movement.h"
#include "rules/sightings.h"

namespace va {

namespace {

// Texts of a decision go to the report only when it is not silent. The
// pieces are appended one after the other, as their concatenation would be;
// nothing is composed for a silent decision or a report nobody keeps.
struct Say {
  RulesContext& ctx;
  bool silent;
  bool on() const { return !silent && !ctx.report.discarding(); }
  template <class... Texts>
  void operator()(const Texts&... texts) const {
    if (!on()) return;
    (ctx.report.Append(texts), ...);
  }
  void Number(long long n) const {
    if (on()) ctx.report.AppendNumber(n);
  }
  // " our planet \"name\". " or " the world in this solar system. "
  void WorldPhrase(const PlanetRecord* own_world) const {
    if (own_world)
      (*this)(" our planet \"", own_world->name, "\". ");
    else
      (*this)(" the world in this solar system. ");
  }
};

bool AttackMission(int m) { return m == 6 || m == 7 || m == 8; }

bool InTargetSector(const FleetRecord& f) { return f.x == f.target_x && f.y == f.target_y; }
bool AtTargetDepth(const FleetRecord& f) { return RoundedDepth(f.z) == TargetDepth(f.target_z); }

uint8_t Speed(const FleetRecord& f) { return f.max_speed != 0 ? f.max_speed : MaxSpeed(f); }

}  // namespace

const char* IntentVerb(int mission) {
  switch (mission) {
    case 6: return "bombard";
    case 7: return "invade";
    case 8: return "blitz";
    case 12: return "colonize";
    default: return "";
  }
}

// Two battleships, one cruiser and three destroyers give 42 + 7 + 6 = 55, or 85 when on mission 4
// at speed 0. A fleet on mission 4 that is moving gets no bonus.
int EncounterStrength(const FleetRecord& f) {
  int s = f.battleships * 21 + f.cruisers * 7 + f.destroyers * 2;
  if (f.mission == 4 && f.speed == 0) s += 30;
  return s;
}

// With an escort the 30 for the base is not added here; EncounterStrength adds it when the escort
// is on mission 4 and at rest.
int StarbaseEncounterStrength(RulesContext& ctx, int base_entry) {
  int escort = FindEscortEntry(ctx.game, base_entry);
  if (escort < 0) return 30;
  return EncounterStrength(std::as_const(ctx.game).FleetOf(ctx.game.work[escort]));
}

Interception Intercept(RulesContext& ctx, int mover, int other) {
  const GameState& g = ctx.game;
  const FleetRecord& m = g.FleetOf(g.work[mover]);
  const FleetRecord& o = g.FleetOf(g.work[other]);
  Interception r;
  // A faster mover catches the other outright: no random number is drawn and surprise stays false.
  if (m.max_speed > o.max_speed) {
    r.success = true;
    return r;
  }
  int k = SightingMark(ctx, mover, g.work[other].owner);
  // A higher sighting mark makes surprise less likely: marks 0, 1 and 2 ask for 100, 67 and 34
  // percent. Surprise is reported even if the chase then fails.
  if (ctx.rng.PercentTest(100 - 33 * k)) {
    r.surprise = true;
    // A standing target keeps 101, more than a full percentage, and skips the division by its
    // speed.
    double p = 101;
    if (o.speed != 0) {
      double u = ctx.rng.Fraction();
      // The sine peaks at u = 0.5, so a mover of 4 after a target doing 6 gets at most about 67
      // percent, and hardly any chance when u is near 0 or 1.
      p = std::sin(u * std::numbers::pi) * (static_cast<double>(m.max_speed) / o.speed) * 100;
    }
    r.success = ctx.rng.PercentTest(p);
  } else {
    // Without surprise the other fleet chooses by its own ROE, so its strength comes first.
    r.success = RoeAccepts(o.roe, EncounterStrength(o), EncounterStrength(m));
  }
  return r;
}

std::string DestinationWorldText(const PlanetRecord& world, int x, int y) {
  std::string text;
  // The name decides the wording, not the owner field, and AppendDestinationWorld tests it the
  // same way.
  if (world.name == "Unowned") {
    text = "the planet in ";
  } else {
    text = "planet \"";
    text += world.name;
    text += "\", located in ";
  }
  text += "System(";
  AppendDecimal(text, x);
  text += ',';
  AppendDecimal(text, y);
  text += "). ";
  return text;
}

void AppendDestinationWorld(ReportComposer& r, const PlanetRecord& world, int x, int y) {
  if (world.name == "Unowned") {
    r.Append("the planet in ");
  } else {
    r.Append("planet \"");
    r.Append(world.name);
    r.Append("\", located in ");
  }
  r.Append("System(");
  r.AppendNumber(x);
  r.Append(",");
  r.AppendNumber(y);
  r.Append("). ");
}

bool TurnForSafety(RulesContext& ctx, FleetRecord& f, bool silent, bool leave_when_none) {
  Say say{ctx, silent};
  FriendlyWorld w = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (w.found) {
    if (say.on()) {
      say(". Until ordered otherwise, we will be seeking the safety of a friendly controlled solar system. "
          "Our new destination is ");
      AppendDestinationWorld(ctx.report, ctx.game.Planet(w.planet), w.x, w.y);
    }
    f.target_x = static_cast<uint8_t>(w.x);
    f.target_y = static_cast<uint8_t>(w.y);
    f.target_z = 1;
    f.mission = 2;
    f.speed = Speed(f);
    return true;
  }
  // Without leave_when_none the fleet is left untouched, and the caller must settle its orders, as
  // DecideAboutStarbase does by stopping it.
  if (leave_when_none) {
    say("and are leaving the solar system. Our new destination is Sector(");
    say.Number(f.x);
    say(",");
    say.Number(f.y);
    say("). ");
    f.target_x = f.x;
    f.target_y = f.y;
    f.target_z = 0;
    f.mission = 1;
    f.speed = Speed(f);
  }
  return false;
}

EncounterDecision DecideAboutFleet(RulesContext& ctx, int mover, int other, int level) {
  GameState& g = ctx.game;
  // Both records are read const: most decisions change neither, and taking
  // one for writing would make its visibility be worked out again.
  const FleetRecord& m = std::as_const(g).FleetOf(g.work[mover]);
  const FleetRecord& o = std::as_const(g).FleetOf(g.work[other]);
  Say say{ctx, level >= kDecisionSilent};
  EncounterDecision d;

  int world_no = InSystem(m.z) ? g.PlanetAt(m.x, m.y) : 0;
  const PlanetRecord* world = world_no ? &g.Planet(world_no) : nullptr;
  bool own_world = world && world->owner == m.owner;
  bool unowned_world = world && world->owner == 0;
  int own = EncounterStrength(m), enemy = EncounterStrength(o);
  bool roe_accepts = RoeAccepts(m.roe, own, enemy);
  // Before a reported decision a fleet with any ROE but 0 tries.
  bool accepts = roe_accepts || (level < kDecisionSilent && m.roe != 0);
  // Can draw random numbers, so each path calls it at most once, after the ROE has agreed.
  // Surprise is passed on even when the result is no.
  auto intercept = [&] {
    Interception i = Intercept(ctx, mover, other);
    d.surprise = i.surprise;
    return i.success;
  };

  // 1. Both fleets are at their business in the same system.
  bool m_mission = m.mission == 5 || AttackMission(m.mission) || m.mission == 12;
  bool o_mission = o.mission == 4 || o.mission == 5 || AttackMission(o.mission) || o.mission == 12;
  // Mission pairs not matched inside, such as two attackers, fall through to the enemy and neutral
  // cases.
  if (InSystem(m.z) && m_mission && InTargetSector(m) && InTargetSector(o) && AtTargetDepth(o) && o_mission) {
    if (m.mission == 5 && (AttackMission(o.mission) || (o.mission == 12 && unowned_world))) {
      if (!accepts) {
        say("In accordance to our ROE, we are avoiding this alien fleet...");
        return d;
      }
      say("The alien fleet seems to be preparing to ", IntentVerb(o.mission));
      say.WorldPhrase(own_world ? world : nullptr);
      d.fight = intercept();
      say(d.fight ? "Accelerating to intercept alien fleet..." : "However, we are unable to intercept alien fleet. ");
      return d;
    }
    if (m.mission == 12 && o.mission == 12 && unowned_world) {
      if (!accepts) {
        say("In accordance to our ROE, we are avoiding this alien fleet...");
        return d;
      }
      say("The alien fleet seems to be trying to beat us to the unowned world in this system");
      d.fight = intercept();
      say(d.fight ? ". Accelerating to intercept alien fleet..." : "and we are unable to intercept them. ");
      return d;
    }
    if ((AttackMission(m.mission) || m.mission == 12) && (o.mission == 4 || o.mission == 5)) {
      if (accepts) {
        d.fight = intercept();
        say(d.fight ? "The alien fleet is blocking our path to the target world. Accelerating to engage alien fleet..."
                    : "Though they seem to be guarding the world in this system, the aliens are fleeing before us. ");
        return d;
      }
      const char* of = m.mission == 6   ? "of bombarding the world in System("
                       : m.mission == 7 ? " of invading the world in System("
                       : m.mission == 8 ? " of blitzing the world in System("
                                        : " of colonizing the world in System(";
      say("The alien fleet is blocking our path to the target world. To follow our ROE, we must evade the alien "
          "fleet. We are therefore aborting our mission ",
          of);
      // The target must be written out before TurnForSafety, which overwrites it.
      say.Number(m.target_x);
      say(",");
      say.Number(m.target_y);
      say(")");
      // The record is taken for writing here, once the refusal is settled. Passing true gives the
      // fleet new orders whether or not a friendly world is found.
      TurnForSafety(ctx, g.FleetOf(g.work[mover]), level >= kDecisionSilent, true);
      return d;
    }
  }

  // 2. A declared enemy.
  if (o.owner <= 25 && g.Empire(m.owner).enemy[o.owner]) {
    // Same test as !accepts: a weak fleet with a ROE other than 0 holds off in a silent decision
    // but tries in a reported one.
    if (!roe_accepts && (level >= kDecisionSilent || m.roe == 0)) {
      say("In accordance to our ROE, we are avoiding this enemy fleet...");
      return d;
    }
    d.fight = intercept();
    say(d.fight ? "Accelerating to engage the enemy..." : "We are unable to intercept the enemy. ");
    return d;
  }

  // 3. A neutral fleet come to attack our world here.
  if (AttackMission(o.mission) && InSystem(m.z) && own_world && o.target_x == m.x && o.target_y == m.y) {
    if (!roe_accepts && (level >= kDecisionSilent || m.roe == 0)) {
      say("In accordance to our ROE, we are avoiding this alien fleet...");
      return d;
    }
    say("The alien fleet seems to be preparing to ", IntentVerb(o.mission));
    say.WorldPhrase(own_world ? world : nullptr);
    d.fight = intercept();
    say(d.fight ? "Accelerating to intercept alien fleet..." : "However, we are unable to intercept alien fleet. ");
    return d;
  }

  // 4. A neutral fleet passing by, or inside one of our systems.
  if (!own_world) {
    say("Ignoring alien fleet...");
    return d;
  }
  say("Even though the alien fleet belongs to a neutral empire, it is within one of our star systems. ");
  if (!accepts) {
    say("In accordance to our ROE, we are avoiding this alien fleet...");
    return d;
  }
  d.fight = intercept();
  say(d.fight ? "Accelerating to intercept the aliens..." : "However, we are unable to intercept the aliens. ");
  return d;
}

EncounterDecision DecideAboutStarbase(RulesContext& ctx, int mover, int base_entry, int level) {
  GameState& g = ctx.game;
  const FleetRecord& m = std::as_const(g).FleetOf(g.work[mover]);
  const WorkEntry& b = g.work[base_entry];
  Say say{ctx, level >= kDecisionSilent};
  EncounterDecision d;
  // The base counts a flat 30, with or without an escort, and reporting does not loosen the ROE as
  // it does against fleets. No interception is tried, so surprise stays false.
  bool accepts_base = RoeAccepts(m.roe, EncounterStrength(m), 30);

  // The base's owner is not looked at here: one at the target world blocks an attack mission even
  // when neutral.
  if (InSystem(m.z) && InTargetSector(m) && m.target_z == 1 && AttackMission(m.mission)) {
    say("The alien starbase is protecting the target world. This base must be eliminated before we can ",
        m.mission == 8 ? "begin our blitz mission. " : m.mission == 7 ? "begin the invasion. " : "commence bombardment. ");
    if (accepts_base) {
      say("Accelerating to attack alien base...");
      d.fight = true;
      return d;
    }
    const char* of = m.mission == 6   ? "of bombarding the world in System("
                     : m.mission == 7 ? "of invading the world in System("
                                      : "of blitzing the world in System(";
    say("However, since our ROE forbids us to attack a starbase, we must abort our mission ", of);
    say.Number(m.x);
    say(",");
    say.Number(m.y);
    say(")");
    FleetRecord& turning = g.FleetOf(g.work[mover]);
    // Passing false means the fleet is not sent out of the system; if no friendly world is found,
    // it stays with mission 0 and speed 0.
    if (!TurnForSafety(ctx, turning, level >= kDecisionSilent, false)) {
      say(".");
      turning.mission = 0;
      turning.speed = 0;
    }
    return d;
  }
  if (b.owner <= 25 && g.Empire(m.owner).enemy[b.owner]) {
    d.fight = accepts_base;
    say(d.fight ? "Accelerating to attack enemy base..." : "Avoiding enemy base.");
    return d;
  }
  say("Ignoring alien base.");
  return d;
}

}  // namespace va
