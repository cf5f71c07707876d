#include "door/menus.h"

#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

void ToggleExpertMode(DoorSession& s) {
  s.expertMode = !s.expertMode;
  SendLine(s, "");
  SendLine(s, s.expertMode ? "Expert mode ON." : "Expert mode OFF.");
}

void UnrecognisedCommand(DoorSession& s, std::string_view word) {
  SendLine(s, "");
  SendLine(s, "");
  SendChar(s, '"');
  SendText(s, word);
  SendLine(s, "\" is not an option");
  if (s.expertMode) SendLine(s, "<X> will re-enable menus...");
}

void IllegalStackedCommands(DoorSession& s) {
  SendLine(s, "");
  SendText(s, "Illegal stacked commands. Try <H> for help with commands.");
  DiscardStacked(s);
  SendLine(s, "");
  PressReturn(s);
}

}  // namespace va
