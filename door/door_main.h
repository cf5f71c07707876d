// The door's main order: start-up, the local status line and panels, the
// ANSI question and title, loading and admitting the player, the main menu,
// saving, and the exit steps.
#pragma once

#include <cstdio>
#include <memory>

#include "door/door_session.h"
#include "door/startup.h"
#include "platform/console.h"

namespace va {

// Runs one call; the program's exit code (always 0: failures are reported
// on the screen and in Errors.Txt).
int RunDoor(DoorSession& s, const DoorArgs& args, ChosenLink& line, const EnvLookup& env);

// The local console for this call: headless when the caller is on standard
// input and output (--stdio, VA_COMn=stdio) or on an inherited line, else
// the terminal when there is one. Reads the door file quietly to know.
std::unique_ptr<Console> MakeDoorConsole(const DoorArgs& args, const EnvLookup& env);

// Why the call stopped at once (no door file, no game, a line that would not
// open), for the sysop who started the door by hand: standard output may be
// the caller's line, so the lines go to `err` too, unless the local terminal
// already shows them there.
void ReportExitNotes(const Console& console, std::FILE* err, bool shownOnErr);

// Why no call can be made, or "": a local call (the door file names no line
// and --stdio is not given) needs a terminal for the keyboard, and without
// one (standard input a pipe or /dev/null) it would wait for keys forever.
std::string NoTerminalForLocalCall(const DoorArgs& args, bool has_terminal);

}  // namespace va
