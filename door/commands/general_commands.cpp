/*
 * Defines the General Command Center as a table of letters, menu texts, handlers and flags, which
 * RunCommandScreen works through. Rows without a handler are dealt with by their flag, such as
 * help, quitting or expert mode. Handlers take the session alone, so small wrappers supply the
 * game where a function wants it too.
 */
#include "door/commands/general_commands.h"

#include <iterator>

#include "door/ansi.h"
#include "door/commands/enemies.h"
#include "door/commands/galaxy_map_capture.h"
#include "door/commands/message_editor.h"
#include "door/commands/profile.h"
#include "door/commands/rankings_list.h"
#include "door/player_entry.h"
#include "door/report_reading.h"
#include "door/terminal.h"

namespace va {
namespace {

// Joined to other flags with |. It makes the caller press return before the menu comes back, so
// the output can be read first; the status and message rows do without it.
constexpr unsigned kWaits = kPressReturnAfter;

// Fits a function that also needs the game to the handler signature of the table.
void ReviewMessagesAndResults(DoorSession& s) { ReviewMailboxes(s, s.game); }
void YourStatus(DoorSession& s) { StatusScreen(s, s.game); }

// Box columns: A H Q X, S P M, C R O E (A and C on the title line; A is not
// among the prompt letters).
const Command kGeneralCommands[] = {
    {'A', ">utopilot ON/OFF          ",
     "<A> - allows maintenance to automatically issue orders and builds for you", ToggleAutopilot,
     kOnTitleLine | kNotInPrompt | kWaits},
    {'H', ">elp with commands    ", "<H> - describes General Command Center commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to main menu     ", "<Q> - quits the General Command Center menu & returns you to the Main Menu",
     nullptr, kQuitsScreen},
    {'X', ">pert mode ON/OFF     ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'S', ">tatus, your              ",
     "<S> - displays the amount of time you have left and other pieces of information", YourStatus, 0},
    {'P', ">rofile of your empire    ",
     "<P> - displays the profile (various pieces of information) of your empire", ShowProfile, kWaits},
    {'M', ">ap of the galaxy         ",
     "<M> - sends a copy of the game map - (ascii transfer, to be captured to a file)", SendGalaxyMap, kWaits},
    {'C', ">ommunicate (send message)", "<C> - allows you to type & send messages to other players in the game",
     ComposeMessage, kOnTitleLine},
    {'R', ">eview messages/results", "<R> - displays any pending messages or reports", ReviewMessagesAndResults,
     kWaits},
    {'O', ">ther empires (rankings)", "<O> - lists all empires in the order you specify", RankEmpires, kWaits},
    {'E', ">nemies, declare or list", "<E> - allows you to list and/or declare your enemies", DeclareEnemies, kWaits},
};

// The counts {4, 3, 4} split the table into the three box columns in row order and add up to its
// 11 rows. Adding or moving a row means adjusting them, or commands land in the wrong column.
const CommandScreen kGeneralScreen{MenuKind::kGeneral, "GENERAL COMMAND CENTER: ", "", "GENERAL COMMAND", "-> ",
                                   "Help - General Command Center command descriptions:", kGeneralCommands,
                                   std::size(kGeneralCommands), {4, 3, 4}, 0};

}  // namespace

// Without a player there is no empire record to change, so nothing happens and nothing is sent.
void ToggleAutopilot(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  // A reference, so the flip lands in the empire record itself and is there when that record is
  // saved.
  bool& on = s.game.player().autopilot;
  on = !on;
  SendLine(s);
  SendLine(s, "Autopilot " + Echo(s, on ? "ON" : "OFF") + ".");
}

// Gives access to the table without running it, for example to compare its drawing with the menu
// text.
const CommandScreen& GeneralCommandScreen() { return kGeneralScreen; }
void GeneralCommandCenter(DoorSession& s) { RunCommandScreen(s, kGeneralScreen); }

}  // namespace va
