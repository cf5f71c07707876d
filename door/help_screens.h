// The help screens of the menus: a title and one line per command letter.
#pragma once

#include <string>

#include "door/door_session.h"
#include "door/menus.h"

namespace va {

struct HelpLine {
  const char* text = nullptr;   // nullptr ends the screen
  bool ends_with_return_name = false;
};

struct HelpScreen {
  MenuKind kind;
  const char* title;
  HelpLine lines[17];
};

// The help table of a menu not yet on a command table.
const HelpScreen& HelpScreenFor(MenuKind kind);
// Any menu's help screen (from its command table when it has one).
void ShowHelp(DoorSession& s, MenuKind kind);

// The name of the system the caller goes back to, kept scrambled in the
// program: the first stored character is raised by the length of a key text,
// each following one by the character before it.
std::string ReturnName();
std::string Unscramble(const unsigned char* stored, size_t size, size_t keyLength);

}  // namespace va
