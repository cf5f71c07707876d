// The door's token takes for one call, and TokenGuard, which holds a token
// for a scope and releases it on every way out of that scope.
//
// The door's flags live in DoorCall; the token routines work on a
// DoorTokenFlags, so each take copies them in and back out.
#pragma once

#include <string>
#include <string_view>

#include "door/door_context.h"
#include "door/terminal.h"
#include "gamedb/error_log.h"
#include "gamedb/tokens.h"

namespace va {

// Token lines go to the caller (and the local screen) and to Errors.Txt.
class DoorTokenSink : public TokenSink {
 public:
  explicit DoorTokenSink(DoorContext& door) : door_(door) {}
  void ShowLine(std::string_view line) override { SendLine(door_, line); }
  void LogLine(std::string_view line) override { AppendErrorLog(door_.dir, door_.clock, line); }

 private:
  DoorContext& door_;
};

// keep_waiting_while_closing: for the save at the end of a call that ended by
// time-out or hang-up, which must still get its tokens.
inline bool TakeCallToken(DoorContext& door, std::string_view name, bool keep_waiting_while_closing = false) {
  DoorTokenFlags flags{door.call.tokensBlocked, door.call.doorClosing, door.call.checkMainTok};
  DoorTokenSink sink(door);
  bool taken = DoorTakeToken(door.dir, door.clock, sink, flags, name, TokenTiming::FromEnvironment(),
                             keep_waiting_while_closing);
  door.call.tokensBlocked = flags.tokensBlocked;
  door.call.doorClosing = flags.doorClosing;
  return taken;
}

inline void ReleaseCallToken(DoorContext& door, std::string_view name) {
  DoorTokenSink sink(door);
  DoorReleaseToken(door.dir, sink, name);
}

class TokenGuard {
 public:
  TokenGuard(DoorContext& door, std::string_view name, bool keep_waiting_while_closing = false)
      : door_(door), name_(name), held_(TakeCallToken(door, name, keep_waiting_while_closing)) {}
  ~TokenGuard() { Release(); }
  TokenGuard(const TokenGuard&) = delete;
  TokenGuard& operator=(const TokenGuard&) = delete;

  bool held() const { return held_; }
  void Release() {
    if (!held_) return;
    held_ = false;
    ReleaseCallToken(door_, name_);
  }

 private:
  DoorContext& door_;
  std::string name_;
  bool held_;
};

}  // namespace va
