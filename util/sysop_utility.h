// The interactive sysop utility: its state for one run, start-up, and the
// checks the screens share. Each screen lives in a file of its own.
#pragma once

#include <string>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/game_header.h"
#include "gamedb/setup_record.h"
#include "util/box.h"
#include "util/vautil.h"

namespace va {

// What the utility knows of the directory. The screens that change the game
// read the files again when they open, so this is never written back as is.
struct UtilityState {
  bool setup_exists = false;
  SetupRecord setup;
  bool game_exists = false;
  GameHeader header;
  std::vector<EmpireRecord> empires;  // empire k at empires[k - 1]
};

struct SysopUtility {
  VautilContext& ctx;
  BoxScreen box;
  UtilityState state;
};

// Reads setup.dat: setup exists when a record could be read. One of another
// program is adopted on the spot (our signature, default COM settings).
void LoadSetup(SysopUtility& u);
// Reads ascendra.dat and player.dat: a game exists when the header names a
// game size and player.dat holds a record for every empire.
void LoadGame(SysopUtility& u);

// Which fields of setup.dat a screen edits.
enum class SetupPart { kOptions, kComPorts };
// Writes the part of `edited` into setup.dat as it is now (the defaults
// when there is none), leaving the other part as stored. On success the
// state holds the record written and setup exists.
bool SaveSetupPart(SysopUtility& u, const SetupRecord& edited, SetupPart part);

// Shows why the function cannot run while token files exist (a door or
// maintenance may be running) and returns true; false when there are none.
bool RefusedForTokens(SysopUtility& u);

// The refusal texts of the main menu.
extern const char* const kNeedSetupText;
extern const char* const kNeedGameText;

// Runs the utility on ctx until the sysop leaves it.
int RunSysopUtility(VautilContext& ctx);

}  // namespace va
