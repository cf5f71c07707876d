/*
 * Builds a galaxy in stages that share one Galaxy and one random number stream. Worlds are first
 * marked on the grid, then the grid is scanned into planet records, and the grid's kinds decide
 * the potentials and which planets can become homes. The order matters: each stage reads what the
 * one before it left, and changing the order of the draws changes the galaxy that a seed gives.
 */
#include "util/galaxy.h"

namespace va {

bool ValidGameSize(int empire_count) {
  for (int n : kGameSizes)
    if (n == empire_count) return true;
  return false;
}

namespace {

int BlocksPerSide(int empire_count) {
  // Finds the smallest b whose square reaches the count: 16 gives 4. For the valid sizes b * b is
  // exactly the count, so there is one block per empire.
  int b = 1;
  while (b * b < empire_count) ++b;
  return b;
}

// Draws x, then y, as first + random(span) each, until the sector is free.
void PlaceWorld(Galaxy& g, Rng& rng, int first_x, int first_y, int span, SectorKind kind) {
  int x, y;
  // Ends only on an empty sector, so the square drawn from must still have one.
  do {
    x = first_x + static_cast<int>(rng.Below(static_cast<uint32_t>(span)));
    y = first_y + static_cast<int>(rng.Below(static_cast<uint32_t>(span)));
  } while (g.Kind(x, y) != kEmptySector);
  g.grid[g.Cell(x, y)] = kind;
}

// Potential of a freshly created world of the given kind.
uint8_t DrawPotential(SectorKind kind, Rng& rng) {
  switch (kind) {
    case kHomeWorld:
      return kHomePotential;
    case kNearWorld:
      return static_cast<uint8_t>(50 + rng.Below(41));
    case kBlockWorld:
      return static_cast<uint8_t>(30 + rng.Below(51));
    default:
      return static_cast<uint8_t>(10 + rng.Below(141));
  }
}

}  // namespace

void PlaceWorlds(Galaxy& g, Rng& rng) {
  g.grid.assign(static_cast<size_t>(g.map_size) * g.map_size, kEmptySector);
  for (int i = 1; i <= g.blocks; ++i) {
    for (int j = 1; j <= g.blocks; ++j) {
      // Coordinates start at 1, so bx is the column just before the block. For i = 2 it is 9, and
      // the home world's x falls in 12 to 16.
      int bx = kBlockSize * (i - 1), by = kBlockSize * (j - 1);
      // Home and near worlds stay inside the block's central 5 x 5.
      PlaceWorld(g, rng, bx + 3, by + 3, 5, kHomeWorld);
      PlaceWorld(g, rng, bx + 3, by + 3, 5, kNearWorld);
      PlaceWorld(g, rng, bx + 1, by + 1, kBlockSize, kBlockWorld);
      // Free worlds may land in any block, even one not yet visited; the retry in PlaceWorld keeps
      // later worlds off them.
      PlaceWorld(g, rng, 1, 1, g.map_size, kFreeWorld);
      PlaceWorld(g, rng, 1, 1, g.map_size, kFreeWorld);
    }
  }
}

void NumberPlanets(Galaxy& g) {
  g.planets.clear();
  for (int y = 1; y <= g.map_size; ++y) {
    for (int x = 1; x <= g.map_size; ++x) {
      if (g.Kind(x, y) == kEmptySector) continue;
      PlanetRecord p;
      p.x = static_cast<uint8_t>(x);
      p.y = static_cast<uint8_t>(y);
      g.planets.push_back(p);
    }
  }
}

void DrawPotentials(Galaxy& g, Rng& rng) {
  // Each record is rebuilt from scratch, so a redraw leaves nothing of the last one. This also
  // wipes owners, which is why homes are assigned afterwards.
  for (PlanetRecord& p : g.planets) {
    PlanetRecord fresh;  // no builds, stardock, armies or owner; "Unowned"
    fresh.x = p.x;
    fresh.y = p.y;
    SectorKind kind = g.Kind(p.x, p.y);
    fresh.potential = DrawPotential(kind, rng);
    if (kind == kHomeWorld) {
      fresh.production = kHomePotential;
      fresh.status = 2;
      fresh.armies = 6;
      fresh.ground_batteries = 2;
      fresh.name = "Not Named Yet";
    }
    p = fresh;
  }
}

int TotalPotential(const Galaxy& g) {
  int total = 0;
  for (const PlanetRecord& p : g.planets) total += p.potential;
  return total;
}

void AssignHomeWorlds(Galaxy& g, Rng& rng) {
  std::vector<int> homes;  // planet numbers of the home worlds, in planet order
  for (size_t n = 0; n < g.planets.size(); ++n)
    if (g.Kind(g.planets[n].x, g.planets[n].y) == kHomeWorld) homes.push_back(static_cast<int>(n + 1));
  g.home_planet.assign(static_cast<size_t>(g.empire_count) + 1, 0);
  for (int e = 1; e <= g.empire_count; ++e) {
    int planet;
    do {
      // Indexing by empire_count relies on one home world per block. Empire e finds e - 1 homes
      // taken, so a free one remains.
      planet = homes[rng.Below(static_cast<uint32_t>(g.empire_count))];
    } while (g.planets[planet - 1].owner != 0);
    g.planets[planet - 1].owner = static_cast<uint8_t>(e);
    g.home_planet[e] = planet;
  }
}

Galaxy GenerateGalaxy(int empire_count, Rng& rng) {
  Galaxy g;
  g.empire_count = empire_count;
  g.blocks = BlocksPerSide(empire_count);
  g.map_size = kBlockSize * g.blocks;
  PlaceWorlds(g, rng);
  NumberPlanets(g);
  // Positions stay as they are; only potentials are redrawn. A block adds at most 100 + 90 + 80 +
  // 2 * 150 = 570, so 16 blocks reach 9120 at most and only 25 empires can need a second draw.
  do {
    DrawPotentials(g, rng);
  } while (TotalPotential(g) >= kPotentialLimit);
  AssignHomeWorlds(g, rng);
  return g;
}

}  // namespace va
