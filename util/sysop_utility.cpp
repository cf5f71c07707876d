/*
 * Starts the interactive utility and keeps its picture of the directory, u.state, in step with the
 * files. RunSysopUtility refuses a directory with doubled file names, loads the game and the
 * setup, and hands over to the main menu. A save reads setup.dat again, replaces only the part
 * that was edited, and updates the state once the write has succeeded. The token check reads the
 * directory at each call, so a door started during the run is noticed.
 */
#include "util/sysop_utility.h"

#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "util/galaxy.h"
#include "util/game_files.h"
#include "util/main_menu.h"

namespace va {

namespace {

// The setup rules' ranges, for a value that was stored out of range before.
void KeepOptionsInRange(SetupRecord& s) {
  // Zero is a valid timeout and stays; 3 or 31 becomes 10. The other fields fall back to 0, so a
  // stored purge value of 100 is saved as 0.
  if ((s.keystroke_timeout >= 1 && s.keystroke_timeout <= 4) || s.keystroke_timeout > 30) s.keystroke_timeout = 10;
  if (s.minimum_time > 180) s.minimum_time = 0;
  if (s.purge_after_turns > 60) s.purge_after_turns = 0;
  if (s.autopilot_after_turns > 60) s.autopilot_after_turns = 0;
}

}  // namespace

const char* const kNeedSetupText = "You must do a setup ~(F4)~ before this function can be used.";
const char* const kNeedGameText = "You must initialize a game ~(F1)~ before this function can be used.";

void LoadSetup(SysopUtility& u) {
  RecordFile<SetupRecord> file(u.ctx.dir, kSetupFile);
  SetupRecord setup;
  // An empty or unreadable file counts as no setup, and the state then holds the defaults.
  u.state.setup_exists = file.Count() >= 1 && file.Read(1, setup);
  if (!u.state.setup_exists) {
    u.state.setup = SetupRecord::Defaults();
    return;
  }
  if (HasForeignSignature(setup)) {
    AdoptForeignSetup(setup);
    file.ReplaceAll({setup});
  }
  u.state.setup = setup;
}

bool SaveSetupPart(SysopUtility& u, const SetupRecord& edited, SetupPart part) {
  RecordFile<SetupRecord> file(u.ctx.dir, kSetupFile);
  // The base is the defaults, or the stored record if one can be read. Fields of `edited` outside
  // `part` are ignored, so a screen cannot overwrite the other screen's settings with old values.
  SetupRecord record = SetupRecord::Defaults();
  SetupRecord stored;
  if (file.Count() >= 1 && file.Read(1, stored)) {
    record = stored;
    if (HasForeignSignature(record)) AdoptForeignSetup(record);
  }
  if (part == SetupPart::kOptions) {
    record.purge_after_turns = edited.purge_after_turns;
    record.autopilot_after_turns = edited.autopilot_after_turns;
    record.snoop_enabled = edited.snoop_enabled;
    record.local_timeout_enabled = edited.local_timeout_enabled;
    record.remote_timeout_enabled = edited.remote_timeout_enabled;
    record.keystroke_timeout = edited.keystroke_timeout;
    record.minimum_time = edited.minimum_time;
    KeepOptionsInRange(record);
  } else {
    record.com_irq = edited.com_irq;
    record.com_flow_control = edited.com_flow_control;
  }
  // The file comes before the state: after a failed write the state still describes the last
  // record known.
  if (!file.ReplaceAll({record})) return false;
  u.state.setup = record;
  u.state.setup_exists = true;
  return true;
}

void LoadGame(SysopUtility& u) {
  RecordFile<GameHeader> header_file(u.ctx.dir, kHeaderFile);
  RecordFile<EmpireRecord> empire_file(u.ctx.dir, kEmpireFile);
  GameHeader header;
  std::vector<EmpireRecord> empires;
  // The order matters: the header must be read before its empire count is tested, and the count
  // must be valid before player.dat is measured against it.
  const bool ok = header_file.Count() >= 1 && header_file.Read(1, header) && ValidGameSize(header.empire_count) &&
                  empire_file.ReadAll(empires) && empires.size() >= header.empire_count;
  u.state.game_exists = ok;
  if (!ok) {
    u.state.empires.clear();
    return;
  }
  // Records beyond the header's count are dropped, so the vector's size equals empire_count.
  empires.resize(header.empire_count);
  u.state.header = header;
  u.state.empires = std::move(empires);
}

bool RefusedForTokens(SysopUtility& u) {
  const std::vector<std::string> tokens = TokenFiles(u.ctx.dir);
  if (tokens.empty()) return false;
  std::string names = tokens.front();
  if (tokens.size() > 1) names += " and " + std::to_string(tokens.size() - 1) + " more";
  std::string text = "Not now: " + names + " exists - a door or maintenance may be running.";
  // The fixed words take 56 characters, leaving 22 for the names. "player.tok and 1 more" has 21
  // and fits; a longer text gives way to the general one.
  if (text.size() > 78) text = "Not now: token files exist - a door or maintenance may be running.";
  u.box.Beep();
  u.box.ShowUntilKey(text);
  return true;
}

int RunSysopUtility(VautilContext& ctx) {
  SysopUtility u{ctx, BoxScreen(ctx.console, ctx.colour ? ColourPalette() : MonoPalette()), {}};
  // This comes before the loads because LoadSetup may already write setup.dat.
  const std::vector<std::string> twice = ctx.dir.DuplicateSpellings();
  if (!twice.empty()) {
    std::string names;
    for (const std::string& n : twice) names += (names.empty() ? "" : ", ") + n;
    ctx.console.AddExitNote("vautil: the game directory holds two spellings of " + names +
                            "; remove one of each first.");
    return kVautilRefused;
  }
  LoadGame(u);
  u.box.ShowCursor(false);
  LoadSetup(u);
  RunMainMenu(u);
  return kVautilOk;
}

}  // namespace va
