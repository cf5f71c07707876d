/*
 * Describes the Planet Command Center as data and hands it to RunCommandScreen, which reads the
 * keys and calls the functions named in the table. A row holds the key, its menu text, its help
 * line, the function to run and flags. A new command therefore needs a row here and a function
 * that takes the session, with no change to the control flow.
 */
#include "door/commands/planet_commands.h"

#include <iterator>

#include "door/commands/commissioning.h"
#include "door/commands/fleet_management.h"
#include "door/commands/build_orders.h"
#include "door/commands/planet_center.h"
#include "door/commands/star_map.h"

namespace va {

namespace {

// Makes the screen ask for Return once the command is done, so that its output can be read. V, B,
// C and D run their functions without it.
constexpr unsigned kWaits = kPressReturnAfter;

// H, Q and X have no function, as the screen itself acts on their flags. The menu texts begin with
// the closing bracket because the key letter stands in front of them, as in <H>elp.
const Command kPlanetCommands[] = {
    {'H', ">elp with commands      ", "<H> - describes Planet Command Center commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to main menu       ", "<Q> - quits the Planet Command Center menu & returns you to the Main Menu",
     nullptr, kQuitsScreen},
    {'X', ">pert mode ON/OFF       ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'V', ">iew partial starmap    ",
     "<V> - displays a portion of the map (see General Command Center for entire map)", ViewPartialStarMap, 0},
    {'B', ">UILD MENU...", "<B> - brings up the Build Command menu (to build starships, ground units, etc.)", BuildMenu,
     kOnTitleLine},
    {'C', ">OMMISSION SHIPS MENU..  ",
     "<C> - brings up the Commission Command menu (to commission starships and bases)", CommissionMenu, 0},
    {'D', ">etailed Planet List     ", "<D> - displays a detailed list of the planets that your control",
     ListPlanetsDetailed, 0},
    {'P', ">lanets, Brief List      ", "<P> - displays a brief list of all of the planets that you control",
     ListPlanetsBrief, kWaits},
    {'R', ">eview a Planet          ", "<R> - displays all game information regarding one of your planets",
     ReviewChosenPlanet, kWaits},
    {'T', ">ax rate (all planets)",
     "<T> - sets the tax rate for your empire (planets grow SLOWLY if tax is high)", SetTaxRate, kWaits},
    {'S', ">corch planet ON/OFF", "<S> - instructs a planet to destroy anything that an enemy could capture",
     SetScorchEarth, kWaits},
    {'L', ">oad Armies to Transports", "<L> - loads one or more armies from a planet onto the transports of a fleet",
     LoadArmies, kWaits},
    {'U', ">nload Armies from Transp", "<U> - unloads one or more armies from a fleet to a planet", UnloadArmies,
     kWaits},
};

// The counts 4, 5 and 4 add up to the 13 rows of the table and split it in table order: H to V, B
// to R and T to U. Adding, removing or moving a row means adjusting them too.
const CommandScreen kPlanetScreen{MenuKind::kPlanet, "PLANET COMMAND CENTER: ", "    ", "PLANET COMMAND", "-> ",
                                  "Help - Planet Command Center command descriptions:", kPlanetCommands,
                                  std::size(kPlanetCommands), {4, 5, 4}, kUnknownWaits};

}  // namespace

const CommandScreen& PlanetCommandScreen() { return kPlanetScreen; }
void PlanetCommandCenter(DoorSession& s) { RunCommandScreen(s, kPlanetScreen); }

}  // namespace va
