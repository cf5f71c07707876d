#include "rules/sightings.h"

#include <vector>

#include "gamedb/vocabulary.h"
#include "rules/battle.h"
#include "rules/encounter.h"
#include "rules/visibility.h"

namespace va {

uint8_t SightingMark(RulesContext& ctx, int entry, int empire) {
  return ctx.seen.Mark(ctx.game.work[entry].seen_record, empire);
}

void RaiseSightingMark(RulesContext& ctx, int entry, int empire, uint8_t value) {
  int record = ctx.game.work[entry].seen_record;
  if (ctx.seen.Mark(record, empire) >= value) return;
  ctx.seen.SetMark(record, empire, value);
}

std::string SizeClassesText(const FleetRecord& f) {
  int large = f.battleships + f.etacs;
  int medium = f.cruisers + f.empty_transports + f.loaded_transports;
  int small = f.destroyers + f.scouts;
  std::vector<std::string> items;
  if (large) items.push_back(std::to_string(large) + " large");
  if (medium) items.push_back(std::to_string(medium) + " medium");
  if (small) items.push_back(std::to_string(small) + " small");
  switch (items.size()) {
    case 0: return "0";
    case 1: return items[0];
    case 2: return items[0] + " and " + items[1];
    default: return items[0] + ", " + items[1] + ", and " + items[2];
  }
}

std::string FleetDesignation(int entry) { return "FS-" + std::to_string(entry + 1); }
std::string BaseDesignation(int entry) { return "BS-" + std::to_string(entry + 1); }

namespace {

// Only player-controlled empires keep reports; for the others the text is
// never composed. Leaves the composer as a delivery would: a new report.
bool SkipReportFor(RulesContext& ctx, int empire) {
  if (ctx.game.Empire(empire).ownership == kPlayer) return false;
  ctx.report.Start();
  return true;
}

std::string EmpireOf(RulesContext& ctx, int empire) { return EmpireNameText(ctx.game.Empire(empire), empire); }

std::string AlienFleetText(RulesContext& ctx, const FleetRecord& o) {
  return "the " + Ordinal(o.fleet_id) + " Fleet of " + EmpireOf(ctx, o.owner) + ". Their fleet contains " +
         SizeClassesText(o) + " vessel(s) of unknown type. ";
}

void FleetSightingReport(RulesContext& ctx, int mover, int other, bool closing) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  const FleetRecord& o = g.FleetOf(g.work[other]);
  if (SkipReportFor(ctx, f.owner)) return;
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ctx.report.Append("Sensor contact shows an alien fleet in " + PlaceOpen(o.x, o.y, o.z) + ") traveling at " +
                    (o.speed > 0 ? "a translight speed of " + std::to_string(o.speed) + ". " : "sublight speed. "));
  ctx.report.Append(closing ? "Closing to check it out..."
                            : "We are designating this sighting as " + FleetDesignation(other) +
                                  " until identified and are notifying all other fleets in the area.");
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

EncounterDecision FleetIdentificationReport(RulesContext& ctx, int mover, int other, uint8_t mark) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  const FleetRecord& o = g.FleetOf(g.work[other]);
  int owner = f.owner;
  if (SkipReportFor(ctx, owner)) {
    // The decision still runs: it draws numbers and may change orders.
    RaiseSightingMark(ctx, other, owner, kIdentified);
    EncounterDecision d = DecideAboutFleet(ctx, mover, other, kDecisionReported);
    ctx.report.Start();
    return d;
  }
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ctx.report.Append(mark == kSighted ? "We have identified previously reported sighting " + FleetDesignation(other) + " as "
                                     : "We have located and identified the alien fleet in " + PlaceOpen(o.x, o.y, o.z) +
                                           "). It is ");
  ctx.report.Append(AlienFleetText(ctx, o));
  RaiseSightingMark(ctx, other, owner, kIdentified);
  EncounterDecision d = DecideAboutFleet(ctx, mover, other, kDecisionReported);
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
  return d;
}

void BaseSightingReport(RulesContext& ctx, int mover, int base_entry, bool closing) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  if (SkipReportFor(ctx, f.owner)) return;
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ctx.report.Append("Sensor contact shows an alien starbase in " + PlaceOpen(b.x, b.y, b.z) + ") " +
                    (b.in_transit     ? "that is apparently being towed to a new location. "
                     : InSystem(b.z) ? "that seems to be guarding the world within. "
                                      : "that seems to be performing surveilance. "));
  ctx.report.Append(closing ? "We are closing to obtain a positive identification..."
                            : "We are designating this starbase sighting as " + BaseDesignation(base_entry) +
                                  " until identified and are notifying all other fleets in the area.");
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

EncounterDecision BaseIdentificationReport(RulesContext& ctx, int mover, int base_entry, uint8_t mark) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  int owner = f.owner;
  if (SkipReportFor(ctx, owner)) {
    RaiseSightingMark(ctx, base_entry, owner, kIdentified);
    EncounterDecision d = DecideAboutStarbase(ctx, mover, base_entry, kDecisionReported);
    ctx.report.Start();
    return d;
  }
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ctx.report.Append(mark == kSighted ? "We have identified previously reported starbase sighting " +
                                           BaseDesignation(base_entry) + " as "
                                     : "We have located and identified the alien starbase in " +
                                           PlaceOpen(b.x, b.y, b.z) + "). It is ");
  ctx.report.Append("Starbase " + std::to_string(b.base_id) + " of " + EmpireOf(ctx, b.owner) + ". ");
  RaiseSightingMark(ctx, base_entry, owner, kIdentified);
  EncounterDecision d = DecideAboutStarbase(ctx, mover, base_entry, kDecisionReported);
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
  return d;
}

