// The end of a run: packing of the fleet, starbase and IPBM files, the
// recount of planets and production, and the write-back of every data file.
// Each file is replaced whole through a temporary file and a rename.
#include <cmath>

#include "gamedb/file_names.h"
#include "maint/backups.h"
#include "maint/packing.h"
#include "maint/run_state.h"

namespace va {
namespace {

struct UnitFileTexts {
  const char* file;
  const char* shown;    // "Fleets.Dat"
  const char* temp;     // "Fleet.TMP"
  const char* word;     // "fleet"
};

const UnitFileTexts kFleetTexts = {kFleetFile, "Fleets.Dat", "Fleet.TMP", "fleet"};
const UnitFileTexts kBaseTexts = {kStarbaseFile, "Bases.Dat", "Base.TMP", "starbase"};
const UnitFileTexts kIpbmTexts = {kIpbmFile, "IPBM.Dat", "IPBM.TMP", "IPBM"};

bool WriteRecords(MaintRun& run, const char* file, const std::vector<uint8_t>& bytes) {
  if (!run.ctx.dir.ReplaceAll(file, bytes)) return false;
  run.ctx.FileChanged();
  return true;
}

// Packs one table and writes it. With too little room to pack, or when the
// packed file cannot be written, the table is written as it stands (its
// chains are valid either way).
template <class Chain>
bool SaveUnitFile(MaintRun& run, std::vector<typename Chain::Record>& records, const UnitFileTexts& t) {
  GameDir& dir = run.ctx.dir;
  int64_t size = dir.Size(t.file);
  if (size < 0) size = 0;
  if (dir.FreeBytes() <= static_cast<uint64_t>(size)) {
    run.out.ShowAndLog(std::string("Insufficient disk space to pack file ") + t.shown);
  } else {
    run.out.Show(std::string("Packing ") + t.word + " database...");
    std::vector<EmpireRecord> empires = run.game.empires;
    std::vector<typename Chain::Record> packed = PackUnits<Chain>(records, empires);
    if (WriteRecords(run, t.file, EncodeRecords(packed))) {
      records = std::move(packed);
      run.game.empires = std::move(empires);
      run.out.Show(std::string("Closing ") + t.word + " database...");
      return true;
    }
    run.out.ShowAndLog(std::string("Unable to create file \"") + t.temp + "\"");
  }
  if (WriteRecords(run, t.file, EncodeRecords(records))) return true;
  run.out.ShowAndLog(std::string("Unable to open & save file \"") + t.shown + "\"");
  return false;
}

void RecountPlanets(GameState& game) {
  std::vector<int> count(game.empires.size() + 1, 0);
  std::vector<double> production(game.empires.size() + 1, 0.0);
  for (const PlanetRecord& p : game.planets) {
    if (p.owner < 1 || p.owner > game.EmpireCount()) continue;
    ++count[p.owner];
    production[p.owner] += p.production;
  }
  for (int e = 1; e <= game.EmpireCount(); ++e) {
    game.Empire(e).planet_count = static_cast<uint8_t>(count[e]);
    double total = std::trunc(production[e]);
    game.Empire(e).total_production = static_cast<uint16_t>(total < 0 ? 0 : total > 65535 ? 65535 : total);
  }
}

// ascendra.dat gets the new year and the empire count the run checked; its
// schedule is kept as the file holds it, since the sysop may have changed it
// during the run.
bool WriteHeader(MaintRun& run) {
  GameHeader header = run.game.header;
  std::vector<uint8_t> bytes;
  if (run.ctx.dir.ReadAll(kHeaderFile, bytes) && bytes.size() >= GameHeader::kSize) {
    header = GameHeader::Decode(Bytes(bytes.data(), GameHeader::kSize));
    header.year = run.game.header.year;
    header.empire_count = run.game.header.empire_count;
  }
  auto encoded = header.Encode();
  return WriteRecords(run, kHeaderFile, std::vector<uint8_t>(encoded.begin(), encoded.end()));
}

}  // namespace

bool SaveGame(MaintRun& run) {
  GameState& g = run.game;
  bool ok = SaveUnitFile<FleetChain>(run, g.fleets, kFleetTexts);
  ok = SaveUnitFile<StarbaseChain>(run, g.bases, kBaseTexts) && ok;
  // ipbm.dat is left alone when no IPBM was in play.
  if (run.had_ipbms) ok = SaveUnitFile<IpbmChain>(run, g.ipbms, kIpbmTexts) && ok;

  RecountPlanets(g);

  if (!WriteRecords(run, kEmpireFile, EncodeRecords(g.empires))) {
    run.out.ShowAndLog("Unable to open & save file \"Player.Dat\"");
    return false;
  }
  if (!WriteRecords(run, kPlanetFile, EncodeRecords(g.planets))) {
    run.out.ShowAndLog("Unable to open & save file \"Planets.Dat\"");
    ok = false;
  }
  if (!WriteHeader(run)) {
    run.out.ShowAndLog("Unable to open & save file \"Ascendra.Dat\"");
    ok = false;
  }
  return ok;
}

}  // namespace va
