/*
 * Draws the sysop's main menu and runs its key loop until F10 or Esc. The menu is redrawn from
 * u.state before each key, so a label appears or disappears according to what the last function
 * left there. Drawing takes its conditions from kMenu, while the loop tests the same state on its
 * own; a change to one has to be matched in the other.
 */
#include "util/main_menu.h"

#include "gamedb/version.h"
#include "platform/keyboard.h"
#include "util/com_port_screen.h"
#include "util/new_game_screen.h"
#include "util/options_screen.h"
#include "util/ownership_screen.h"
#include "util/schedule_screen.h"

namespace va {
namespace {

constexpr int kMenuColumn = 25;
constexpr const char* kFarewell = "Thanks for supporting Vorathi Ascendra.";

struct MenuLine {
  // The width matters: an unavailable label is replaced by six blanks, which keeps the texts in
  // one column.
  const char* label;  // six characters
  // Null marks the options line, whose wording DrawMainMenu picks by whether a setup exists.
  const char* text;
  // Whether the label shows: the function can be used now.
  bool (*available)(const UtilityState& s);
};

bool Always(const UtilityState&) { return true; }
bool WithSetup(const UtilityState& s) { return s.setup_exists; }
bool WithGame(const UtilityState& s) { return s.game_exists; }

constexpr MenuLine kMenu[] = {
    {"F1    ", "~Initialize a New Game", WithSetup},
    {"F2    ", "~Change Maintenance Days", WithGame},
    {"F3    ", "~Change Empire Ownership", WithGame},
    {"F4    ", nullptr, Always},
    {"F5    ", "~Change Modem/Com Port Configuration", Always},
    {"F10   ", "~Exit to DOS", Always},
};

// F2 and F3 need a game; without setup as well the setup text comes first.
bool RefusedWithoutGame(SysopUtility& u) {
  // True means that the refusal was already shown and the caller must not open its screen.
  if (u.state.game_exists) return false;
  u.box.ShowUntilKey(u.state.setup_exists ? kNeedGameText : kNeedSetupText);
  return true;
}

}  // namespace

void DrawMainMenu(SysopUtility& u) {
  BoxScreen& b = u.box;
  b.Clear();
  b.Box(1, 1, Screen::kWidth, 5);
  for (int row = 2; row <= 4; ++row)
    for (int col = 2; col < Screen::kWidth; ++col) b.screen().Put(col, row, ' ', b.colours().title);
  const std::string title = "Vorathi Ascendra Sysop's Utility";
  const std::string menu = "            MAIN MENU            ";
  b.WriteAt(CenteredColumn(title.size()), 2, title, b.colours().title);
  b.WriteAt(CenteredColumn(menu.size()), 4, menu, b.colours().title);
  int row = 9;
  for (const MenuLine& line : kMenu) {
    std::string text = line.available(u.state) ? line.label : "      ";
    if (line.text) {
      text += line.text;
    } else {
      text += u.state.setup_exists ? "~Modify Program Options" : "~Set Program Options";
    }
    b.WriteMarked(kMenuColumn, row, text);
    // Six entries on every second row: F1 on row 9, F2 on 11, down to F10 on 19.
    row += 2;
  }
  b.CenterLine(23, std::string("Vorathi Ascendra Sysop's Utility - ") + kGameVersion);
  b.CenterLine(24, "Copyright (C) Halvarsoft.  All rights reserved.");
  b.screen().GotoXY(1, 25);
}

void RunMainMenu(SysopUtility& u) {
  for (;;) {
    DrawMainMenu(u);
    const int key = u.box.ReadKey();
    if (key == kKeyEsc || key == ExtendedKey(kScanF10)) break;
    // Plain characters do nothing. Esc is tested above because it has to get past this filter.
    if (!IsExtendedKey(key)) continue;
    switch (ScanCode(key)) {
      case kScanF1:
        if (!u.state.setup_exists) {
          u.box.ShowUntilKey(kNeedSetupText);
        } else {
          NewGameScreen(u);
        }
        break;
      case kScanF2:
        if (!RefusedWithoutGame(u)) ChangeMaintenanceDays(u);
        break;
      case kScanF3:
        if (!RefusedWithoutGame(u)) ChangeEmpireOwnership(u);
        break;
      case kScanF4:
        ProgramOptions(u);
        break;
      case kScanF5:
        ComPortSetup(u);
        break;
      default:
        break;
    }
  }
  BoxScreen& b = u.box;
  b.Clear();
  b.WriteMarked(21, 1, kFarewell);
  // The cursor was left at the bottom by the menu; it now goes below the farewell and is made
  // visible again.
  b.screen().GotoXY(1, 2);
  b.ShowCursor(true);
  b.console().Present();
  b.console().AddExitNote(kFarewell);
}

}  // namespace va
