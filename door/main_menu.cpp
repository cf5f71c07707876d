#include "door/main_menu.h"

#include <string>

#include "door/game_session.h"
#include "door/help_screens.h"
#include "door/menus.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

bool ConfirmQuit(DoorSession& s) {
  SendLine(s, "");
  bool aborted = false;
  const bool yes = AskYesNo(s, "Are you sure you want to quit?", kDefaultNo, &aborted);
  if (!yes || aborted) return false;
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "Returning you back to " + ReturnName() + "...");
  return true;
}

void RunMainMenu(DoorSession& s) {
  SendLine(s, "");
  SendLine(s, "");
  while (!s.call.doorClosing) {
    std::string word;
    const char command = ReadMenuCommand(s, MenuKind::kMain, nullptr, &word);
    if (s.call.doorClosing) break;
    switch (command) {
      case 0:
        break;
      case 'A': {
        const bool was_on = s.term.ansiColors;
        s.term.ansiColors = !s.term.ansiColors;
        if (was_on) DrawStatusLine(s);
        break;
      }
      case 'B':
        BriefEmpireReport(s);
        PressReturn(s);
        break;
      case 'D':
        DetailedEmpireReport(s);
        PressReturn(s);
        break;
      case 'F':
        FleetCommandCenter(s);
        break;
      case 'G':
        GeneralCommandCenter(s);
        break;
      case 'H':
        ShowHelp(s, MenuKind::kMain);
        PressReturn(s);
        break;
      case 'P':
        PlanetCommandCenter(s);
        break;
      case 'Q':
        if (ConfirmQuit(s)) return;
        break;
      case 'X':
        ToggleExpertMode(s);
        break;
      default:
        UnrecognisedCommand(s, word);
        PressReturn(s);
        break;
    }
  }
}

}  // namespace va
