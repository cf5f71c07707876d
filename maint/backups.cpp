/*
 * Builds the backup copies in memory, writes them as one set, and puts restored records back into
 * the data files. DataFileBackups gathers the bytes and texts, and WriteBackupSet takes that list
 * through staging, syncing and renaming. RestoreDataFiles takes the same steps in the other
 * direction, with the records already in memory as its source. The last two functions read the
 * header backup to find the year and empire count that belong to restored files.
 */
#include "maint/backups.h"

#include "gamedb/file_names.h"
#include "maint/integrity_check.h"

namespace va {
namespace {

struct DataFileNames {
  const char* word;  // "player" in "Backing up player database..."
  const char* dat;
  const char* sav;
};

// The order of the copies.
const DataFileNames kCopyOrder[] = {
    {"player", kEmpireFile, "Player.Sav"}, {"planet", kPlanetFile, "Planets.Sav"},
    {"starbase", kStarbaseFile, "Bases.Sav"}, {"IPBM", kIpbmFile, "IPBM.Sav"},
    {"fleet", kFleetFile, "Fleets.Sav"},
};

// Names are compared as text, not as pointers. Whatever matches no branch is encoded as fleets, so
// a new entry in kCopyOrder needs a branch of its own here.
std::vector<uint8_t> DataBytes(const GameState& game, const char* dat) {
  std::string name = dat;
  if (name == kEmpireFile) return EncodeRecords(game.empires);
  if (name == kPlanetFile) return EncodeRecords(game.planets);
  if (name == kStarbaseFile) return EncodeRecords(game.bases);
  if (name == kIpbmFile) return EncodeRecords(game.ipbms);
  return EncodeRecords(game.fleets);
}

// Has no leading dot, unlike TemporaryName.
std::string StagingName(const std::string& sav) { return LowerName(sav) + ".tmp"; }

}  // namespace

std::vector<BackupCopy> DataFileBackups(const GameState& game, CheckedBytes& checked) {
  // The check's bytes when they are the records in memory, whole.
  auto as_checked = [&](std::vector<uint8_t>& bytes, size_t records, size_t size, const char* dat) {
    // A size other than records times record size means the bytes read are not exactly the records
    // held, so they are encoded afresh. A match hands the buffer over without copying it.
    if (bytes.size() == records * size) return std::move(bytes);
    return DataBytes(game, dat);
  };
  std::vector<BackupCopy> copies;
  for (const DataFileNames& f : kCopyOrder) {
    std::string name = f.dat;
    std::vector<uint8_t> bytes =
        name == kPlanetFile     ? as_checked(checked.planets, game.planets.size(), PlanetRecord::kSize, f.dat)
        : name == kFleetFile    ? as_checked(checked.fleets, game.fleets.size(), FleetRecord::kSize, f.dat)
        : name == kStarbaseFile ? as_checked(checked.bases, game.bases.size(), StarbaseRecord::kSize, f.dat)
        : name == kIpbmFile     ? as_checked(checked.ipbms, game.ipbms.size(), IpbmRecord::kSize, f.dat)
                                : DataBytes(game, f.dat);
    copies.push_back({f.sav, std::string("Backing up ") + f.word + " database...",
                      std::string("Error in creating backup - unable to backup ") + f.word + " database",
                      std::move(bytes)});
  }
  // The buffers may have been moved out above, so the rest is cleared and nobody can take them for
  // the files' contents.
  checked = {};
  auto header = game.header.Encode();
  copies.push_back({kHeaderBackupFile, "", "Error in creating backup - unable to backup game year",
                    std::vector<uint8_t>(header.begin(), header.end())});
  return copies;
}

// Stages every copy, syncs them together, and only then renames, so a failure while staging or
// syncing leaves the old backups in place.
bool WriteBackupSet(MaintContext& ctx, MaintOutput& out, const std::vector<BackupCopy>& copies) {
  ReplacementSet set(ctx.dir);
  bool ok = true;
  // Copies are staged in list order and the loop stops at the first failure, so an index in the
  // set is also the index in copies. The later loops rely on that to find the error text.
  size_t staged = 0;
  for (const BackupCopy& c : copies) {
    if (!c.announce.empty()) out.Show(c.announce);
    // A backup that already holds these bytes (a run that changed nothing
    // since) is kept.
    int i = set.StageUnlessSame(c.sav_name, c.bytes, StagingName(c.sav_name));
    if (i < 0) {
      out.ShowAndLog(c.error);
      ok = false;
      break;
    }
    // A kept backup wrote nothing, so it does not count as a changed file.
    if (!set.kept(i)) ctx.FileChanged();
    ++staged;
  }
  // Every copy reaches the disk before any replaces an old one.
  if (ok && !set.Sync()) {
    for (size_t i = 0; i < staged; ++i)
      if (!set.ready(static_cast<int>(i))) {
        // Only the first copy that is not ready is reported.
        out.ShowAndLog(copies[i].error);
        break;
      }
    ok = false;
  }
  if (!ok) {
    // Removes the staging files, including those of copies that had succeeded.
    for (int i = 0; i < set.size(); ++i)
      if (set.Drop(i)) ctx.FileChanged();
    return false;
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    if (!set.Commit(static_cast<int>(i))) {
      out.ShowAndLog(copies[i].error);
      return false;
    }
    if (!set.kept(static_cast<int>(i))) ctx.FileChanged();
  }
  // The new set is on disk before Move.Tok can say it is to be restored.
  ctx.dir.SyncDirectory();
  return true;
}

// Returns no result: a file that cannot be staged is passed over and the others are still
// restored.
void RestoreDataFiles(MaintContext& ctx, MaintOutput& out, const GameState& game) {
  ReplacementSet set(ctx.dir);
  for (const DataFileNames& f : kCopyOrder) {
    out.Show(std::string("Restoring ") + f.word + " database...");
    // Every file but ipbm.dat is written again at the end of the run; a
    // failure here shows there.
    if (set.Stage(f.dat, DataBytes(game, f.dat), TemporaryName(f.dat)) >= 0) ctx.FileChanged();
  }
  set.Sync();
  for (int i = 0; i < set.size(); ++i)
    if (set.Commit(i)) ctx.FileChanged();
  ctx.dir.SyncDirectory();
}

uint16_t RestoredYear(const GameDir& dir, uint16_t current_year) {
  std::vector<uint8_t> bytes;
  // A file shorter than a header is treated like a missing one; of a longer file only the first
  // kSize bytes are decoded.
  if (dir.ReadAll(kHeaderBackupFile, bytes) && bytes.size() >= GameHeader::kSize) {
    GameHeader saved = GameHeader::Decode(Bytes(bytes.data(), GameHeader::kSize));
    if (saved.year >= 3000) return saved.year;
  }
  // Without a usable backup year, 3005 becomes 3004, while 3000 stays as it is.
  return current_year > 3000 ? static_cast<uint16_t>(current_year - 1) : current_year;
}

// Does not look at the saved year, so the count is used even from a header whose year RestoredYear
// turns down.
uint8_t RestoredEmpireCount(const GameDir& dir, uint8_t current_count) {
  std::vector<uint8_t> bytes;
  if (dir.ReadAll(kHeaderBackupFile, bytes) && bytes.size() >= GameHeader::kSize)
    return GameHeader::Decode(Bytes(bytes.data(), GameHeader::kSize)).empire_count;
  return current_count;
}

}  // namespace va
