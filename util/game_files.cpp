/*
 * Handles the files of a game directory around the creation of a new game: finding and removing
 * the old ones, making sure that a setup record exists, and writing the new set. Functions that
 * change files return false on failure and put a message with the directory's last error in the
 * caller's string. Record files go through WriteRecords, which replaces the whole contents.
 */
#include "util/game_files.h"

#include <algorithm>

#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"
#include "util/galaxy_map.h"

namespace va {
namespace {

// The setup file and the map are not listed, so ExistingGameFiles does not report them.
constexpr const char* kGameDataFiles[] = {kHeaderFile,   kEmpireFile,  kPlanetFile,  kFleetFile,
                                          kStarbaseFile, kIpbmFile,    kMessageFile, kReportFile};

bool HasExtension(const std::string& name, std::string_view ext) {
  std::string lower = LowerName(name);
  // ext must be in lower case, since only the name is converted. The name must be longer than ext,
  // so a file called just ".tok" does not match.
  return lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

template <class Record>
bool WriteRecords(GameDir& dir, const char* name, const std::vector<Record>& records, std::string& error) {
  RecordFile<Record> file(dir, name);
  if (file.ReplaceAll(records)) return true;
  error = std::string("cannot write ") + name + ": " + dir.last_error();
  return false;
}

}  // namespace

std::vector<std::string> ExistingGameFiles(const GameDir& dir) {
  std::vector<std::string> found;
  for (const char* name : kGameDataFiles) {
    // The name found in the directory is returned rather than the constant, as its spelling may
    // differ.
    std::string real = dir.FindName(name);
    if (!real.empty()) found.push_back(real);
  }
  return found;
}

std::vector<std::string> TokenFiles(const GameDir& dir) {
  std::vector<std::string> tokens;
  for (const std::string& entry : dir.List())
    if (HasExtension(entry, ".tok")) tokens.push_back(entry);
  return Sorted(tokens);
}

std::vector<std::string> OldGameLeftovers(const GameDir& dir) {
  std::vector<std::string> leftovers;
  std::string work = LowerName(kWorkFile);
  for (const std::string& entry : dir.List()) {
    // Token files are included here too, so this list overlaps the one from TokenFiles.
    if (HasExtension(entry, ".sav") || HasExtension(entry, ".new") || HasExtension(entry, ".tmp") ||
        HasExtension(entry, ".tok") || LowerName(entry) == work)
      leftovers.push_back(entry);
  }
  return Sorted(leftovers);
}

bool RemoveFiles(GameDir& dir, const std::vector<std::string>& names, std::string& error) {
  for (const std::string& name : names) {
    // Stops at the first failure; files earlier in the list are already gone by then.
    if (!dir.Remove(name)) {
      error = "cannot remove " + name + ": " + dir.last_error();
      return false;
    }
  }
  return true;
}

bool EnsureSetup(GameDir& dir, bool& created, bool& adopted, std::string& error) {
  // Both flags stay false when a usable record was already there, and also when a write fails.
  created = adopted = false;
  RecordFile<SetupRecord> setup(dir, kSetupFile);
  SetupRecord record;
  // An empty file or a failed read falls through to the defaults below, which replace the
  // contents.
  if (setup.Count() >= 1 && setup.Read(1, record)) {
    if (!HasForeignSignature(record)) return true;
    AdoptForeignSetup(record);
    if (!WriteRecords(dir, kSetupFile, std::vector<SetupRecord>{record}, error)) return false;
    adopted = true;
    return true;
  }
  if (!WriteRecords(dir, kSetupFile, std::vector<SetupRecord>{SetupRecord::Defaults()}, error)) return false;
  created = true;
  return true;
}

bool WriteNewGameFiles(GameDir& dir, const NewGame& game, std::string& error) {
  std::string map = GalaxyMapText(game.galaxy);
  if (!dir.ReplaceAll(kGalaxyMapFile, std::span(reinterpret_cast<const uint8_t*>(map.data()), map.size()))) {
    error = std::string("cannot write ") + kGalaxyMapFile + ": " + dir.last_error();
    return false;
  }
  // The && chain stops at the first failure, so error describes that file and later ones are not
  // written. The header comes last and is written only once the other files have succeeded.
  bool ok = WriteRecords(dir, kPlanetFile, game.planets, error) && WriteRecords(dir, kFleetFile, game.fleets, error) &&
            WriteRecords(dir, kEmpireFile, game.empires, error) &&
            WriteRecords(dir, kReportFile, std::vector<ReportRecord>{}, error) &&
            WriteRecords(dir, kStarbaseFile, std::vector<StarbaseRecord>{}, error) &&
            WriteRecords(dir, kIpbmFile, std::vector<IpbmRecord>{}, error) &&
            WriteRecords(dir, kMessageFile, std::vector<MessageRecord>{}, error) &&
            WriteRecords(dir, kHeaderFile, std::vector<GameHeader>{game.header}, error);
  if (!ok) return false;
  if (dir.Exists(kErrorLogFile)) dir.Remove(kErrorLogFile);  // the old game's log; failure is harmless
  return true;
}

}  // namespace va
