// The end of a run: packing of the fleet, starbase and IPBM files, the
// recount of planets and production, and the write-back of every data file.
// Each file is replaced whole through a temporary file and a rename; the
// files are all written first, synced in one pass with the reports filed in
// results.dat, and then renamed into place, in the order player.dat's links
// need (the units before the empires that point at them).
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

// Stages the file's new bytes in the save's set; false when they cannot be
// written.
bool WriteRecords(MaintRun& run, ReplacementSet& set, std::vector<const char*>& shown, const char* file,
                  const char* name, const std::vector<uint8_t>& bytes) {
  // A file that the run leaves as it found it is not written again.
  int i = set.StageUnlessSame(file, bytes, TemporaryName(file));
  if (i < 0) return false;
  if (!set.kept(i)) run.ctx.FileChanged();
  shown.push_back(name);
  return true;
}

// Packs one table and writes it. With too little room to pack, or when the
// packed file cannot be written, the table is written as it stands (its
// chains are valid either way).
template <class Chain>
bool SaveUnitFile(MaintRun& run, ReplacementSet& set, std::vector<const char*>& shown,
                  std::vector<typename Chain::Record>& records, const UnitFileTexts& t) {
  GameDir& dir = run.ctx.dir;
  int64_t size = dir.Size(t.file);
  if (size < 0) size = 0;
  if (dir.FreeBytes() <= static_cast<uint64_t>(size)) {
    run.out.ShowAndLog(std::string("Insufficient disk space to pack file ") + t.shown);
  } else {
    run.out.Show(std::string("Packing ") + t.word + " database...");
    std::vector<EmpireRecord> empires = run.game.empires;
    std::vector<typename Chain::Record> packed = PackUnits<Chain>(records, empires);
    if (WriteRecords(run, set, shown, t.file, t.shown, EncodeRecords(packed))) {
      records = std::move(packed);
      run.game.empires = std::move(empires);
      run.out.Show(std::string("Closing ") + t.word + " database...");
      return true;
    }
    run.out.ShowAndLog(std::string("Unable to create file \"") + t.temp + "\"");
  }
  if (WriteRecords(run, set, shown, t.file, t.shown, EncodeRecords(records))) return true;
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
bool WriteHeader(MaintRun& run, ReplacementSet& set, std::vector<const char*>& shown) {
  GameHeader header = run.game.header;
  std::vector<uint8_t> bytes;
  if (run.ctx.dir.ReadAll(kHeaderFile, bytes) && bytes.size() >= GameHeader::kSize) {
    header = GameHeader::Decode(Bytes(bytes.data(), GameHeader::kSize));
    header.year = run.game.header.year;
    header.empire_count = run.game.header.empire_count;
  }
  auto encoded = header.Encode();
  return WriteRecords(run, set, shown, kHeaderFile, "Ascendra.Dat",
                      std::vector<uint8_t>(encoded.begin(), encoded.end()));
}

}  // namespace

bool SaveGame(MaintRun& run) {
  GameState& g = run.game;
  ReplacementSet set(run.ctx.dir);
  // player.dat links the reports filed this run: they are made durable with
  // the set, before it is in place (their write-back starts now, while the
  // files are made).
  set.AlsoSync(kReportFile);
  std::vector<const char*> shown;  // of each staged file, for its error line
  bool ok = SaveUnitFile<FleetChain>(run, set, shown, g.fleets, kFleetTexts);
  ok = SaveUnitFile<StarbaseChain>(run, set, shown, g.bases, kBaseTexts) && ok;
  // ipbm.dat is left alone when no IPBM was in play.
  if (run.had_ipbms) ok = SaveUnitFile<IpbmChain>(run, set, shown, g.ipbms, kIpbmTexts) && ok;

  RecountPlanets(g);

  bool empires_staged = WriteRecords(run, set, shown, kEmpireFile, "Player.Dat", EncodeRecords(g.empires));
  if (!empires_staged) {
    run.out.ShowAndLog("Unable to open & save file \"Player.Dat\"");
    ok = false;
  } else {
    if (!WriteRecords(run, set, shown, kPlanetFile, "Planets.Dat", EncodeRecords(g.planets))) {
      run.out.ShowAndLog("Unable to open & save file \"Planets.Dat\"");
      ok = false;
    }
    if (!WriteHeader(run, set, shown)) {
      run.out.ShowAndLog("Unable to open & save file \"Ascendra.Dat\"");
      ok = false;
    }
  }
  if (!set.Sync()) ok = false;
  for (int i = 0; i < set.size(); ++i) {
    if (set.Commit(i)) {
      if (!set.kept(i)) run.ctx.FileChanged();
      continue;
    }
    run.out.ShowAndLog(std::string("Unable to open & save file \"") + shown[static_cast<size_t>(i)] + "\"");
    ok = false;
  }
  // The files are in place on disk before Move.Tok is released. (A file
  // system that cannot sync a directory is taken at its word, as ReplaceAll
  // does.)
  run.ctx.dir.SyncDirectory();
  return ok;
}

}  // namespace va
