/*
 * Moves ships between a player's fleets by merging two, detaching a new one or transferring some.
 * Each command asks for its fleets, refuses combinations that break the rules on place, mission or
 * size, and only then changes counts, refreshes speeds and removes an emptied fleet. Detach and
 * transfer share a table of ship kinds, a matching array of chosen counts and the helpers that ask
 * for, add and subtract them. Prompts return indexes into the session's fleet list, so code that
 * adds or removes records keeps the fleet ID and looks the index up again.
 */
#include "door/commands/fleet_split.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "door/commands/nearest.h"
#include "door/commands/unit_ids.h"
#include "door/commands/unit_texts.h"
#include "door/new_records.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {


// The ship kinds in the order every dialogue asks for them.
struct ShipKind {
  // A pointer to member, so one loop can read and write this kind's count in whichever fleet it is
  // given.
  uint16_t FleetRecord::*count;
  const char* detachName;
  const char* transferName;
};
// Position matters: entry k here belongs to element k of a ShipCounts, and the prompts follow this
// order.
constexpr ShipKind kShipKinds[] = {
    {&FleetRecord::battleships, "battleships", "battleships"},
    {&FleetRecord::cruisers, "cruisers", "cruisers"},
    {&FleetRecord::destroyers, "destroyers", "destroyers"},
    {&FleetRecord::loaded_transports, "FULL transports", "full transports"},
    {&FleetRecord::empty_transports, "EMPTY transports", "empty transports"},
    {&FleetRecord::etacs, "ETAC ships", "ETAC ships"},
    {&FleetRecord::scouts, "scout ships", "scout ships"},
};
constexpr size_t kKinds = std::size(kShipKinds);
using ShipCounts = std::array<int, kKinds>;

int Sum(const ShipCounts& c) {
  int total = 0;
  for (int n : c) total += n;
  return total;
}

// Two forms of the same name, this one for mid-sentence and the next for the start of a sentence.
std::string FleetName(const FleetRecord& f) { return "the " + Ordinal(f.fleet_id) + " Fleet"; }
std::string FleetTitle(const FleetRecord& f) { return "The " + Ordinal(f.fleet_id) + " Fleet"; }

int IndexOfId(const LoadedGame& g, int id) { return FindFleetByID(g, id); }

bool InsideSystem(const FleetRecord& f) { return f.z >= 0.5; }

int YearsToTarget(const FleetRecord& f, bool atCurrentSpeed) {
  return TravelYears(f, f.target_x, f.target_y, f.target_z, atCurrentSpeed);
}

void UnitLimitForFleets(DoorSession& s) {
  SendLine(s);
  SendLine(s, "You already have " + std::to_string(kMaxUnitsPerEmpire) +
                  " fleets and starbases in play and cannot create any more");
  SendLine(s, "fleets. To reduce this total, you can merge two fleets or put a fleet or");
  SendLine(s, "starbase into stardock. Otherwise, you'll have to wait until you loose a fleet");
  SendLine(s, "or starbase in combat.");
}

void Halted(DoorSession& s, FleetRecord& f) {
  SendLine(s, "Fleet halted and will hold position until ordered otherwise.");
  // The release must come before the mission is cleared, because ReleaseGuardedStarbase does
  // nothing unless the fleet still has its guard mission.
  ReleaseGuardedStarbase(s.game, f);
  f.mission = 0;
}

// The player picks a count of each kind the fleet has, each up to the
// kind's count and all together up to `room`. False when a prompt was
// aborted.
template <class Question>
bool AskShipCounts(DoorSession& s, const FleetRecord& f, int room, Question question, ShipCounts& out) {
  // Starts from zero, so kinds that are skipped or never reached count as none chosen. True can
  // therefore come with an all-zero result, which the callers test for; after false the array may
  // be partly filled and must not be used.
  out.fill(0);
  for (size_t k = 0; k < kKinds; ++k) {
    const int have = f.*kShipKinds[k].count;
    if (have == 0) continue;
    // The limit shrinks as ships are chosen. With room for 10, a fleet of 8 battleships and 5
    // cruisers that gives all 8 battleships is then offered at most 2 cruisers.
    const int most = std::min(have, room - Sum(out));
    // Once the room is used up, no later kind could be offered either, so the questions stop.
    if (most <= 0) break;
    bool aborted = false;
    const int n = AskNumber(s, question(kShipKinds[k]), 0, most, 0, true, &aborted);
    // A closing session counts as an abort, so its returned number is never taken for a choice.
    if (aborted || s.call.doorClosing) return false;
    out[k] = n;
  }
  return true;
}

