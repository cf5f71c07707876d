/*
 * Takes a fleet or starbase out of play by killing its work entry and then unlinking its record
 * from the owner's chain. A second call for the same entry does nothing, as it is no longer alive.
 * Owner and record number are still read from the entry after the kill.
 */
#include "rules/unit_removal.h"

#include "gamedb/chains.h"

namespace va {

void RemoveFleet(GameState& game, int entry_index) {
  WorkEntry& w = game.work[entry_index];
  if (!w.alive || w.kind != WorkKind::kFleet) return;
  game.KillWorkEntry(entry_index);
  FleetRecord& f = game.FleetOf(w);
  if (f.mission == 4) {
    // Only a base in the fleet's own place can name it as its escort.
    for (int index : game.places.At(f.x, f.y, InSystem(f.z))) {
      const WorkEntry& b = game.work[index];
      // Fleet numbers repeat between empires, so without the owner test a foreign base in this
      // place could lose its own escort.
      if (b.kind != WorkKind::kStarbase || b.owner != w.owner) continue;
      StarbaseRecord& base = game.BaseOf(b);
      if (base.x == f.x && base.y == f.y && InSystem(base.z) == InSystem(f.z) && base.escort_fleet_id == f.fleet_id)
        base.escort_fleet_id = 0;
    }
  }
  VectorStore<FleetRecord> store(game.fleets);
  UnlinkUnit<FleetChain>(store, game.Empire(w.owner), w.record);
}

void RemoveStarbase(GameState& game, int entry_index) {
  WorkEntry& w = game.work[entry_index];
  if (!w.alive || w.kind != WorkKind::kStarbase) return;
  game.KillWorkEntry(entry_index);
  VectorStore<StarbaseRecord> store(game.bases);
  UnlinkUnit<StarbaseChain>(store, game.Empire(w.owner), w.record);
}

}  // namespace va
