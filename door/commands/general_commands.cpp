#include "door/commands/general_commands.h"

#include "door/ansi.h"
#include "door/commands/enemies.h"
#include "door/commands/galaxy_map_capture.h"
#include "door/commands/message_editor.h"
#include "door/commands/profile.h"
#include "door/commands/rankings_list.h"
#include "door/help_screens.h"
#include "door/menus.h"
#include "door/player_entry.h"
#include "door/prompts.h"
#include "door/report_reading.h"
#include "door/terminal.h"

namespace va {
namespace {

struct GeneralCommand {
  char key;
  void (*handler)(DoorSession&);
  bool waits;  // (Press Return) afterwards
};

void Help(DoorSession& s) { ShowHelp(s, MenuKind::kGeneral); }
void Review(DoorSession& s) { ReviewMailboxes(s, s.game); }
void Status(DoorSession& s) { StatusScreen(s, s.game); }

const GeneralCommand kGeneralCommands[] = {
    {'A', ToggleAutopilot, true}, {'C', ComposeMessage, false}, {'E', DeclareEnemies, true},
    {'H', Help, true},            {'M', SendGalaxyMap, true},   {'O', RankEmpires, true},
    {'P', ShowProfile, true},     {'R', Review, true},          {'S', Status, false},
    {'X', ToggleExpertMode, false},
};

}  // namespace

void ToggleAutopilot(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  bool& on = s.game.player().autopilot;
  on = !on;
  SendLine(s);
  SendLine(s, "Autopilot " + Echo(s, on ? "ON" : "OFF") + ".");
}

void GeneralCommandCenter(DoorSession& s) {
  SendLine(s);
  SendLine(s);
  while (!s.call.doorClosing) {
    std::string word;
    const char command = ReadMenuCommand(s, MenuKind::kGeneral, nullptr, &word);
    if (s.call.doorClosing) return;
    if (command == 0) continue;
    if (command == 'Q') return;
    const GeneralCommand* found = nullptr;
    for (const GeneralCommand& c : kGeneralCommands)
      if (c.key == command) found = &c;
    if (!found) {
      UnrecognisedCommand(s, word);
      continue;
    }
    found->handler(s);
    if (found->waits) PressReturn(s);
  }
}

}  // namespace va
