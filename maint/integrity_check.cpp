/*
 * Loads one set of data files into memory, or nothing of it. Empires are read first, because the
 * header's count is held against them and their first links start the chain walks; planets follow,
 * then fleets, starbases and IPBMs, whose walks append to one shared work list in that order. The
 * first fault stops the later steps and supplies the reason. Once everything has passed, the
 * knowledge marks are sized to the planets and the indexes are built.
 */
#include "maint/integrity_check.h"

#include "gamedb/chains.h"
#include "gamedb/file_names.h"

namespace va {

const DataFileSet kDataFiles = {kEmpireFile, kPlanetFile, kFleetFile, kStarbaseFile, kIpbmFile};
const DataFileSet kBackupFiles = {"Player.Sav", "Planets.Sav", "Fleets.Sav", "Bases.Sav", "IPBM.Sav"};

namespace {

// `kept`, when given, gets the bytes of the whole records read.
template <class Record>
bool ReadRecords(const GameDir& dir, const char* name, std::vector<Record>& out,
                 std::vector<uint8_t>* kept = nullptr) {
  std::vector<uint8_t> bytes;
  out.clear();
  if (!dir.ReadAll(name, bytes)) return false;
  // The division drops a partial record at the end: if a record took 100 bytes, a 250-byte file
  // would give 2 records, and the resize below would cut the kept bytes to 200.
  size_t n = bytes.size() / Record::kSize;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(Record::Decode(Bytes(bytes.data() + i * Record::kSize, Record::kSize)));
  if (kept) {
    bytes.resize(n * Record::kSize);
    *kept = std::move(bytes);
  }
  return true;
}

// Walks every empire's chain of one kind and adds a work entry per unit.
template <class Chain>
bool WalkChains(const GameDir& dir, const char* file, std::vector<typename Chain::Record>& records,
                GameState& game, WorkKind kind, std::string& why, std::vector<uint8_t>* kept) {
  bool any_chain = false;
  for (const EmpireRecord& e : game.empires) any_chain = any_chain || Chain::First(e) != 0;
  if (kept) kept->clear();
  if (!dir.Exists(file)) {
    records.clear();
    if (!any_chain) return true;
    why = std::string(file) + " is missing";
    return false;
  }
  if (!ReadRecords(dir, file, records, kept)) {
    why = std::string(file) + " cannot be read";
    return false;
  }
  VectorStore<typename Chain::Record> store(records);
  for (int e = 1; e <= game.EmpireCount(); ++e) {
    ChainWalk walk = WalkUnitChain<Chain>(store, game.Empire(e), e);
    if (!walk.ok()) {
      why = std::string(file) + ": chain of empire " + std::to_string(e) + " " +
            std::string(ChainStatusText(walk.status)) + " at record " + std::to_string(walk.bad_record);
      // Entries of the empires walked before this one are already in the work list; the caller
      // clears them.
      return false;
    }
    for (int k : walk.records) {
      // Links count from 1 and 0 means none, so record 1 is records[0].
      const auto& r = records[k - 1];
      WorkEntry w;
      w.owner = static_cast<uint8_t>(e);
      w.x = r.x;
      w.y = r.y;
      w.kind = kind;
      w.in_system = InSystem(r.z);
      w.record = k;
      w.number = Chain::Number(r);
      // The entry's own place in the work list, counted from 1 across all three kinds: after 8
      // fleets, the first starbase gets 9.
      w.seen_record = static_cast<int>(game.work.size()) + 1;
      game.work.push_back(w);
    }
  }
  return true;
}

// The header stays as it is, since the check compares the empire file with it after this call. The
// work index is rebuilt last, so that it follows the emptied list.
void ClearLoaded(GameState& game) {
  game.empires.clear();
  game.planets.clear();
  game.fleets.clear();
  game.bases.clear();
  game.ipbms.clear();
  game.work.clear();
  game.knowledge.clear();
  game.ReindexWork();
}

}  // namespace

bool RunIntegrityCheck(const GameDir& dir, const DataFileSet& files, GameState& game, std::string* why_out,
                       CheckedBytes* checked) {
  std::string why;
  ClearLoaded(game);
  // Takes the place of `checked` when the caller wants no bytes, so that clearing needs no null
  // test; `keep` stops the reads from filling it.
  CheckedBytes unused;
  CheckedBytes& kept = checked ? *checked : unused;
  kept = {};
  const bool keep = checked != nullptr;
  bool ok = true;
  if (!ReadRecords(dir, files.empires, game.empires) || game.empires.empty()) {
    why = std::string(files.empires) + " is missing or empty";
    ok = false;
  } else if (game.EmpireCount() > kMaxEmpires) {
    why = std::string(files.empires) + " holds more than 25 empires";
    ok = false;
  } else if (int claimed = game.header.empire_count;
             claimed < 1 || claimed > kMaxEmpires || game.header.MapSize() == 0 || claimed != game.EmpireCount()) {
    // The map, the tables and every returning player's admission follow the
    // header's count: it must be a game's square and the empire file's size.
    why = "the header claims " + std::to_string(claimed) + " empires but " + files.empires + " holds " +
          std::to_string(game.EmpireCount());
    ok = false;
  } else if (!ReadRecords(dir, files.planets, game.planets, keep ? &kept.planets : nullptr)) {
    why = std::string(files.planets) + " is missing or unreadable";
    ok = false;
  }
  // Once `ok` is false the && skips the remaining walks, so `why` keeps the first reason and no
  // chain is walked from a rejected empire table.
  ok = ok && WalkChains<FleetChain>(dir, files.fleets, game.fleets, game, WorkKind::kFleet, why,
                                    keep ? &kept.fleets : nullptr);
  ok = ok && WalkChains<StarbaseChain>(dir, files.bases, game.bases, game, WorkKind::kStarbase, why,
                                       keep ? &kept.bases : nullptr);
  ok = ok && WalkChains<IpbmChain>(dir, files.ipbms, game.ipbms, game, WorkKind::kIpbm, why,
                                   keep ? &kept.ipbms : nullptr);
  if (!ok) {
    ClearLoaded(game);
    kept = {};
    if (why_out) *why_out = why;
    return false;
  }
  game.knowledge.assign(game.planets.size(), {});
  game.IndexPlanets();
  game.ReindexWork();
  return true;
}

int CreateMissingUnitFiles(GameDir& dir) {
  int created = 0;
  for (const char* name : {kFleetFile, kStarbaseFile})
    if (!dir.Exists(name) && dir.ReplaceAll(name, {})) ++created;
  return created;
}

}  // namespace va
