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

// Exit codes, for the cron job or BBS event that runs maintenance: 0 when the
// run did its work or the schedule skips today, non-zero when it stopped.
constexpr int kMaintOk = 0;
// The run could not do its work: no game, too little disk space, a check that
// failed, a backup, a save or a report that could not be written, a token file
// that could not be created.
constexpr int kMaintFailed = 1;
constexpr int kMaintReportWriteFailed = kMaintFailed;
constexpr int kMaintAborted = kMaintFailed;
// A switch it does not know.
constexpr int kMaintBadSwitch = 2;

}  // namespace va
