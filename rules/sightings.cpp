/*
 * Decides what happens when a moving fleet or a watching starbase may notice another object. The
 * "Meets" and "Watches" functions read the empire's mark on the object and roll for detection; on
 * success they call the "Sights" or "Identifies" function, which writes reports and raises the
 * mark. For a fleet, a decision about the object can follow, and that may lead to a battle; a
 * starbase only reports. Marks live in the context's sighting marks with a copy in the place
 * index, so changes go through the raise and clear functions here. Reports share the context's one
 * composer.
 */
#include "rules/sightings.h"

#include <string_view>
#include <utility>

#include "gamedb/vocabulary.h"
#include "rules/battle.h"
#include "rules/encounter.h"
#include "rules/report_pieces.h"
#include "rules/visibility.h"

namespace va {

uint8_t SightingMark(RulesContext& ctx, int entry, int empire) {
  return ctx.seen.Mark(ctx.game.work[entry].seen_record, empire);
}

// A mark only goes up here; an equal or lower value changes nothing. The record's whole packed
// word is then copied to the place index, since contact checks read that copy. Mark 2 for empire
// 3, for example, sits at shift 4 and adds 32 to the word. An entry that is no longer alive gets
// no index update.
void RaiseSightingMark(RulesContext& ctx, int entry, int empire, uint8_t value) {
  const WorkEntry& w = ctx.game.work[entry];
  int record = w.seen_record;
  if (ctx.seen.Mark(record, empire) >= value) return;
  ctx.seen.SetMark(record, empire, value);
  if (w.alive) ctx.game.places.SetMarks(entry, w, ctx.seen.Packed()[record]);
}

// Forgets the object for all empires at once, in the marks and, for a live entry, in the index
// copy.
void ClearSightingMarks(RulesContext& ctx, int entry) {
  const WorkEntry& w = ctx.game.work[entry];
  if (!ctx.seen.AnyMark(w.seen_record)) return;
  ctx.seen.Clear(w.seen_record);
  if (w.alive) ctx.game.places.SetMarks(entry, w, 0);
}

namespace {

// "3 large, 2 medium, and 1 small", in at most kSizeClassesRoom characters.
constexpr size_t kSizeClassesRoom = 3 * (kNumberRoom + 16);

// Ships are lumped so that the reader learns sizes, not types: loaded and empty transports both
// count as medium. Returns the end of the text, with no terminating zero added here.
char* WriteSizeClasses(char* out, const FleetRecord& f) {
  const int counts[3] = {f.battleships + f.etacs, f.cruisers + f.empty_transports + f.loaded_transports,
                         f.destroyers + f.scouts};
  int present = (counts[0] != 0) + (counts[1] != 0) + (counts[2] != 0);
  if (present == 0) return WriteText(out, "0");
  int written = 0;
  for (int i = 0; i < 3; ++i) {
    if (counts[i] == 0) continue;
    // The separator depends on how many classes were already written, not on i: without large
    // ships, medium comes first and takes none. Two classes give "3 large and 1 small"; three give
    // ", " and then ", and ".
    if (written > 0) {
      if (present == 2)
        out = WriteText(out, " and ");
      else if (written == 1)
        out = WriteText(out, ", ");
      else
        out = WriteText(out, ", and ");
    }
    out = WriteDecimal(out, counts[i]);
    if (i == 0)
      out = WriteText(out, " large");
    else if (i == 1)
      out = WriteText(out, " medium");
    else
      out = WriteText(out, " small");
    ++written;
  }
  return out;
}

}  // namespace

std::string SizeClassesText(const FleetRecord& f) {
  char text[kSizeClassesRoom];
  // Built from a begin and end pointer, so the buffer needs no terminating zero.
  return std::string(text, WriteSizeClasses(text, f));
}

// The number is the work-list index plus one, so a later report matches an earlier sighting only
// while the object keeps its index.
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

// "FS-12" for work entry 11, in at most kDesignationRoom characters.
constexpr size_t kDesignationRoom = 4 + kNumberRoom;
char* WriteDesignation(char* out, std::string_view prefix, int entry) {
  return WriteDecimal(WriteText(out, prefix), entry + 1);
}

void AppendDesignation(ReportComposer& r, std::string_view prefix, int entry) {
  r.Written(WriteDesignation(r.WriteSpace(prefix.size() + kDesignationRoom), prefix, entry));
}

// "the 3rd Fleet of \"name\", (Empire #n). Their fleet contains ... vessel(s)
// of unknown type. ", written in one piece.
void AppendAlienFleet(RulesContext& ctx, const FleetRecord& o) {
  ReportComposer& r = ctx.report;
  const std::string& name = ctx.game.Empire(o.owner).empire_name;
  // The name's length varies, so its room is computed. The 96 must hold the fixed phrases, 65
  // characters, and the ordinal; raise it if the wording grows.
  char* out = r.WriteSpace(EmpireNameRoom(name) + kSizeClassesRoom + 96);
  out = WriteText(out, "the ");
  out = WriteOrdinal(out, o.fleet_id);
  out = WriteText(out, " Fleet of ");
  out = WriteEmpireName(out, name, o.owner);
  out = WriteText(out, ". Their fleet contains ");
  out = WriteSizeClasses(out, o);
  out = WriteText(out, " vessel(s) of unknown type. ");
  r.Written(out);
}

// "We have identified previously reported [starbase ]sighting XS-n as " or
// "We have located and identified <alien> in <place>). It is "
void AppendIdentified(ReportComposer& r, bool sighted, std::string_view previously, std::string_view prefix, int entry,
                      std::string_view located, int x, int y, double z) {
  // Room for both wordings is reserved although one is written; the 16 covers " as " or "). It is
  // ".
  char* out = r.WriteSpace(previously.size() + prefix.size() + located.size() + kPlaceRoom + kDesignationRoom + 16);
  // An object already reported is named by its designation and its place is left out; otherwise
  // the place is given.
  if (sighted) {
    out = WriteText(out, previously);
    out = WriteDesignation(out, prefix, entry);
    out = WriteText(out, " as ");
  } else {
    out = WriteText(out, located);
    out = WritePlaceOpen(out, x, y, InSystem(z));
    out = WriteText(out, "). It is ");
  }
  r.Written(out);
}

void AppendStarbaseOf(RulesContext& ctx, const StarbaseRecord& b) {
  ReportComposer& r = ctx.report;
  r.Append("Starbase ");
  r.AppendNumber(b.base_id);
  r.Append(" of ");
  AppendEmpireName(ctx, b.owner);
  r.Append(". ");
}

// Writes the first-contact report only. It leaves the mark alone, so the caller has to raise it or
// go on to identification.
void FleetSightingReport(RulesContext& ctx, int mover, int other, bool closing) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  const FleetRecord& o = std::as_const(g).FleetOf(g.work[other]);
  if (SkipReportFor(ctx, f.owner)) return;
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ReportComposer& r = ctx.report;
  r.Append("Sensor contact shows an alien fleet in ");
  AppendPlaceOpen(r, o.x, o.y, o.z);
  r.Append(") traveling at ");
  if (o.speed > 0) {
    r.Append("a translight speed of ");
    r.AppendNumber(o.speed);
    r.Append(". ");
  } else {
    r.Append("sublight speed. ");
  }
  if (closing) {
    r.Append("Closing to check it out...");
  } else {
    r.Append("We are designating this sighting as ");
    AppendDesignation(r, "FS-", other);
    r.Append(" until identified and are notifying all other fleets in the area.");
  }
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

// The mark passed in is the one held before this contact, because it picks the wording and is
// overwritten here. The mark is raised before the decision is made, whether or not the empire
// keeps reports.
EncounterDecision FleetIdentificationReport(RulesContext& ctx, int mover, int other, uint8_t mark) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  const FleetRecord& o = std::as_const(g).FleetOf(g.work[other]);
  int owner = f.owner;
  if (SkipReportFor(ctx, owner)) {
    // The decision still runs: it draws numbers and may change orders.
    RaiseSightingMark(ctx, other, owner, kIdentified);
    EncounterDecision d = DecideAboutFleet(ctx, mover, other, kDecisionReported);
    // Drops whatever the decision may have added to the composer.
    ctx.report.Start();
    return d;
  }
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  AppendIdentified(ctx.report, mark == kSighted, "We have identified previously reported sighting ", "FS-", other,
                   "We have located and identified the alien fleet in ", o.x, o.y, o.z);
  AppendAlienFleet(ctx, o);
  RaiseSightingMark(ctx, other, owner, kIdentified);
  // Runs while the report is open, so that anything the decision appends lands between the
  // identification and the closing line.
  EncounterDecision d = DecideAboutFleet(ctx, mover, other, kDecisionReported);
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
  return d;
}

