// One shape for every command screen: a table of its commands and one loop
// that shows the menu, reads a command word and dispatches it.
//
// A table lists the commands in prompt order, column by column (the menu box
// is printed row by row from the same columns). Help screens list the help
// lines in key order. Filling a command in means giving its handler and
// dropping kNotAvailable; nothing else in the table needs to change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "door/door_session.h"
#include "door/menus.h"

namespace va {

// Quirks of a command.
enum CommandFlag : unsigned {
  kPressReturnAfter = 1u << 0,   // waits with (Press Return) after the handler
  kNotAvailable = 1u << 1,       // not written yet: "That function is not available yet."
  kQuitsScreen = 1u << 2,        // ends the loop (after the handler, if any)
  kConfirmQuit = 1u << 3,        // asks "Are you sure you want to quit?"; a yes ends the loop
  kClosesDoor = 1u << 4,         // with kConfirmQuit: a yes also closes the door
  kNotInPrompt = 1u << 5,        // in the box, missing from the prompt letters
  kNotInHelp = 1u << 6,          // missing from the help screen
  kOnTitleLine = 1u << 7,        // first of its column, printed on the title line
  kHelpEndsWithReturnName = 1u << 8,  // the help line ends with the name of the BBS
  kOfferedOnly = 1u << 9,        // in the prompt only while the screen's `offered` says so
  kTogglesExpertMode = 1u << 10, // the X of every screen
  kShowsHelp = 1u << 11,         // the H of every screen
};

struct Command {
  char key;              // upper case
  const char* label;     // the text after the key in the box, its blanks included
  const char* help;      // the help line, nullptr with kNotInHelp
  void (*handler)(DoorSession&);  // nullptr for kNotAvailable and the built-in keys
  unsigned flags;
};

// Quirks of a screen.
enum ScreenFlag : unsigned {
  kUnknownWaits = 1u << 0,   // an unknown letter waits with (Press Return)
  kKeepsScreen = 1u << 1,    // the box never clears the screen first
};

struct CommandScreen {
  MenuKind kind;
  const char* title;          // the title line's words
  const char* title_lead;     // blanks between the title and the title-line items
  const char* prompt_name;
  const char* prompt_arrow;   // "-> " for most, " -> " for the starbase menu
  const char* help_title;
  const Command* commands;
  size_t count;
  uint8_t columns[3];         // how many commands each box column holds, in table order
  unsigned flags;
  // Optional hooks for the screens that show the current planet.
  std::string (*title_text)(DoorSession&) = nullptr;            // replaces `title`
  std::string (*label_suffix)(DoorSession&, char key) = nullptr;  // appended to a label
  bool (*offered)(DoorSession&, char key) = nullptr;            // for kOfferedOnly keys
};

// Two empty lines, then menu, command, dispatch until a quitting key is
// accepted, a handler calls LeaveCommandScreen, or the door closes.
void RunCommandScreen(DoorSession& s, const CommandScreen& screen);
// Ends the innermost running command screen once the current handler returns.
void LeaveCommandScreen(DoorSession& s);

// The box (unless commands are stacked or expert mode is on) and the prompt.
void ShowCommandMenu(DoorSession& s, const CommandScreen& screen);
// The prompt line alone: coloured, or the plain text without colours.
std::string CommandPrompt(DoorSession& s, const CommandScreen& screen);
// The help screen: the title, then each command's help line in key order.
void ShowCommandHelp(DoorSession& s, const CommandScreen& screen);
// The command of `key` (upper case); nullptr when the screen has none.
const Command* FindCommand(const CommandScreen& screen, char key);

// "That function is not available yet."
void FunctionNotAvailable(DoorSession& s);

// Toggles the caller's colours; turning them off redraws the local status line.
void ToggleAnsiColours(DoorSession& s);

// The screens of this folder, for tests and for the screens that nest them.
const CommandScreen& MainCommandScreen();
const CommandScreen& FirstTimeCommandScreen();
// The command table of a menu kind; nullptr while the kind has none yet (its
// texts then come from the menu and help tables of door/menus.cpp and
// door/help_screens.cpp).
const CommandScreen* CommandScreenFor(MenuKind kind);

}  // namespace va
