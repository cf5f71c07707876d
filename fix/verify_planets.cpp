// Verification 3: the planets, and what they tell about each empire.
#include <string>
#include <vector>

#include "fix/fix_run.h"
#include "gamedb/file_names.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"

namespace va {

// Repairs each planet and gathers the planet count and production of each empire, which
// VerifyEmpires uses later. It needs the header, map size and cleared tallies from VerifyHeader.
bool VerifyPlanets(FixRun& run) {
  run.out << "      > Verifying Planets.dat ---> Planets.new: ." << std::flush;
  std::vector<PlanetRecord> planets;
  if (!RecordFile<PlanetRecord>(run.dir, kPlanetFile).ReadAll(planets)) {
    Problem(run, "PROBLEM: Cannot read Planets.dat: " + run.dir.last_error());
    return false;
  }
  RunningCount count(run, 3);
  for (size_t i = 0; i < planets.size(); ++i) {
    PlanetRecord& p = planets[i];
    count.Show(static_cast<int>(i + 1));
    // Must come before the tally, as the owner is used there as an index. A planet off the map
    // ends the run instead of being dropped.
    if (!RepairPlanetRecord(p, run.header.empire_count, run.map_size)) {
      // Prints the count where it stopped, so that a log shows it before the problem.
      count.Finish();
      Problem(run, "PROBLEM: Planet " + std::to_string(i + 1) + " lies outside the map, at (" +
                       std::to_string(p.x) + "," + std::to_string(p.y) + ").");
      return false;
    }
    if (p.owner != 0) {
      run.tally[p.owner].planet_count += 1;
      run.tally[p.owner].production_sum += p.production;
    }
    // Unowned planets are entered too, with owner 0.
    run.planets.Add(p.x, p.y, p.owner);
  }
  count.Finish();
  if (!RecordFile<PlanetRecord>(run.dir, "planets.new").ReplaceAll(planets)) {
    Problem(run, "PROBLEM: Cannot write Planets.new: " + run.dir.last_error());
    return false;
  }
  run.out << "...Verified\n";
  return true;
}

}  // namespace va
