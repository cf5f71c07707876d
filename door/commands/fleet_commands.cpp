/*
 * Describes the fleet menu as data and hands it to the shared command screen to run. Each row of
 * the table ties a key to its menu text, help line, handler and flags, and kFleetScreen joins the
 * table with the titles and prompt. Choosing a key therefore leads through RunCommandScreen to a
 * handler that takes the session. Adding a command means adding a row here, not writing a new
 * branch.
 */
#include "door/commands/fleet_commands.h"

#include <iterator>

#include "door/commands/fleet_management.h"
#include "door/commands/fleet_orders.h"
#include "door/commands/fleet_review.h"
#include "door/commands/fleet_split.h"
#include "door/commands/star_map.h"
#include "door/commands/starbase_commands.h"

namespace va {

namespace {

constexpr unsigned kWaits = kPressReturnAfter;

// H, Q and X have no handler; a flag tells the screen what to do for them instead. A has no help
// text and so carries kNotInHelp. Row order matters, because the screen description below divides
// the table by position.
const Command kFleetCommands[] = {
    {'H', ">elp with commands    ", "<H> - describes Fleet Command Center commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to main menu     ", "<Q> - quits the Fleet Command Center menu & returns you to the Main Menu",
     nullptr, kQuitsScreen},
    {'X', ">pert mode ON/OFF     ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'S', ">TARBASE MENU...      ", "<S> - brings up the Starbase Control menu", StarbaseControl, 0},
    {'V', ">iew partial Starmap  ",
     "<V> - displays a portion of the map (see General Command Center for entire map)", ViewPartialStarMap, 0},
    {'B', ">rief List of Fleets     ",
     "<B> - displays a brief list of your fleets with locations, destinations, etc.", ListFleetsBrief,
     kOnTitleLine | kWaits},
    {'F', ">leets/Detailed List     ", "<F> - displays a longer but detailed list of your fleets", ListFleetsDetailed,
     kWaits},
    {'R', ">eview a Fleet           ", "<R> - displays all game information regarding a specified fleet", ReviewFleet,
     kWaits},
    {'O', ">rder fleet on mission   ",
     "<O> - allows you to assign orders to any fleet (ie, send it onto a mission)", GiveOrders, kWaits},
    {'C', ">hange a fleet's ROE     ",
     "<C> - changes a fleet's \"Rules Of Engagement\" (when to fight & when to flee)", ChangeRulesOfEngagement,
     kWaits},
    {'A', ">lter a fleet's ID       ", nullptr, RenameFleet, kNotInHelp | kWaits},
    {'E', ">TA calculation", "<E> - calculates any fleet's travel time to any potential destination", CalculateTime,
     kOnTitleLine | kWaits},
    {'D', ">etach a Fleet", "<D> - detaches one or more starships from a fleet to form a new fleet", DetachShips,
     kWaits},
    {'M', ">erge a Fleet", "<M> - merges two fleets into a single fleet - also see merge mission under <O>",
     MergeCommand, kWaits},
    {'T', ">ransfer (reassign) ships", "<T> - transfers one or more starships from one fleet to another", TransferShips,
     kWaits},
    {'L', ">oad Armies to Transports", "<L> - loads one or more armies from a planet onto the transports of a fleet",
     LoadArmies, kWaits},
    {'U', ">nload Armies from Transprt", "<U> - unloads one or more armies from a fleet to a planet", UnloadArmies,
     kWaits},
};

// The numbers 5, 6 and 6 add up to the 17 rows: H to V, B to A, and E to U. The menu texts are
// padded to one width within each of the first two groups. std::size follows the table by itself,
// but these three numbers must be changed by hand when a row is added or removed.
const CommandScreen kFleetScreen{MenuKind::kFleet, "FLEET COMMAND CENTER: ", "   ", "FLEET COMMAND", "-> ",
                                 "Help - Fleet Command Center command descriptions:", kFleetCommands,
                                 std::size(kFleetCommands), {5, 6, 6}, kUnknownWaits};

}  // namespace

// Returns the same constant object that FleetCommandCenter runs, so the reference stays valid for
// the whole program.
const CommandScreen& FleetCommandScreen() { return kFleetScreen; }
void FleetCommandCenter(DoorSession& s) { RunCommandScreen(s, kFleetScreen); }

}  // namespace va