void BaseSightingReport(RulesContext& ctx, int mover, int base_entry, bool closing) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  if (SkipReportFor(ctx, f.owner)) return;
  ctx.report.Start();
  ctx.report.FleetHeading(f);
  ReportComposer& r = ctx.report;
  r.Append("Sensor contact shows an alien starbase in ");
  AppendPlaceOpen(r, b.x, b.y, b.z);
  r.Append(") ");
  // Towing is tested first, so a base in transit is described as towed even when it is inside a
  // system.
  r.Append(b.in_transit     ? "that is apparently being towed to a new location. "
           : InSystem(b.z) ? "that seems to be guarding the world within. "
                            : "that seems to be performing surveilance. ");
  if (closing) {
    r.Append("We are closing to obtain a positive identification...");
  } else {
    r.Append("We are designating this starbase sighting as ");
    AppendDesignation(r, "BS-", base_entry);
    r.Append(" until identified and are notifying all other fleets in the area.");
  }
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

// Keeps the order of FleetIdentificationReport: identify, raise the mark, decide, close and
// deliver. Without a report, the mark and the decision still take effect.
EncounterDecision BaseIdentificationReport(RulesContext& ctx, int mover, int base_entry, uint8_t mark) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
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
  AppendIdentified(ctx.report, mark == kSighted, "We have identified previously reported starbase sighting ", "BS-",
                   base_entry, "We have located and identified the alien starbase in ", b.x, b.y, b.z);
  AppendStarbaseOf(ctx, b);
  RaiseSightingMark(ctx, base_entry, owner, kIdentified);
  EncounterDecision d = DecideAboutStarbase(ctx, mover, base_entry, kDecisionReported);
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
  return d;
}

}  // namespace