bool Scouting(const FleetRecord& f) { return f.mission == 10 || f.mission == 11; }

}  // namespace

bool FleetMeetsFleet(RulesContext& ctx, int mover, int other) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  const FleetRecord& o = g.FleetOf(g.work[other]);
  uint8_t m = SightingMark(ctx, other, f.owner);
  bool intercepts = FleetIntercepts(f);
  if (!intercepts && m > kIdentified) return false;
  if (!ctx.rng.PercentTest(FleetVisibility(o) * FleetWatchfulness(f) + 10.0 * m)) return false;
  return FleetSightsFleet(ctx, mover, other, m, intercepts);
}

bool FleetSightsFleet(RulesContext& ctx, int mover, int other, uint8_t m, bool intercepts) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  int owner = f.owner;
  EncounterDecision d;
  if (Scouting(f)) {
    if (m >= kIdentified) return false;
    if (m == kUnseen) FleetSightingReport(ctx, mover, other, true);
    d = FleetIdentificationReport(ctx, mover, other, m);
  } else if (m == kUnseen) {
    FleetSightingReport(ctx, mover, other, intercepts);
    if (intercepts)
      d = FleetIdentificationReport(ctx, mover, other, m);
    else
      RaiseSightingMark(ctx, other, owner, kSighted);
  } else if (m == kSighted) {
    if (!intercepts) return false;
    d = FleetIdentificationReport(ctx, mover, other, m);
  } else {
    d = DecideAboutFleet(ctx, mover, other, kDecisionSilent);
  }
  return d.fight && FightBattle(ctx, mover, other, d.surprise);
}

bool FleetMeetsStarbase(RulesContext& ctx, int mover, int base_entry) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  uint8_t m = SightingMark(ctx, base_entry, f.owner);
  bool intercepts = FleetIntercepts(f);
  if (!intercepts && m != kUnseen) return false;
  if (!ctx.rng.PercentTest(StarbaseVisibility() * FleetWatchfulness(f) + 10.0 * m)) return false;
  return FleetSightsStarbase(ctx, mover, base_entry, m, intercepts);
}