// No check against going below zero: each c[k] must be at most the fleet's count, which
// AskShipCounts ensures for the same fleet.
void Subtract(FleetRecord& f, const ShipCounts& c) {
  for (size_t k = 0; k < kKinds; ++k) f.*kShipKinds[k].count = static_cast<uint16_t>(f.*kShipKinds[k].count - c[k]);
}
void Add(FleetRecord& f, const ShipCounts& c) {
  for (size_t k = 0; k < kKinds; ++k) f.*kShipKinds[k].count = static_cast<uint16_t>(f.*kShipKinds[k].count + c[k]);
}

// `before` is the travel time the caller took ahead of SetFleetSpeed; the new time is worked out
// here, so this must run after it. Going from 3 years to 5 reports 2 extra years, and an equal or
// shorter trip prints nothing.
void ExtraYearsNote(DoorSession& s, const FleetRecord& host, int before) {
  const int after = YearsToTarget(host, true);
  if (after > before)
    SendLine(s, "Note: " + FleetName(host) + " will require an extra " + std::to_string(after - before) + " " +
                    Pluralize(after - before, "year") + " to complete its mission.");
}

}  // namespace

// Besides clearing the order, this makes the fleet's own place its target, so no old destination
// remains. It does not free a guarded starbase; that needs ReleaseGuardedStarbase first, while
// mission and target_id still stand.
void HoldPosition(FleetRecord& f) {
  f.mission = 0;
  f.target_id = 0;
  f.speed = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
}

// Sharing a sector is not enough: a fleet at depth 0 and one at depth 1 in sector (5,5) are not
// close.
bool FleetsClose(const FleetRecord& a, const FleetRecord& b) {
  return a.x == b.x && a.y == b.y && RoundedDepth(a.z) == RoundedDepth(b.z);
}

void ReleaseGuardedStarbase(LoadedGame& game, const FleetRecord& fleet) {
  if (fleet.mission != kMissionGuardStarbase) return;
  // Both IDs must match, so a base that has since been given another escort keeps it.
  for (StarbaseRecord& b : game.bases)
    if (b.base_id == fleet.target_id && b.escort_fleet_id == fleet.fleet_id) b.escort_fleet_id = 0;
}

// Keeps join orders from pointing at a fleet about to vanish. If fleet 2 merges into 5, fleet 8 on
// its way to join 2 now seeks 5. Fleet 5, had it been seeking 2, would end up chasing itself, so
// it holds position instead.
void RetargetJoiners(LoadedGame& game, int goneId, int hostId) {
  for (FleetRecord& f : game.fleets) {
    if (f.mission != kMissionJoin || f.target_id != goneId || f.fleet_id == goneId) continue;
    if (f.fleet_id == hostId)
      HoldPosition(f);
    else
      f.target_id = static_cast<uint16_t>(hostId);
  }
}

void DeleteFleet(DoorSession& s, int index) { RemoveLoadedFleet(s.game, index); }

