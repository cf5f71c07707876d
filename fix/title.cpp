/*
 * Prints the fixed banner and the warning that a repair may alter fleets and starbases and loses
 * messages and reports, before RunFix asks its first question. A terminal has its screen cleared
 * first; a log gets the bare lines.
 */
#include "fix/fix_run.h"

namespace va {

namespace {
// ESC [2J erases the screen but leaves the cursor where it was, so ESC [H is needed to send it
// home.
constexpr const char* kClearScreen = "\x1b[2J\x1b[H";

constexpr const char* kTitleLines[] = {
    "Vorathi Ascendra (TM) FIX Utility, Ver 1.0",
    "Copyright (C) Halvarsoft.  All rights reserved.",
    "",
    "              WARNING:  READ THIS!",
    "",
    "Vorathi Ascendra FIX Utility will attempt to fix corrupted game files",
    "for Vorathi Ascendra (TM) Ver 1.1x.  In order to restore a corrupted",
    "game, VAFIX reorganizes the game files.  Some fleet or starbase",
    "information may be altered during this process.  We recommend that",
    "you back up your game files (*.DAT) before continuing.",
    "",
    "Warning:  All game messages and combat reports will be lost as the",
    "message and results databases cannot be regenerated.",
    "",
};
}  // namespace

void ShowTitleAndWarning(FixRun& run) {
  if (run.ctx.terminal) run.out << kClearScreen;
  for (const char* line : kTitleLines) run.out << line << "\n";
}

}  // namespace va
