// What a maintenance run is given: the clock, the random numbers, the game
// directory, the console and the token waits. main builds it from the real
// objects; tests from fakes.
#pragma once

#include <functional>

#include "gamedb/tokens.h"
#include "maint/maint_console.h"
#include "platform/clock.h"
#include "platform/game_dir.h"
#include "platform/rng.h"

namespace va {

struct MaintContext {
  Clock& clock;
  Rng& rng;
  GameDir& dir;
  MaintScreen& console;
  TokenTiming timing;
  // Called after every operation of the run that changes a file (tokens, log
  // lines, backups, data and text files, the work file); the crash tests kill
  // the program there.
  std::function<void()> after_file_change;

  void FileChanged() const {
    if (after_file_change) after_file_change();
  }
};

// Exit codes: 0 on every path the run reports itself; 1 when the run could
// not do its work: a report or the game could not be written, or a token
// file could not be created (a cron job must be able to tell).
constexpr int kMaintOk = 0;
constexpr int kMaintFailed = 1;
constexpr int kMaintReportWriteFailed = kMaintFailed;

}  // namespace va