// Takes indexes, not IDs, and quietly ignores a pair that is out of range or the same. Size and
// distance are not checked here; the caller must have settled them, as AskHostFleet does for
// MergeCommand.
void MergeFleets(DoorSession& s, int fleetIndex, int hostIndex) {
  LoadedGame& g = s.game;
  const int count = static_cast<int>(g.fleets.size());
  if (fleetIndex < 0 || hostIndex < 0 || fleetIndex >= count || hostIndex >= count || fleetIndex == hostIndex) return;
  const int fleetId = g.fleets[fleetIndex].fleet_id;
  // Done before the host's travel time is taken: a host that was seeking this fleet loses its
  // mission here and so gets no note about a longer trip.
  RetargetJoiners(g, fleetId, g.fleets[hostIndex].fleet_id);

  FleetRecord& host = g.fleets[hostIndex];
  FleetRecord& fleet = g.fleets[fleetIndex];
  const int before = host.mission != 0 ? YearsToTarget(host, false) : 0;
  const int oldSpeed = host.speed;
  for (const ShipKind& k : kShipKinds) {
    host.*k.count = static_cast<uint16_t>(host.*k.count + fleet.*k.count);
    // Zeroed as it is added, so no ship is counted in two fleets while both records exist.
    fleet.*k.count = 0;
  }
  SendLine(s, "Deleting " + FleetName(fleet) + "...");
  SetFleetSpeed(s, host);
  if (host.max_speed < oldSpeed) {
    SendLine(s, FleetTitle(host) + "'s speed is now " + std::to_string(host.max_speed) + ".");
    if (host.mission != 0) ExtraYearsNote(s, host, before);
  }
  // Removal comes last because `host` and `fleet` refer into the list it changes. The index is
  // found again from the saved ID.
  DeleteFleet(s, IndexOfId(g, fleetId));
}

// Returns the index of a host the fleet may combine with, or kNoUnit after telling the player why
// not. Both modes enforce the ship limit, but only a merge needs the two fleets to be in the same
// place now; a join may pick a distant host.
int AskHostFleet(DoorSession& s, int fleetIndex, HostMode mode) {
  LoadedGame& g = s.game;
  const char* word = mode == HostMode::kJoin ? "join" : "merge";
  if (mode == HostMode::kMerge) SendLine(s);
  if (fleetIndex < 0 || fleetIndex >= static_cast<int>(g.fleets.size())) return kNoUnit;
  const FleetRecord& f = g.fleets[fleetIndex];
  if (f.TotalShips() >= kMaxFleetShips) {
    SendLine(s, FleetTitle(f) + " already has " + std::to_string(kMaxFleetShips) + " ships (the maximum allowed).");
    return kNoUnit;
  }
  const int nearest = NearestFleet(g, fleetIndex);
  if (nearest == kNoUnit) {
    SendLine(s, "All of your other fleets are too big.");
    return kNoUnit;
  }
  const bool close = FleetsClose(g.fleets[nearest], f);
  // If even the nearest fleet is not close, no choice could succeed, so a merge is turned down
  // before asking for a host.
  if (mode == HostMode::kMerge && !close) {
    SendLine(s, "None of your other fleets are close enough to " + std::string(word) + " with " + FleetName(f) + ".");
    SendLine(s, "You can <O>rder this fleet to seek and Join with another fleet.");
    return kNoUnit;
  }
  if (mode == HostMode::kMerge) SendLine(s, "Merging two fleets:");
  const int host = AskFleetID(s, "Enter the ID number of the host fleet:", nearest);
  if (host == kNoUnit) return kNoUnit;
  const FleetRecord& h = g.fleets[host];
  const FleetRecord& m = g.fleets[fleetIndex];
  if (host == fleetIndex) {
    SendLine(s, "A fleet cannot be merged with itself - aborting...");
    return kNoUnit;
  }
  // The earlier check looked at one fleet alone; two fleets that are each below the maximum can
  // still exceed it together.
  const int total = h.TotalShips() + m.TotalShips();
  if (total > kMaxFleetShips) {
    SendLine(s, "These two fleets are too big to " + std::string(word) + ".  As a hardware limitation, no single");
    SendLine(s, "fleet can exceed " + std::to_string(kMaxFleetShips) +
                    " starships.  If these two fleets merged, the resulting");
    SendLine(s, "fleet would contain " + std::to_string(total) + " starships - aborting...");
    return kNoUnit;
  }
  if (mode == HostMode::kJoin || FleetsClose(h, m)) return host;
  // FleetsClose has already failed, so fleets in the same sector must differ in depth, which picks
  // the message.
  if (h.x == m.x && h.y == m.y) {
    SendLine(s, "You cannot merge two fleets if one of the fleets is inside");
    SendLine(s, "a solar system while the other is not.");
  } else {
    SendLine(s, "You cannot merge fleets that are in different sectors.");
  }
  return kNoUnit;
}

