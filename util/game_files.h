// Writing a new game's file set, and clearing away what an old game left in
// the directory: its backups, work and temporary files and stale tokens would
// otherwise make the next maintenance run "restore" the old game.
#pragma once

#include <string>
#include <vector>

#include "platform/game_dir.h"
#include "util/new_game.h"

namespace va {

// The data files of a game that are present (on-disk spellings); a non-empty
// list means a game, or the remains of one, is in the directory.
std::vector<std::string> ExistingGameFiles(const GameDir& dir);

// Token files present (*.Tok): a door or maintenance may be running.
std::vector<std::string> TokenFiles(const GameDir& dir);

// What an old game leaves behind besides its data files: backups (*.Sav),
// the work file Main.Tem, repair copies (*.new), packing files (*.Tmp) and
// tokens (*.Tok), including the run markers Main.Tok and Move.Tok.
std::vector<std::string> OldGameLeftovers(const GameDir& dir);

// Removes the named files; false with `error` set at the first failure.
bool RemoveFiles(GameDir& dir, const std::vector<std::string>& names, std::string& error);

// Writes setup.dat with the default options when it is missing or too short
// to hold a record, and sets `created`. A setup.dat that another program
// wrote (its signature lacks our two letters) is adopted at once: default
// COM settings, the options kept; `adopted` is set.
bool EnsureSetup(GameDir& dir, bool& created, bool& adopted, std::string& error);

// galaxy.map first, then planets.dat, fleets.dat, player.dat, empty
// results.dat, bases.dat, ipbm.dat and messages.dat, and ascendra.dat last;
// Errors.Txt is deleted (a missing one is fine). Stops at the first failed
// write with `error` naming the file.
bool WriteNewGameFiles(GameDir& dir, const NewGame& game, std::string& error);

}  // namespace va
