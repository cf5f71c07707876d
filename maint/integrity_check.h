// The integrity check of the data files: every empire and planet record is
// read into memory, every fleet, starbase and IPBM chain is walked from its
// empire's first link along `next` (each record must be readable and owned
// by that empire; the walk is bounded by the record count, so a circle fails),
// and each unit walked becomes a work-list entry. The chain ends (`last_*`),
// `prev` and `self` are not looked at: the door may leave them stale, and a
// stricter check would throw the players' orders away with a restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_dir.h"
#include "rules/game_state.h"

namespace va {

// The five data files of one set: the .dat files or their .Sav backups.
struct DataFileSet {
  const char* empires;
  const char* planets;
  const char* fleets;
  const char* bases;
  const char* ipbms;
};
extern const DataFileSet kDataFiles;
extern const DataFileSet kBackupFiles;

// Most empires a game holds (the per-empire tables have 25 slots).
constexpr int kMaxEmpires = 25;

// Loads the set into `game` (empires, planets, fleets, bases, IPBMs, the work
// list, the planet index and cleared knowledge marks); the header must be
// set already, and its empire count must be a square of 1 to 25 that is the
// number of empire records. A missing fleet, starbase or IPBM file counts as empty when no
// empire names a first record in it. On failure every loaded record and the
// work list are cleared, `why` says what failed, and false is returned.
//
// `checked`, when given, gets the bytes of the planet and unit records as
// read (whole records), which are what encoding them again would give: the
// backups copy them instead.
struct CheckedBytes {
  std::vector<uint8_t> planets, fleets, bases, ipbms;
};
bool RunIntegrityCheck(const GameDir& dir, const DataFileSet& files, GameState& game, std::string* why = nullptr,
                       CheckedBytes* checked = nullptr);

// After a check of the .dat set: empty fleets.dat and bases.dat are created
// when absent. Returns the number of files created.
int CreateMissingUnitFiles(GameDir& dir);

}  // namespace va