void MergeCommand(DoorSession& s) {
  SendLine(s);
  if (s.game.fleets.size() < 2) {
    SendLine(s, "You must have two or more fleets to use this function.");
    return;
  }
  const int fleet = AskFleetID(s, "Enter the ID number of the merging fleet:");
  if (fleet == kNoUnit) return;
  const int host = AskHostFleet(s, fleet, HostMode::kMerge);
  if (host != kNoUnit) MergeFleets(s, fleet, host);
}

void DetachShips(DoorSession& s) {
  LoadedGame& g = s.game;
  const int index = AskFleetID(s, "Detach ships from which fleet?");
  if (index == kNoUnit) return;
  // Splitting adds a unit, and fleets and starbases share one limit, so a full empire is stopped
  // before any orders are rescinded.
  if (g.UnitsInPlay() >= kMaxUnitsPerEmpire) {
    UnitLimitForFleets(s);
    return;
  }
  FleetRecord& f = g.fleets[index];
  const int total = f.TotalShips();
  if (total == 1) {
    SendLine(s, "You cannot divide a fleet that has only 1 ship in it - aborting...");
    return;
  }
  // Only an idle fleet can be divided. Once the player agrees to halt it, the halt stands even if
  // the detachment is abandoned later.
  if (f.mission != 0) {
    SendLine(s);
    SendLine(s, "This fleet is on a mission and you cannot divide a fleet that is currently on");
    SendLine(s, "a mission.  You can halt the fleet, detach one or more ships, (creating a new");
    SendLine(s, "fleet), and then assign <O>rders to each fleet.");
    SendLine(s);
    bool aborted = false;
    if (!AskYesNo(s, "Do you wish to rescind this fleet's orders?", kDefaultYes, &aborted) || aborted) return;
    Halted(s, f);
  }
  ShipCounts chosen;
  if (!AskShipCounts(s, f, kMaxFleetShips, [](const ShipKind& k) {
        return "Enter the number of " + std::string(k.detachName) + " to be detached ";
      }, chosen))
    return;
  const int detached = Sum(chosen);
  SendLine(s);
  if (detached == 0) {
    SendLine(s, "Nothing detached - aborting...");
    return;
  }
  // At least one ship must stay behind: a fleet of 5 can detach 1 to 4.
  if (detached == total) {
    SendLine(s, "What's the purpose for detaching an entire fleet??? - aborted!");
    return;
  }

  // The new fleet starts exactly where the old one is, fractions and depth included, with no
  // mission. Its ID is read back from the created record.
  FleetRecord detachedFleet;
  detachedFleet.owner = f.owner;
  detachedFleet.x = f.x;
  detachedFleet.y = f.y;
  detachedFleet.frac_x = f.frac_x;
  detachedFleet.frac_y = f.frac_y;
  detachedFleet.z = f.z;
  detachedFleet.mission = 0;
  detachedFleet.target_x = f.target_x;
  detachedFleet.target_y = f.target_y;
  detachedFleet.target_z = f.target_z;
  detachedFleet.target_id = 0;
  detachedFleet.roe = 0;
  Add(detachedFleet, chosen);
  const int oldId = f.fleet_id;
  // The ships leave the old fleet only once their new record exists.
  const int created = CreateFleetRecord(s, g, detachedFleet);
  // A negative index means no record was made; the old fleet still has its full counts, so leaving
  // here loses no ships.
  if (created < 0) return;
  const int newId = g.fleets[created].fleet_id;
  // Looked up again by ID because creating a record can change the fleet list, after which `f` and
  // `index` may no longer be good.
  FleetRecord& old = g.fleets[IndexOfId(g, oldId)];
  Subtract(old, chosen);
  SetFleetSpeed(s, old);
  // A fleet left without warships gets ROE 0, whatever it had before.
  if (!old.HasWarships()) old.roe = 0;

  FleetRecord& fresh = g.fleets[IndexOfId(g, newId)];
  SendLine(s, "Creating " + FleetName(fresh) + (fresh.HasWarships() ? ":" : "."));
  fresh.roe = static_cast<uint8_t>(SelectRulesOfEngagement(s, fresh, 0));
}

