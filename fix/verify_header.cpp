// Verifications 1 and 2: the game header and the setup record.
#include <string>

#include "fix/fix_run.h"
#include "gamedb/file_names.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"

namespace va {

namespace {

// Words the mismatch for the sysop. A game has five planets for each empire, so with 4 empires a
// Planets.dat of 18 records is reported as holding 18, not 20. The empty string belongs to kOk,
// for which VerifyHeader does not ask.
std::string CountsProblem(HeaderCounts counts, const GameHeader& h, int empire_records, int planet_records) {
  int n = h.empire_count;
  switch (counts) {
    case HeaderCounts::kBadEmpireCount:
      return "PROBLEM: Ascendra.dat claims " + std::to_string(n) + " empires; a game has 4, 9, 16 or 25.";
    case HeaderCounts::kEmpireRecords:
      return "PROBLEM: Ascendra.dat claims " + std::to_string(n) + " empires but Player.dat holds " +
             std::to_string(empire_records) + " records.";
    case HeaderCounts::kPlanetRecords:
      return "PROBLEM: Ascendra.dat claims " + std::to_string(n) + " empires but Planets.dat holds " +
             std::to_string(planet_records) + " records, not " + std::to_string(5 * n) + ".";
    case HeaderCounts::kOk:
      break;
  }
  return "";
}

}  // namespace

// Repairs a copy of the header, writes it to ascendra.new and sets up the state the later steps
// work with. Ascendra.dat itself stays as it is until the final replacement.
bool VerifyHeader(FixRun& run) {
  run.out << "      > Verifying Ascendra.dat --> Ascendra.new: " << std::flush;
  RecordFile<GameHeader> file(run.dir, kHeaderFile);
  GameHeader h;
  if (file.Count() < 1 || !file.Read(1, h)) {
    Problem(run, "PROBLEM: Ascendra.dat holds no game header.");
    return false;
  }
  RepairHeaderYear(h);
  int empire_records = RecordFile<EmpireRecord>(run.dir, kEmpireFile).Count();
  int planet_records = RecordFile<PlanetRecord>(run.dir, kPlanetFile).Count();
  // Checked before anything is written, because the later steps use the empire count to size and
  // index the tallies.
  HeaderCounts counts = CheckHeaderCounts(h, empire_records, planet_records);
  if (counts != HeaderCounts::kOk) {
    Problem(run, CountsProblem(counts, h, empire_records, planet_records));
    return false;
  }
  ScheduleMaintenanceDaily(h);
  auto bytes = h.Encode();
  if (!run.dir.ReplaceAll("ascendra.new", bytes)) {
    Problem(run, "PROBLEM: Cannot write Ascendra.new: " + run.dir.last_error());
    return false;
  }
  run.header = h;
  run.map_size = h.MapSize();
  // Empires are numbered from 1, so a game of 4 gets five entries and entry 0 stands for no
  // empire. This also clears the sums that VerifyPlanets adds to.
  run.tally.assign(h.empire_count + 1, EmpireTally{});
  // Starts without planets; VerifyPlanets adds them, and the fleet and starbase repairs read the
  // result.
  run.planets = PlanetSectors(run.map_size);
  run.out << "...Verified\n";
  return true;
}

// Only the first record is repaired and written, so any further ones in Setup.dat do not reach
// Setup.new.
bool VerifySetup(FixRun& run) {
  run.out << "      > Verifying Setup.dat -----> Setup.new: ..." << std::flush;
  RecordFile<SetupRecord> file(run.dir, kSetupFile);
  SetupRecord s;
  if (file.Count() < 1 || !file.Read(1, s)) {
    Problem(run, "PROBLEM: Setup.dat holds no setup record.");
    return false;
  }
  RepairSetupRecord(s);
  auto bytes = s.Encode();
  if (!run.dir.ReplaceAll("setup.new", bytes)) {
    Problem(run, "PROBLEM: Cannot write Setup.new: " + run.dir.last_error());
    return false;
  }
  run.out << "...Verified\n";
  return true;
}

}  // namespace va
