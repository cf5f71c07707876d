// Galaxy generation for a new game: the occupancy grid, the five worlds of
// every block, their numbering and potentials, and the home worlds. A pure
// function of the game size and the random numbers drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedb/planet_record.h"
#include "platform/rng.h"

namespace va {

// The game sizes a galaxy can have.
constexpr int kGameSizes[] = {4, 9, 16, 25};
bool ValidGameSize(int empire_count);

constexpr int kBlockSize = 9;        // sectors per block side
constexpr int kHomePotential = 100;  // home worlds start fully developed
// A galaxy whose potentials add up to this or more gets new potentials.
constexpr int kPotentialLimit = 10000;

// Occupancy grid cell: what kind of world a sector holds.
enum SectorKind : uint8_t { kEmptySector = 0, kHomeWorld = 1, kNearWorld = 2, kBlockWorld = 3, kFreeWorld = 4 };

struct Galaxy {
  int empire_count = 0;
  int blocks = 0;    // blocks per side
  int map_size = 0;  // sectors per side
  std::vector<uint8_t> grid;  // map_size x map_size, see Kind()
  // Planet n at planets[n - 1], numbered by row then column.
  std::vector<PlanetRecord> planets;
  // home_planet[e] = planet number of empire e's home world, [1..empire_count].
  std::vector<int> home_planet;

  SectorKind Kind(int x, int y) const { return static_cast<SectorKind>(grid[Cell(x, y)]); }
  size_t Cell(int x, int y) const { return static_cast<size_t>(y - 1) * map_size + (x - 1); }
};

// The whole generation: worlds placed, numbered, given potentials (redrawn
// while the total reaches kPotentialLimit) and home worlds handed to the
// empires. empire_count must be a valid game size.
Galaxy GenerateGalaxy(int empire_count, Rng& rng);

// The steps, in the order GenerateGalaxy runs them.
void PlaceWorlds(Galaxy& galaxy, Rng& rng);
void NumberPlanets(Galaxy& galaxy);
void DrawPotentials(Galaxy& galaxy, Rng& rng);
int TotalPotential(const Galaxy& galaxy);
void AssignHomeWorlds(Galaxy& galaxy, Rng& rng);

}  // namespace va
