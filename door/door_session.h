// DoorSession: the call's context plus the state of the layers above the
// terminal (prompts, menus). Everything from the prompts up takes a
// DoorSession&; the terminal layer's functions take it as its DoorContext.
#pragma once

#include <string>

#include "door/commands/command_state.h"
#include "door/door_context.h"
#include "door/loaded_game.h"

namespace va {

struct DoorSession : DoorContext {
  using DoorContext::DoorContext;

  // The unread rest of the last line the caller typed (stacked commands).
  std::string stacked;
  // Menu boxes hidden; only the prompt lines are shown.
  bool expertMode = false;
  // Set by a command to end the command screen that runs it.
  bool leaveCommandScreen = false;
  // The call's copy of the game, from loading to the end of the call.
  LoadedGame game;
  // What the command centers remember for the rest of the call.
  CommandState commands;
};

}  // namespace va
