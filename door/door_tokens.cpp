/*
 * Connects the token protocol to the call: its lines go out through a sink made for each request,
 * and TakeToken lends it a copy of the call's flags and stores the outcome back.
 */
#include "door/door_tokens.h"

#include "door/terminal.h"
#include "gamedb/error_log.h"

namespace va {

void DoorTokenSink::ShowLine(std::string_view line) { SendLine(door_, line); }

void DoorTokenSink::LogLine(std::string_view line) { ErrorLog(door_, line); }

void DoorTokenSink::ErrorLine(std::string_view line) {
  door_.call.tokenError = line;
  TokenSink::ErrorLine(line);
}

bool TakeToken(DoorContext& door, std::string_view name, bool keepWaitingWhileClosing) {
  DoorTokenSink sink(door);
  DoorTokenFlags flags{door.call.tokensBlocked, door.call.doorClosing, door.call.checkMainTok};
  const bool taken = DoorTakeToken(door.dir, door.clock, sink, flags, name, TokenTiming::FromEnvironment(),
                                   keepWaitingWhileClosing);
  door.call.tokensBlocked = flags.tokensBlocked;
  // Or-ed, not assigned: a close set on the call itself during the wait would be lost under the
  // older copy in flags.
  door.call.doorClosing = door.call.doorClosing || flags.doorClosing;
  return taken;
}

void ReleaseToken(DoorContext& door, std::string_view name) {
  DoorTokenSink sink(door);
  DoorReleaseToken(door.dir, sink, name);
}

void ErrorLog(DoorContext& door, std::string_view text) { AppendErrorLog(door.dir, door.clock, text); }

}  // namespace va
