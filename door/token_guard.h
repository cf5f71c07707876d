// TokenGuard: holds a door token for a scope and releases it on every way
// out of that scope, so a token is never left behind by an early return.
#pragma once

#include <string>
#include <string_view>

#include "door/door_context.h"
#include "door/door_tokens.h"

namespace va {

class TokenGuard {
 public:
  // keep_waiting_while_closing: for the save at the end of a call that ended
  // by time-out or hang-up, which must still get its tokens.
  TokenGuard(DoorContext& door, std::string_view name, bool keep_waiting_while_closing = false)
      : door_(door), name_(name), held_(TakeToken(door, name, keep_waiting_while_closing)) {}
  ~TokenGuard() { Release(); }
  TokenGuard(const TokenGuard&) = delete;
  TokenGuard& operator=(const TokenGuard&) = delete;

  bool held() const { return held_; }
  // Releases early; the destructor then does nothing.
  void Release() {
    if (!held_) return;
    held_ = false;
    ReleaseToken(door_, name_);
  }

 private:
  DoorContext& door_;
  std::string name_;
  bool held_;
};

}  // namespace va
