/*
 * Finds default destinations by scanning the whole list and keeping the smallest travel distance.
 * A later entry must be strictly nearer to replace the best so far, which is how ties go to the
 * lower number. The planet searches share one template and differ only in the condition they pass
 * to it; starbases and fleets have loops of their own.
 */
#include "door/commands/nearest.h"

#include "gamedb/travel.h"

namespace va {

namespace {

// The lowest-numbered of the nearest planets that pass `candidate`.
template <class Candidate>
int NearestPlanetWhere(const LoadedGame& game, const FleetRecord& fleet, Candidate candidate) {
  // Planets are numbered from 1, which leaves 0 free to mean that none has passed yet.
  int best = 0;
  double bestDistance = 0;
  for (int n = 1; n <= game.planetCount(); ++n) {
    const PlanetRecord& p = game.planet(n);
    if (!candidate(p)) continue;
    // Planets are measured at depth 1.0, inside their system, so a fleet in the open space of the
    // same sector is not at distance 0.
    const double d = TravelDistance(fleet, p.x, p.y, 1.0);
    if (best == 0 || d < bestDistance) {
      best = n;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

int NearestOwnPlanet(const LoadedGame& game, const FleetRecord& fleet, bool nextClosest) {
  const bool inSystem = InSystem(fleet.z);
  return NearestPlanetWhere(game, fleet, [&](const PlanetRecord& p) {
    if (p.owner != fleet.owner) return false;
    return !(nextClosest && inSystem && p.x == fleet.x && p.y == fleet.y);
  });
}

int NearestForeignPlanet(const LoadedGame& game, const FleetRecord& fleet) {
  return NearestPlanetWhere(game, fleet, [&](const PlanetRecord& p) { return p.owner != fleet.owner; });
}

int NearestPlanet(const LoadedGame& game, const FleetRecord& fleet) {
  return NearestPlanetWhere(game, fleet, [](const PlanetRecord&) { return true; });
}

int NearestStarbase(const LoadedGame& game, const FleetRecord& fleet) {
  int best = -1;
  double bestDistance = 0;
  for (size_t i = 0; i < game.bases.size(); ++i) {
    const StarbaseRecord& b = game.bases[i];
    const double d = TravelDistance(fleet, b.x, b.y, b.z);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
    // No later base can beat a distance of 0, and ties keep the lower index anyway.
    if (bestDistance == 0) break;
  }
  return best;
}

int NearestFleet(const LoadedGame& game, int fleetIndex) {
  if (fleetIndex < 0 || fleetIndex >= static_cast<int>(game.fleets.size())) return -1;
  const FleetRecord& f = game.fleets[fleetIndex];
  int best = -1;
  double bestDistance = 10000.0;
  for (size_t i = 0; i < game.fleets.size(); ++i) {
    if (static_cast<int>(i) == fleetIndex) continue;
    const FleetRecord& other = game.fleets[i];
    // A merged fleet of exactly kMaxFleetShips still fits.
    if (other.TotalShips() + f.TotalShips() > kMaxFleetShips) continue;
    // Measured from the other fleet, which would come to this one.
    const double d = TravelDistance(other, f.x, f.y, f.z);
    // The first candidate must lie within the starting limit of 10000.0; later ones have to be
    // strictly nearer than the best.
    if (best < 0 ? d <= bestDistance : d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace va
