// vautil's entry function. Without arguments it runs the interactive sysop
// utility on the console; with --new-game it creates a game without screens, for
// first-time set-up and scripts.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/game_dir.h"
#include "platform/rng.h"
#include "util/new_game.h"

namespace va {

struct VautilContext {
  Clock& clock;
  Rng& rng;
  GameDir& dir;
  Console& console;   // the screens
  std::ostream& out;  // the command-line mode's lines
  bool colour = true;  // false: the monochrome palette
};

struct VautilOptions {
  bool help = false;
  bool version = false;  // --version
  int new_game = 0;  // empire count; 0 = not asked for
  Schedule days = EveryDay();
  bool force = false;
  std::string dir = ".";
};

// Exit codes of the command-line mode, for scripts.
constexpr int kVautilOk = 0;
constexpr int kVautilRefused = 1;  // a game or token is in the way, or a write failed
constexpr int kVautilUsage = 2;

// False with `error` set on an unknown or malformed argument.
bool ParseVautilArgs(const std::vector<std::string>& args, VautilOptions& options, std::string& error);
// Parses "0111110": seven 0/1 digits, Sunday first.
bool ParseDays(const std::string& text, Schedule& days);
std::string VautilHelp();

// Runs vautil on ctx.dir (main builds it from the --dir argument).
int RunVautil(VautilContext& ctx, const std::vector<std::string>& args);

// vautil --new-game: refuses over a game or tokens unless forced, writes
// setup.dat when missing, clears the old game's leftovers and writes the game.
int RunNewGameCommand(VautilContext& ctx, const VautilOptions& options);

}  // namespace va