// Returns what the battle returns, or false when there was no contact or no fight.
bool FleetMeetsFleet(RulesContext& ctx, int mover, int other) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  const FleetRecord& o = std::as_const(g).FleetOf(g.work[other]);
  uint8_t m = SightingMark(ctx, other, f.owner);
  bool intercepts = FleetIntercepts(f);
  // A fleet that does not intercept stops here only above kIdentified. This comes before the roll,
  // so moving it would shift the random numbers for everything that follows.
  if (!intercepts && m > kIdentified) return false;
  // Each step of the mark adds ten points: a product of 15 with mark 1 tests at 25 percent.
  if (!ctx.rng.PercentTest(FleetVisibility(o) * FleetWatchfulness(f) + 10.0 * m)) return false;
  return FleetSightsFleet(ctx, mover, other, m, intercepts);
}

// Takes over once detection has succeeded; m must be the mark from before the contact and
// intercepts the answer for this mover. Scouting is checked first, so it overrides the
// interception rules.
bool FleetSightsFleet(RulesContext& ctx, int mover, int other, uint8_t m, bool intercepts) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  int owner = f.owner;
  EncounterDecision d;
  if (Scouting(f)) {
    if (m >= kIdentified) return false;
    // A scout that meets an unseen fleet sends two reports in one contact. The second still gets
    // the old m, so it says "located and identified" and not "previously reported".
    if (m == kUnseen) FleetSightingReport(ctx, mover, other, true);
    d = FleetIdentificationReport(ctx, mover, other, m);
  } else if (m == kUnseen) {
    // A fleet that does not intercept leaves it at a sighting and a raised mark; an interceptor
    // goes on to identify at once.
    FleetSightingReport(ctx, mover, other, intercepts);
    if (intercepts)
      d = FleetIdentificationReport(ctx, mover, other, m);
    else
      RaiseSightingMark(ctx, other, owner, kSighted);
  } else if (m == kSighted) {
    if (!intercepts) return false;
    d = FleetIdentificationReport(ctx, mover, other, m);
  } else {
    // The fleet is already identified, so only a silent decision is made. Movers that do not
    // intercept can get here too, when the mark is exactly kIdentified.
    d = DecideAboutFleet(ctx, mover, other, kDecisionSilent);
  }
  return d.fight && FightBattle(ctx, mover, other, d.surprise);
}

