/*
 * Edits the weekdays on which maintenance runs. EditSchedule changes the caller's flags directly
 * as Space is pressed and has no way to cancel, so callers test for ended input afterwards.
 * ChangeMaintenanceDays gives it a copy of the loaded schedule, compares the two and writes just
 * the encoded days into the header file if they differ. The token check stands both before the
 * editor and before the write.
 */
#include "util/schedule_screen.h"

#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "platform/keyboard.h"

namespace va {
namespace {

struct DayColumn {
  const char* name;
  int name_col;     // on row 19
  int setting_col;  // on row 20
};
// Entry 0 is a filler, so that days 1 (Sunday) to 7 (Saturday) index this table and the Schedule
// alike.
constexpr DayColumn kDays[8] = {{"", 0, 0},
                                {"Sundays", 3, 5},
                                {"Mondays", 13, 15},
                                {"Tuesdays", 23, 26},
                                {"Wednesdays", 34, 38},
                                {"Thursdays", 47, 50},
                                {"Fridays", 59, 61},
                                {"Saturdays", 69, 72}};
constexpr int kNameRow = 19, kSettingRow = 20;

void DrawDay(BoxScreen& box, int d, bool highlighted) {
  box.WriteAt(kDays[d].name_col, kNameRow, kDays[d].name,
              highlighted ? box.colours().select : box.colours().normal);
}

// Writes over the old setting without clearing it, so `off_text` must cover a former "YES". The
// first drawing passes "NO" on a cleared row; after a toggle "No " brings a blank that wipes the
// S.
void DrawSetting(BoxScreen& box, int d, bool on, const char* off_text) {
  if (on) {
    box.WriteAt(kDays[d].setting_col, kSettingRow, "YES", box.colours().highlight);
  } else {
    box.WriteAt(kDays[d].setting_col, kSettingRow, off_text, box.colours().normal);
  }
}

}  // namespace

void EditSchedule(BoxScreen& box, Schedule& days) {
  box.Header("MAINTENANCE SCHEDULE");
  box.WriteMarked(2, 5, "SET MAINTENANCE SCHEDULE:~ Pick which days of the week you want the maintenance");
  box.WriteMarked(2, 6, "   program (VAMAINT.EXE) to perform maintenance.");
  box.WriteMarked(2, 8, "NOTE:~ Put \"VAMAINT.EXE\" into your daily BBS event batch file(s).  It will run");
  box.WriteMarked(2, 9, "   only on the days you specified.");
  box.WriteMarked(2, 11, "KEYS TO PRESS:");
  box.WriteMarked(2, 12, std::string("   [") + static_cast<char>(27) + "],[" + static_cast<char>(26) +
                             "]~ - Highlight day of week,");
  box.WriteMarked(2, 13, "   [Space Bar]~ - Alternate between YES/NO,");
  box.WriteMarked(2, 14, "   [ENTER]~ - finished entering schedule.");
  int current = 1;
  for (int d = 1; d <= 7; ++d) {
    DrawDay(box, d, d == current);
    DrawSetting(box, d, days[d], "NO");
  }
  box.ShowCursor(false);
  for (;;) {
    box.screen().GotoXY(kDays[current].setting_col, kSettingRow);
    const int key = box.ReadKey();
    // Ended input leaves the loop just as Enter does, with the toggles made so far still in
    // `days`.
    if (key == 13 || box.input_ended()) break;
    int next = current;
    // The highlight wraps around: Left from Sunday (1) goes to Saturday (7), and Right from 7 goes
    // back to 1.
    if (key == ExtendedKey(kScanLeft)) next = current == 1 ? 7 : current - 1;
    if (key == ExtendedKey(kScanRight)) next = current == 7 ? 1 : current + 1;
    if (key == ' ') {
      days[current] = !days[current];
      DrawSetting(box, current, days[current], "No ");
    }
    if (next != current) {
      DrawDay(box, current, false);
      DrawDay(box, next, true);
      current = next;
    }
  }
  // Slot 0 belongs to no weekday and leaves here false, whatever the caller passed in.
  days[0] = false;
}

void ChangeMaintenanceDays(SysopUtility& u) {
  if (RefusedForTokens(u)) return;
  // The schedule as it is now, not as it was when the utility started.
  LoadGame(u);
  if (!u.state.game_exists) {
    u.box.ShowUntilKey(kNeedGameText);
    return;
  }
  // A copy, so that the loaded header stays as the baseline for the comparison after editing.
  Schedule days = u.state.header.maintenance_days;
  EditSchedule(u.box, days);
  if (u.box.input_ended()) return;  // not finished with Enter
  // An unchanged schedule ends here without a write.
  if (days == u.state.header.maintenance_days) return;
  if (RefusedForTokens(u)) return;
  const auto bytes = GameHeader::EncodeDays(days);
  if (!u.ctx.dir.WriteAt(kHeaderFile, GameHeader::kDaysOffset, bytes)) {
    u.box.Beep();
    u.box.ShowUntilKey("Error writing " + std::string(kHeaderFile) + " - the schedule was not changed.");
  }
  // Runs after a failed write too, so the state shows what the file really holds and not the
  // edited days.
  LoadGame(u);
}

}  // namespace va
