/*
 * Describes the Starbase Control menu as data and hands it to the shared command screen.
 * RunCommandScreen works from the table, in which a row names either a handler or, with nullptr,
 * flags for what the screen does itself.
 */
#include "door/commands/starbase_commands.h"

#include <iterator>

#include "door/commands/list_printers.h"
#include "door/commands/star_map.h"
#include "door/commands/starbase_control.h"

namespace va {

namespace {

constexpr unsigned kWaits = kPressReturnAfter;

// V has no wait flag: the map has its own prompt and hands an unused reply back to the menu. The
// handlers take only the session, so each asks for its starbase itself.
const Command kStarbaseCommands[] = {
    {'H', ">elp with commands        ", "<H> - describes Starbase Control commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to Fleet Command     ",
     "<Q> - quits the Starbase Control menu & returns you to the Fleet Command Center", nullptr, kQuitsScreen},
    {'X', ">pert mode ON/OFF", "<X> - hide/show menus", nullptr, kOnTitleLine | kTogglesExpertMode},
    {'S', ">tarbases-List        ",
     "<S> - displays all of your starbases with their locations, destinations etc.", ListStarbases, kWaits},
    {'R', ">eview a Starbase     ", "<R> - displays all game information regarding a specified starbase", ReviewStarbase,
     kWaits},
    {'V', ">iew Partial Star Map",
     "<V> - displays a portion of the map (see General Command Center for entire map)", ViewPartialStarMap, 0},
    {'M', ">ove/Halt Starbase", "<M> - orders a starbase to move (ie, to be hauled) to a new location",
     MoveOrHaltStarbase, kWaits},
};

// The count comes from std::size, so an added row is included without a second edit.
const CommandScreen kStarbaseScreen{MenuKind::kStarbase, "STARBASE CONTROL: ", "           ", "STARBASE COMMAND",
                                    " -> ", "Help - Starbase Control command descriptions:", kStarbaseCommands,
                                    std::size(kStarbaseCommands), {2, 3, 2}, 0};

}  // namespace

const CommandScreen& StarbaseCommandScreen() { return kStarbaseScreen; }
void StarbaseControl(DoorSession& s) { RunCommandScreen(s, kStarbaseScreen); }

}  // namespace va