bool FleetMeetsStarbase(RulesContext& ctx, int mover, int base_entry) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
  uint8_t m = SightingMark(ctx, base_entry, f.owner);
  bool intercepts = FleetIntercepts(f);
  // Stricter than for fleets: any mark at all on the base stops a mover that does not intercept,
  // before the roll.
  if (!intercepts && m != kUnseen) return false;
  if (!ctx.rng.PercentTest(StarbaseVisibility() * FleetWatchfulness(f) + 10.0 * m)) return false;
  return FleetSightsStarbase(ctx, mover, base_entry, m, intercepts);
}

// Differs from FleetSightsFleet for scouts: they identify a base without a separate sighting
// report, and one already identified still goes to a silent decision instead of ending the
// contact.
bool FleetSightsStarbase(RulesContext& ctx, int mover, int base_entry, uint8_t m, bool intercepts) {
  GameState& g = ctx.game;
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[mover]);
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
  // No surprise is passed on against a starbase, whatever the decision holds.
  return d.fight && FightBattle(ctx, mover, base_entry, false);
}

void StarbaseWatches(RulesContext& ctx, int base_entry, int other) {
  GameState& g = ctx.game;
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  uint8_t m = SightingMark(ctx, other, b.owner);
  // Once identified, an object is not rolled for or reported again by this empire's bases until
  // its mark is cleared.
  if (m > kSighted) return;
  const WorkEntry& o = g.work[other];
  double visibility = o.kind == WorkKind::kFleet ? FleetVisibility(std::as_const(g).FleetOf(o)) : StarbaseVisibility();
  if (!ctx.rng.PercentTest(visibility * StarbaseWatchfulness(b) + 10.0 * m)) return;
  StarbaseIdentifies(ctx, base_entry, other, m);
}

// A starbase skips the sighted stage and identifies at once. The mark is raised before the report
// check, so empires that keep no reports gain the knowledge too; m, read earlier, still picks the
// wording.
void StarbaseIdentifies(RulesContext& ctx, int base_entry, int other, uint8_t m) {
  GameState& g = ctx.game;
  const StarbaseRecord& b = g.BaseOf(g.work[base_entry]);
  int owner = b.owner;
  const WorkEntry& o = g.work[other];
  RaiseSightingMark(ctx, other, owner, kIdentified);
  if (SkipReportFor(ctx, owner)) return;

  const EmpireRecord& empire = g.Empire(owner);
  // The bound keeps owners above 25 out of the enemy lookup; they count as not hostile.
  bool enemy = o.owner <= 25 && empire.enemy[o.owner];
  const char* alert = "We are alerting all fleets in the area.";
  ctx.report.StarbaseHeading(b);
  if (o.kind == WorkKind::kFleet) {
    const FleetRecord& f = std::as_const(g).FleetOf(o);
    AppendIdentified(ctx.report, m == kSighted, "We have identified previously reported sighting ", "FS-", other,
                     "We have located and identified an alien fleet in ", f.x, f.y, f.z);
    AppendAlienFleet(ctx, f);
    int world_no = g.PlanetAt(f.x, f.y);
    // PlanetAt gives 0 where there is no world, and the test stops there before Planet is asked.
    bool our_world = world_no && g.Planet(world_no).owner == owner;
    // Either the fleet is already inside a system, or it has reached its target's x and y, aims at
    // depth 1 or more and has mission 6, 7 or 8. At 10,12 with target 10,12, depth 3, mission 7
    // counts and mission 5 does not.
    bool headed_here = InSystem(f.z) || (f.x == f.target_x && f.y == f.target_y && f.target_z >= 1 &&
                                         (f.mission == 6 || f.mission == 7 || f.mission == 8));
    // An enemy raises the alert at once, so the planet warning is written only for aliens not
    // marked as enemies.
    if (enemy)
      ctx.report.Append(alert);
    else if (headed_here && our_world) {
      ctx.report.Append("The aliens appear to be headed at our planet ");
      ctx.report.Append(g.Planet(world_no).name);
      ctx.report.Append("! ");
      ctx.report.Append(alert);
    }
    else
      ctx.report.Append("Continuing with scanning assignment...");
  } else {
    const StarbaseRecord& ob = g.BaseOf(o);
    AppendIdentified(ctx.report, m == kSighted, "We have identified previously reported starbase sighting ", "BS-",
                     other, "We have located and identified an alien starbase in ", ob.x, ob.y, ob.z);
    AppendStarbaseOf(ctx, ob);
    ctx.report.Append(enemy ? alert : "Continuing with scanning assignment...");
  }
  ctx.report.EndOfTransmission();
  ctx.Deliver(owner);
}

}  // namespace va