void TransferShips(DoorSession& s) {
  LoadedGame& g = s.game;
  SendLine(s);
  const int donorIndex = AskFleetID(s, "Enter the ID number of the donor fleet:");
  if (donorIndex == kNoUnit) return;
  // Only the donor has to be idle. The host may keep its mission, which is why its travel time is
  // compared further down.
  if (g.fleets[donorIndex].mission != 0) {
    SendLine(s, "This fleet is on a mission and you cannot transfer ships from a fleet that is");
    SendLine(s, "currently on a mission.  You can halt the fleet, transfer one or more ships,");
    SendLine(s, "and then assign new <O>rders to the fleet.");
    SendLine(s);
    bool aborted = false;
    if (!AskYesNo(s, "Do you wish to halt the fleet?", kDefaultYes, &aborted) || aborted) return;
    Halted(s, g.fleets[donorIndex]);
  }
  const int hostIndex = AskFleetID(s, "Enter the ID number of the host fleet:");
  if (hostIndex == kNoUnit) return;
  FleetRecord& donor = g.fleets[donorIndex];
  FleetRecord& host = g.fleets[hostIndex];
  if (hostIndex == donorIndex) {
    SendLine(s, "Ships cannot be transfered within a single fleet - aborting...");
    return;
  }
  // Depth is compared before the sector, so a pair that differs in both gets the star system
  // message.
  if (InsideSystem(donor) != InsideSystem(host)) {
    SendLine(s, "If either fleet is within a star system, then both both fleets must be within");
    SendLine(s, "that system - aborting...");
    return;
  }
  if (donor.x != host.x || donor.y != host.y) {
    SendLine(s, "Both fleets must be within the same sector - aborting...");
    return;
  }
  // The host takes no more ships than a fleet may hold.
  const int room = kMaxFleetShips - host.TotalShips();
  if (room <= 0) {
    SendLine(s, FleetTitle(host) + " already has " + std::to_string(kMaxFleetShips) + " ships (the maximum allowed).");
    return;
  }
  SendLine(s);
  ShipCounts moved;
  if (!AskShipCounts(s, donor, room, [](const ShipKind& k) {
        return "Enter the number of " + std::string(k.transferName) + " to transfer: ";
      }, moved))
    return;
  SendLine(s);
  if (Sum(moved) == 0) {
    SendLine(s, "Nothing transfered - aborting...");
    return;
  }
  // Needs no creation step as in DetachShips: both records exist and the counts were limited by
  // the donor's ships and the host's room, so the two updates keep the total unchanged.
  Subtract(donor, moved);
  Add(host, moved);
  const int before = host.mission != 0 ? YearsToTarget(host, true) : 0;
  // Old maximums are kept because SetFleetSpeed replaces them, and the messages below depend on
  // the difference.
  const int donorMax = donor.max_speed;
  const int hostMax = host.max_speed;
  SetFleetSpeed(s, host);
  // Giving away every ship is allowed here, unlike in DetachShips; the empty donor skips the speed
  // and ROE updates and is removed at the end.
  const bool emptied = donor.TotalShips() == 0;
  if (emptied) {
    SendLine(s, "Deleting " + FleetName(donor) + "...");
  } else {
    SetFleetSpeed(s, donor);
    // Losing ships can change the donor's maximum either way, so a rise is announced too; for the
    // host only a drop is.
    if (donor.max_speed != donorMax)
      SendLine(s, FleetTitle(donor) + "'s speed is now " + std::to_string(donor.max_speed) + ".");
    if (!donor.HasWarships()) donor.roe = 0;
  }
  if (host.max_speed < hostMax) {
    SendLine(s, FleetTitle(host) + "'s speed is now " + std::to_string(host.max_speed) + ".");
    if (host.mission != 0) ExtraYearsNote(s, host, before);
  }
  SendLine(s, "Transfer complete.");
  // Left until last, since `donor` and `host` refer into the list and are used up to this point.
  if (emptied) DeleteFleet(s, donorIndex);
}

}  // namespace va
