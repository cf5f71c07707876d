// vafix: the repair utility. It verifies every game file, writes consistent
// work copies (*.new), cross-checks fleet missions against starbases and
// fleets and, on the sysop's word, puts the copies in place of the data
// files. It takes no tokens, but refuses to run while any token file exists
// unless the sysop insists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>

#include "platform/game_dir.h"

namespace va {

// The sysop's keys: one byte per key, -1 at the end of input (taken as Esc).
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual int NextKey() = 0;
};

struct FixContext {
  FixContext(GameDir& d, std::ostream& o, KeySource& k) : dir(d), out(o), keys(k) {}

  GameDir& dir;
  std::ostream& out;
  KeySource& keys;
  // A terminal: the screen is cleared and running counts are rewritten in
  // place. Otherwise (a log) each count is printed once, when it is final.
  bool terminal = false;
  // Stand-ins for the system's figures, for tests.
  std::optional<uint64_t> available_memory_bytes;
  std::optional<uint64_t> free_disk_bytes;
  // Called after each step of putting the repaired files in place (the
  // marker, each file); the kill tests end the process there.
  std::function<void()> after_replace_step;
};

// Runs the whole utility and returns its exit code: 0 when the game was
// repaired or the sysop said no, 1 when it halted on a problem (every failure
// is also reported on the console). A replacement that an earlier run left
// half done (Repair.Tok exists) is finished first, from the *.new copies.
int RunFix(FixContext& context);

}  // namespace va
