/*
 * Hands the main menu loop to its command table and asks before the caller leaves; ConfirmQuit
 * prints the farewell itself, and an aborted question counts as a no.
 */
#include "door/main_menu.h"

#include <string>

#include "door/commands/command_screen.h"
#include "door/help_screens.h"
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

void RunMainMenu(DoorSession& s) { RunCommandScreen(s, MainCommandScreen()); }

}  // namespace va
