// The backup copies (.Sav) of the data files, the text bases and the game
// year, and the restore of the data files from them.
//
// A backup set is written in steps: every copy goes to a staging file first;
// only when all were written are they synced (in one pass) and renamed over
// the old copies, and the directory synced. A copy that fails therefore
// never replaces a good backup with a short one, the old set stays whole,
// and the new one is on disk before the run goes on. A backup that already
// holds its copy's bytes is kept as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maint/integrity_check.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "rules/game_state.h"

namespace va {

inline constexpr const char* kHeaderBackupFile = "Ascendra.Sav";

struct BackupCopy {
  std::string sav_name;   // "Player.Sav"
  std::string announce;   // "Backing up player database..." ("" prints nothing)
  std::string error;      // printed and logged when the copy fails
  std::vector<uint8_t> bytes;
};

// The copies of the five data files (from the records in memory, which the
// integrity check read from them) and of the header's year. The planet and
// unit files are copied from the check's bytes (taken from `checked`); the
// empires are encoded, since the text bases' upkeep may have moved links.
std::vector<BackupCopy> DataFileBackups(const GameState& game, CheckedBytes& checked);

// Writes the set. False when a copy failed: its error line was printed and
// logged, and no staged copy replaced an old one.
bool WriteBackupSet(MaintContext& ctx, MaintOutput& out, const std::vector<BackupCopy>& copies);

// After a restore: the five data files get the records of their backups
// (already in memory), with "Restoring player database..." and the others.
void RestoreDataFiles(MaintContext& ctx, MaintOutput& out, const GameState& game);

// The year of the restored files: the year backed up with them, or, when no
// year backup can be read, the current year less one (not below 3000).
uint16_t RestoredYear(const GameDir& dir, uint16_t current_year);
// The empire count of the header backup (Ascendra.Sav), or current_count
// when there is none.
uint8_t RestoredEmpireCount(const GameDir& dir, uint8_t current_count);

// The temporary file a run writes `file`'s new bytes to before renaming it
// into place: always the same name, so that what a killed run left is
// replaced by the next run's.
inline std::string TemporaryName(std::string_view file) { return "." + LowerName(file) + ".tmp"; }

template <class Record>
std::vector<uint8_t> EncodeRecords(const std::vector<Record>& records) {
  std::vector<uint8_t> bytes;
  bytes.reserve(records.size() * Record::kSize);
  for (const Record& r : records) {
    auto b = r.Encode();
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

}  // namespace va
