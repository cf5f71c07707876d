// The main menu and the first-time menu of a caller without an empire.
#include "door/commands/command_screen.h"
#include "door/commands/empire_reports.h"
#include "door/commands/general_commands.h"
#include "door/commands/fleet_commands.h"
#include "door/commands/planet_commands.h"
#include "door/help_screens.h"
#include "door/player_entry.h"
#include "door/prompts.h"

namespace va {

namespace {

constexpr unsigned kWaits = kPressReturnAfter;

// H, Q and X have no handler, so the menu loop has only their flags to act on; the other rows name
// the function to run. A label starts after its key letter, which is stored apart: 'H' and ">elp"
// read as H>elp. The help text of Q breaks off after "back to " because its flag marks it as
// ending with a name.
const Command kMainCommands[] = {
    {'H', ">elp with commands   ", "<H> - describes Main Menu commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit back to BBS     ", "<Q> - quits Vorathi Ascendra and returns you back to ", nullptr,
     kConfirmQuit | kHelpEndsWithReturnName},
    {'X', ">pert mode ON/OFF    ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'G', ">ENERAL COMMAND MENU...   ", "<G> - brings up the General Command Center menu", GeneralCommandCenter, 0},
    {'P', ">LANET COMMAND MENU...    ", "<P> - brings up the Planet Command Center menu", PlanetCommandCenter, 0},
    {'F', ">LEET COMMAND MENU...     ", "<F> - brings up the Fleet Command Center menu", FleetCommandCenter, 0},
    {'A', ">nsi color ON/OFF", "<A> - puts game into ANSI color mode", ToggleAnsiColours, 0},
    {'B', ">rief Empire Report", "<B> - displays all empire information in brief format", BriefEmpireReport,
     kWaits},
    {'D', ">etailed Empire Report", "<D> - displays all empire information in detailed format",
     DetailedEmpireReport, kWaits},
};

// The three counts follow the order of the table and add up to its nine rows: H Q X, then G P F,
// then A B D. Labels are padded to one width within each of the first two groups, so a new row
// needs both a count and matching padding.
const CommandScreen kMainScreen{MenuKind::kMain, "MAIN MENU: ", "", "MAIN COMMAND", "-> ",
                                "Help - Main Menu command descriptions:", kMainCommands,
                                std::size(kMainCommands), {3, 3, 3}, kUnknownWaits};

// The order of the two calls matters: the empire is written only after JoinGame succeeds, and the
// menu is left only when both steps worked. After a failure the caller stays in this menu and can
// choose again.
void JoinFromFirstTimeMenu(DoorSession& s) {
  if (JoinGame(s, s.game) && WriteJoinedEmpire(s, s.game)) LeaveCommandScreen(s);
}
// Table handlers take the session alone, so this wrapper supplies the game.
void EmpireOverviewOfTheGame(DoorSession& s) { EmpireOverview(s, s.game); }
void ViewIntroduction(DoorSession& s) {
  ShowCredits(s);
  ShowIntroduction(s);
}

// Q carries kClosesDoor here, which the Q of the main menu does not.
const Command kFirstTimeCommands[] = {
    {'H', ">elp with commands     ", "<H> - describes First Time Menu commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit back to BBS       ", "<Q> - quits Vorathi Ascendra and returns you back to ", nullptr,
     kConfirmQuit | kClosesDoor | kHelpEndsWithReturnName},
    {'L', ">ist current empires    ", "<L> - lists all empires in the order you specify", EmpireOverviewOfTheGame,
     kWaits},
    {'J', ">oin this game          ", "<J> - join the game and control an unowned empire", JoinFromFirstTimeMenu, 0},
    {'A', ">nsi color ON/OFF", "<A> - puts game into ANSI color mode", ToggleAnsiColours, 0},
    {'V', ">iew Game Introduction", "<V> - View the introduction to this game", ViewIntroduction, 0},
};

const CommandScreen kFirstTimeScreen{MenuKind::kFirstTime, "FIRST TIME MENU: ", "", "FIRST TIME COMMAND", "-> ",
                                     "Help - First Time Menu command descriptions:", kFirstTimeCommands,
                                     std::size(kFirstTimeCommands), {2, 2, 2}, 0};

}  // namespace

const CommandScreen& MainCommandScreen() { return kMainScreen; }
const CommandScreen& FirstTimeCommandScreen() { return kFirstTimeScreen; }

}  // namespace va
