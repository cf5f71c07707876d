// The menu kinds, expert mode, the answers to unrecognised and over-long
// commands, and the texts of the menus that are not yet on a command table
// (door/commands/command_screen.h); the others print from their tables.
#pragma once

#include <string>
#include <string_view>

#include "door/door_session.h"
#include "gamedb/planet_record.h"

namespace va {

enum class MenuKind { kFirstTime, kMain, kGeneral, kFleet, kStarbase, kPlanet, kBuild, kCommission, kMessage };

struct MenuItem {
  char letter = 0;  // 0 = no item
  const char* text = "";
};

struct MenuText {
  MenuKind kind;
  const char* title;         // build and commission: the fixed head of it
  const char* title_lead;    // blanks before the items on the title line
  MenuItem title_items[2];   // items printed on the title line
  MenuItem rows[6][3];       // further rows
  const char* prompt_name;
  const char* prompt_letters;
  const char* prompt_arrow;  // "-> ", or " -> " for the starbase menu
  const char* plain_prompt;
};

// The texts of a menu not yet on a command table.
const MenuText& MenuTextFor(MenuKind kind);

// Prints the menu: the box unless commands are stacked or expert mode is on,
// then the prompt. The build and commission menus take the current planet.
// Menus on a command table are printed from it.
void ShowMenu(DoorSession& s, MenuKind kind, const PlanetRecord* planet = nullptr);
// The prompt line alone, as ShowMenu ends.
std::string MenuPrompt(DoorSession& s, MenuKind kind, const PlanetRecord* planet = nullptr);

void ToggleExpertMode(DoorSession& s);

// One turn of a menu loop: shows the menu and reads one command word. Returns
// its letter upper-cased, or 0 when there is nothing to dispatch (an empty
// word, an over-long word already answered, or the door closing). `word`
// gets the word as typed.
char ReadMenuCommand(DoorSession& s, MenuKind kind, const PlanetRecord* planet = nullptr,
                     std::string* word = nullptr);
// "\"Z\" is not an option" (and the expert-mode hint).
void UnrecognisedCommand(DoorSession& s, std::string_view word);
// A word of two or more characters at a menu prompt.
void IllegalStackedCommands(DoorSession& s);

}  // namespace va
