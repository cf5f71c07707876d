// The door's signals: a hang-up or termination request is carrier loss, so
// the door runs its normal exit (and saves); a write to a closed socket or
// pipe must not kill it.
#pragma once

namespace va {

// Ignores SIGPIPE and turns SIGHUP and SIGTERM into a flag. Call once.
void InstallDoorSignals();
// True once SIGHUP or SIGTERM arrived.
bool HangupSignalled();
// For tests: sets or clears the flag.
void SetHangupSignalled(bool value);

}  // namespace va
