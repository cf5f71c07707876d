// The door's token calls on its context: the token protocol's lines go to the
// caller (and the local screen) and to Errors.Txt, and the call's flags
// (tokensBlocked, doorClosing, checkMainTok) are the ones the protocol reads
// and sets.
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "gamedb/tokens.h"

namespace va {

// Shows token lines with SendLine and logs them to Errors.Txt.
class DoorTokenSink : public TokenSink {
 public:
  explicit DoorTokenSink(DoorContext& door) : door_(door) {}
  void ShowLine(std::string_view line) override;
  void LogLine(std::string_view line) override;
  // Also kept in the call, for start-up to tell a caller whose line opens later.
  void ErrorLine(std::string_view line) override;

 private:
  DoorContext& door_;
};

// TakeToken / ReleaseToken for the call. The waits follow TokenTiming's
// environment (VA_TOKEN_WAIT_MS).
bool TakeToken(DoorContext& door, std::string_view name, bool keepWaitingWhileClosing = false);
void ReleaseToken(DoorContext& door, std::string_view name);

// Appends a line to Errors.Txt in the game directory.
void ErrorLog(DoorContext& door, std::string_view text);

}  // namespace va