bool FleetSightsStarbase(RulesContext& ctx, int mover, int base_entry, uint8_t m, bool intercepts) {
  GameState& g = ctx.game;
  const FleetRecord& f = g.FleetOf(g.work[mover]);
  int owner = f.owner;
  EncounterDecision d;
  if (Scouting(f) && m <= kSighted) {
    d = BaseIdentificationReport(ctx, mover, base_entry, m);
  } else if (m == kUnseen) {
    BaseSightingReport(ctx, mover, base_entry, intercepts);
    if (intercepts)
      d = BaseIdentificationReport(ctx, mover, base_entry, m);
    else
      RaiseSightingMark(ctx, base_entry, owner, kSighted);
  } else if (m == kSighted) {
    if (!intercepts) return false;
    d = BaseIdentificationReport(ctx, mover, base_entry, m);
  } else {
    d = DecideAboutStarbase(ctx, mover, base_entry, kDecisionSilent);
  }
  return d.fight && FightBattle(ctx, mover, base_entry, false);
}

void StarbaseWatches(RulesContext& ctx, int base_entry, int other) {
  GameState& g = ctx.game;
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  uint8_t m = SightingMark(ctx, other, b.owner);
  if (m > kSighted) return;
  const WorkEntry& o = g.work[other];
  double visibility = o.kind == WorkKind::kFleet ? FleetVisibility(g.FleetOf(o)) : StarbaseVisibility();
  if (!ctx.rng.PercentTest(visibility * StarbaseWatchfulness(b) + 10.0 * m)) return;
  StarbaseIdentifies(ctx, base_entry, other, m);
}

void StarbaseIdentifies(RulesContext& ctx, int base_entry, int other, uint8_t m) {
  GameState& g = ctx.game;
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  int owner = b.owner;
  const WorkEntry& o = g.work[other];
  RaiseSightingMark(ctx, other, owner, kIdentified);
  if (SkipReportFor(ctx, owner)) return;

  const EmpireRecord& empire = g.Empire(owner);
  bool enemy = o.owner <= 25 && empire.enemy[o.owner];
  const char* alert = "We are alerting all fleets in the area.";
  ctx.report.StarbaseHeading(b);
  if (o.kind == WorkKind::kFleet) {
    const FleetRecord& f = g.FleetOf(o);
    ctx.report.Append(m == kSighted ? "We have identified previously reported sighting " + FleetDesignation(other) + " as "
                                    : "We have located and identified an alien fleet in " + PlaceOpen(f.x, f.y, f.z) +
                                          "). It is ");
    ctx.report.Append(AlienFleetText(ctx, f));
    int world_no = g.PlanetAt(f.x, f.y);
    bool our_world = world_no && g.Planet(world_no).owner == owner;
    bool headed_here = InSystem(f.z) || (f.x == f.target_x && f.y == f.target_y && f.target_z >= 1 &&
                                         (f.mission == 6 || f.mission == 7 || f.mission == 8));
    if (enemy)
      ctx.report.Append(alert);
    else if (headed_here && our_world)
      ctx.report.Append("The aliens appear to be headed at our planet " + g.Planet(world_no).name + "! " + alert);
    else
      ctx.report.Append("Continuing with scanning assignment...");
  } else {
    const StarbaseRecord& ob = g.BaseOf(o);
    ctx.report.Append(m == kSighted ? "We have identified previously reported starbase sighting " +
                                          BaseDesignation(other) + " as "
                                    : "We have located and identified an alien starbase in " +
                                          PlaceOpen(ob.x, ob.y, ob.z) + "). It is ");
    ctx.report.Append("Starbase " + std::to_string(ob.base_id) + " of " + EmpireOf(ctx, ob.owner) + ". ");
    ctx.report.Append(enemy ? alert : "Continuing with scanning assignment...");
  }
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
}

}  // namespace va
