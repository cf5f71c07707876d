// The reports of an assault: the attacking fleet's (or, when it was lost,
// its Fleet Command Center's) and the defending world's, with the damage
// list that compares the world before and after the attack.
#include <cmath>
#include <vector>

#include "gamedb/vocabulary.h"
#include "rules/assault_steps.h"
#include "rules/battle_report.h"

namespace va {

namespace {

// The words carry their own leading space. Only a count of exactly 1 takes the singular.
std::string Counted(long n, const char* singular, const char* plural) {
  return std::to_string(n) + (n == 1 ? singular : plural);
}

long Nearest(double v) { return std::lround(v); }

// Stardock types in the order the lists name them.
struct DockWord {
  int type;
  const char* singular;
  const char* plural;
};
// Each stardock index from 1 to 8 appears once, so a list built from this table names the same
// ships that a sum over those indexes counts.
constexpr DockWord kDockWords[] = {
    {3, " battleship", " battleships"},       {2, " cruiser", " cruisers"},
    {1, " destroyer", " destroyers"},         {5, " troop transport ship", " troop transport ships"},
    {6, " ETAC ship", " ETAC ships"},         {4, " scout", " scouts"},
    {7, " starbase", " starbases"},           {8, " IPBM", " IPBMs"},
};

// Negative counts read as zero, which keeps them out of both the comparisons and the lists.
int32_t Dock(const PlanetRecord& w, int t) { return w.stardock[t] > 0 ? w.stardock[t] : 0; }

std::string ArmiesText(long n) { return Counted(n, " army", " armies"); }

// What the reports need of the fleet and the world.
struct Facts {
  UnitCounts before{};
  UnitCounts after{};
  int lost_on_board = 0;
  int killed_landed = 0;
  bool damaged = false;
  // Filled even when nothing was hit, because DamageListText then still returns a "none of the
  // factories" phrase. Readers must test damaged before using it.
  std::string damage;
  std::string defences;
  // Stays empty unless the world was captured.
  std::string captures;
  std::string fleet_name;
  std::string world_name;
};

// The fleet's force before the attack, loaded transports with their
// armies and the armies that died on board.
std::string ForceText(const Facts& k) {
  // One loaded transport carries one army, so the transport count is also the army count. With 6
  // aboard, 2 lost gives "of which 2 were killed", while 6 lost gives "all of which were killed".
  int armies = k.before[kUnitLoadedTransport];
  int lost = k.lost_on_board;
  std::string note;
  if (lost > 0 && lost < armies)
    note = " of which " + std::to_string(lost) +
           (lost == 1 ? " was killed while still on board its transport" : " were killed inside their transports");
  else if (lost > 0)
    note = armies == 1 ? ", which was killed while still on board its transport"
                       : ", all of which were killed while still on board their transports";
  return JoinedList(ShipListItems(k.before, note));
}

// Ships the fleet lost and landed armies that fell on the ground. Transports
// that brought their armies down come back empty, so transports are counted
// together, loaded or not.
std::string LossText(const Facts& k) {
  UnitCounts lost{};
  for (int t = kUnitDestroyer; t <= kUnitEtac; ++t) lost[t] = k.before[t] - k.after[t];
  // The empty count can be negative before this sum. If 6 loaded transports set out and 4 land
  // their armies, the differences are 6 loaded and -4 empty, which add up to 2 transports lost.
  lost[kUnitEmptyTransport] += lost[kUnitLoadedTransport];
  lost[kUnitLoadedTransport] = 0;
  std::vector<std::string> items = ShipListItems(lost);
  if (k.killed_landed) items.push_back(ArmiesText(k.killed_landed));
  return JoinedList(items);
}

// Indexed by blitz first and captured second; both are bools used as 0 or 1.
const char* const kAttackerOpening[2][2] = {
    {"Our invasion attempt was defeated. We failed to take planet ", "We have successfully invaded and taken planet "},
    {"Our blitz attempt was defeated. We failed to take planet ", "We have successfully blitzed and taken planet "},
};

// Opens with the period that ends the caller's sentence, so the text before it must not have one,
// and the caller in turn has to close this sentence.
void DefencesPiece(std::string& s, const Facts& k) {
  s += k.defences.empty() ? ". Unfortunately for them, the target world had no planetary defenses"
                          : ". The target world was defended by " + k.defences;
}

void AttackerReport(AssaultRun& run, const Facts& k, bool destroyed) {
  RulesContext& ctx = run.ctx;
  ReportComposer& r = ctx.report;
  // run.defender still names the former owner after a capture, when the planet record already
  // shows the attacker.
  std::string empire = EmpireNameText(ctx.game.Empire(run.defender), run.defender);
  std::string force = ForceText(k);
  std::string losses = LossText(k);
  std::string s;
  r.Start();
  if (destroyed) {
    // With no ship left to report, the Command Center speaks instead. The fleet's own heading is
    // taken from the record saved before the attack.
    r.CommandCenterHeading();
  } else {
    r.FleetHeading(run.fleet_before);
  }
  bool blitz = run.kind == kBlitz;
  // A bombing fleet that was lost falls through to the last branch, which words all three missions
  // for a fleet that is gone without taking the world.
  if (run.kind == kBombard && !destroyed) {
    s = "We have just concluded a bombing run against planet " + k.world_name + ", currently owned by " + empire;
    DefencesPiece(s, k);
    s += k.damaged ? ". We managed to destroy " + k.damage
                   : ". We regret that we were unable to inflict any noticeable damage or casualties";
    s += ". Our force initially contained " + force;
    s += losses.empty() ? ". We suffered no losses" : ". In the raid, we lost " + losses;
    s += ". We are holding our position and are awaiting new orders.";
  } else if (!destroyed) {
    s = kAttackerOpening[blitz][run.captured] + k.world_name + " from " + empire;
    DefencesPiece(s, k);
    if (run.captured && !k.captures.empty()) s += ". In the attack, we managed to capture " + k.captures;
    s += k.damaged ? ". We managed to destroy " + k.damage + ". "
                   : ". We were unable to inflict any noticeable damage or casualties. ";
    s += "Our force initially contained " + force;
    s += losses.empty() ? ". We suffered no losses. " : ". In the raid, we lost " + losses + ". ";
    if (run.captured) s += "After the smoke cleared, we had " + ArmiesText(run.survivors) + " enforcing control on the planet. ";
    s += "We are holding our position and are awaiting new orders.";
  } else if (run.captured) {
    // A world can fall to a fleet that no longer exists: the survivors are landed armies, which
    // are counted apart from the fleet's units.
    s = "We have received a report our assault force on planet " + k.world_name + " stating that their " +
        (blitz ? "blitz mission" : "invasion") + " was successful. After the smoke had cleared, " +
        ArmiesText(run.survivors) + " were enforcing control on that planet, formerly owned by " + empire +
        ". It seems that the " + k.fleet_name + " managed to drop off the " + (blitz ? "blitzing invaders" : "invaders") +
        " just prior to their destruction by ground fire." +
        " According to the assault force's report, the planet was initially defended by " +
        (k.defences.empty() ? std::string("no planetary defenses") : k.defences) + ".";
  } else {
    s = "We have lost all contact with the " + k.fleet_name + " shortly after it began its ";
    if (run.kind == kBombard)
      s += "bombing run against planet " + k.world_name;
    else
      s += std::string(blitz ? "blitz" : "invasion") + " attempt against planet " + k.world_name + ", owned by " + empire;
    s += ". According to the fleet's last report, the target world was defended by " +
         (k.defences.empty() ? std::string("no planetary defenses") : k.defences);
    s += k.damaged ? ". We have confirmed that they managed to destroy " + k.damage
                   : ". We have been unable to confirm any alien casualties";
    s += ". Records show that the " + k.fleet_name + " was composed of " + force + ", with all hands presumed lost.";
  }
  r.Append(s);
  r.EndOfTransmission();
  ctx.Deliver(run.attacker);
}

void DefenderReport(AssaultRun& run, const Facts& k, bool destroyed) {
  RulesContext& ctx = run.ctx;
  ReportComposer& r = ctx.report;
  const PlanetRecord& w = run.World();
  std::string s;
  // The opening depends on both the mission and the outcome. Bombing is tested first because it
  // has no captured wording.
  if (run.kind == kBombard)
    s = "We have been bombarded by the ";
  else if (run.captured)
    s = run.kind == kBlitz ? "We have been blitzed and conquored by the " : "We have been invaded and conquored by the ";
  else
    s = run.kind == kBlitz ? "We have just repelled a blitz attack by the " : "We have just repelled an invasion attempt by the ";
  s += Ordinal(run.fleet_before.fleet_id) + " Fleet of empire " +
       EmpireNameText(ctx.game.Empire(run.attacker), run.attacker) + ". ";
  s += std::string(run.kind == kBombard ? "The bombarding " : run.kind == kBlitz ? "The blitzing " : "The invading ") +
       "fleet initially contained " + ForceText(k) + ". ";
  if (destroyed) s += "The attackers were totally destroyed. ";
  std::string losses = LossText(k);
  if (!losses.empty())
    s += (run.captured ? "Before surrendering, we managed to destroy " : "We managed to destroy ") + losses + ". ";
  else
    s += "We failed to inflict any alien casualties. ";
  s += k.defences.empty() ? std::string("We had no defensive forces at the time of the attack. ")
                          : "Our defensive force consisted of " + k.defences + ". ";
  // The flag is read from the saved world because CaptureWorld clears it. The production shown is
  // the figure after the halving, with its fraction dropped.
  if (run.captured && run.world_before.scorch_earth)
    s += "When we realized that the battle was lost, we tried to destroy anything we thought the aliens could use. "
         "We estimate that the production of the world is down to " +
         std::to_string(static_cast<long>(w.production)) + " point(s) out of a possible " +
         std::to_string(w.potential) + ". ";
  if (run.captured && !k.captures.empty()) s += "Unfortunately, the aliens managed to capture " + k.captures + ". ";
  if (k.damaged) s += "In the attack, we lost " + k.damage + ".";
  r.PlanetHeading(w);
  r.Append(s);
  r.EndOfTransmission();
  // Goes to the former owner even when the world is now the attacker's.
  ctx.Deliver(run.defender);
}

}  // namespace

// Compares field by field and counts the smallest drop as damage, even one that DamageListText
// rounds away: production falling from 50 to 49.9 returns true, yet the list says "none of the
// factories".
bool WorldDamaged(const PlanetRecord& b, const PlanetRecord& a, bool captured) {
  for (int t = 1; t <= 8; ++t)
    if (Dock(a, t) < Dock(b, t)) return true;
  // A captured world's armies are the victors: every defender fell.
  bool armies_fell = captured ? b.armies > 0 : a.armies < b.armies;
  return armies_fell || a.ground_batteries < b.ground_batteries || a.production < b.production ||
         a.stored_points < b.stored_points;
}

// Builds the list from left to right. Batteries and armies can end in a comma because a factories
// phrase follows in every case; the goods phrase and an optional stardock clause come after it.
std::string DamageListText(const PlanetRecord& b, const PlanetRecord& a, bool captured) {
  std::string s;
  int batteries = b.ground_batteries - a.ground_batteries;
  if (batteries > 0) {
    if (a.ground_batteries > 0)
      s += std::to_string(batteries) + (batteries == 1 ? " ground battery, " : " ground batteries, ");
    else
      s += batteries == 1 ? "the ground battery, " : "all of the ground batteries, ";
  }
  // After a capture, a.armies holds the victors. Subtracting 12 victors from 10 fallen defenders
  // would give -2 and hide the loss.
  int armies = captured ? b.armies : b.armies - a.armies;
  if (armies > 0) {
    if (!captured && a.armies > 0)
      s += ArmiesText(armies) + ", ";
    else
      s += armies == 1 ? "the army, " : "all of the armies, ";
  }
  // Production of 1 or less before the attack reports no loss. That avoids a division by zero, and
  // also a negative percentage when a capture lifts 0.5 to the floor of 1. A drop from 50 to 25
  // gives 50.
  long f = b.production > 1.0 ? Nearest((1 - a.production / b.production) * 100) : 0;
  // A fall from 50 to 0.1 rounds to 100 and is shown as 99, so factories are not reported as
  // wholly gone. The goods below have no such cap.
  if (f > 99) f = 99;
  s += f > 0 ? std::to_string(f) + "% of the factories" : "none of the factories";
  long lost_total = 0, held_total = 0;
  for (int t = 1; t <= 8; ++t) {
    held_total += Dock(b, t);
    // Only drops are added, so a type that grew could not offset one that shrank.
    if (Dock(b, t) > Dock(a, t)) lost_total += Dock(b, t) - Dock(a, t);
  }
  // With a stardock clause to follow, the goods are the middle item and take a comma; otherwise
  // they close the list and take "and".
  s += lost_total > 0 ? ", " : " and ";
  long g = b.stored_points > 0.1 ? Nearest((1 - a.stored_points / b.stored_points) * 100) : 0;
  s += g > 0 ? std::to_string(g) + "% of the stored goods (production points)" : "no stored goods worth mentioning";
  if (lost_total > 0) {
    // "All" needs the losses to equal everything held before the attack, summed over the eight
    // types.
    s += lost_total == held_total ? ", and all of the ship(s) in stardock including "
                                  : ", and some of the ship(s) in stardock including ";
    std::vector<std::string> items;
    for (const DockWord& d : kDockWords) {
      long n = Dock(b, d.type) - Dock(a, d.type);
      if (n > 0) items.push_back(Counted(n, d.singular, d.plural));
    }
    s += JoinedList(items);
  }
  return s;
}

// An empty result means no defences, and both reports test for that to choose other wording. Zero
// counts are left out.
std::string DefencesText(const PlanetRecord& w) {
  std::vector<std::string> items;
  if (w.ground_batteries) items.push_back(Counted(w.ground_batteries, " ground battery", " ground batteries"));
  if (w.armies) items.push_back(ArmiesText(w.armies));
  return JoinedList(items);
}

// Expects the world as it stands after the capture. Goods below one whole point are not mentioned,
// and the armies are left out because they now belong to the victor.
std::string CapturesText(const PlanetRecord& w) {
  std::vector<std::string> items;
  long goods = static_cast<long>(w.stored_points);
  if (goods > 0) items.push_back(std::to_string(goods) + " production point(s) worth of goods");
  if (w.ground_batteries) items.push_back(Counted(w.ground_batteries, " ground battery", " ground batteries"));
  for (const DockWord& d : kDockWords)
    if (Dock(w, d.type) > 0) items.push_back(Counted(Dock(w, d.type), d.singular, d.plural));
  return JoinedList(items);
}

// Runs after the other steps, since it reads the final world, the remaining units and the survivor
// count. The facts are gathered once so that both reports agree, and the defender's is delivered
// last.
void WriteAssaultReports(AssaultRun& run) {
  Facts k;
  k.before = FleetUnitCounts(run.fleet_before);
  for (const BattleUnit& u : run.fleet.units) ++k.after[u.type];
  // Armies that neither landed nor are still aboard died with their transports: 12 before, 9
  // landed and 0 still loaded give 3. A bombing run that keeps its 5 loaded transports gives 0.
  k.lost_on_board = k.before[kUnitLoadedTransport] - run.landed - k.after[kUnitLoadedTransport];
  k.killed_landed = run.landed - run.survivors;
  const PlanetRecord& after = run.World();
  k.damaged = WorldDamaged(run.world_before, after, run.captured);
  k.damage = DamageListText(run.world_before, after, run.captured);
  k.defences = DefencesText(run.world_before);
  if (run.captured) k.captures = CapturesText(after);
  k.fleet_name = Ordinal(run.fleet_before.fleet_id) + " Fleet";
  k.world_name = QuotedName(run.world_before.name);
  bool destroyed = run.fleet.units.empty();
  AttackerReport(run, k, destroyed);
  DefenderReport(run, k, destroyed);
}

}  // namespace va
