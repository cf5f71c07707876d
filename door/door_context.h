// DoorContext: everything one call of the door works on. Door code takes it
// by reference; main builds it from the real platform objects, tests from
// FakeClock, HeadlessConsole and MemoryLink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "door/door_call.h"
#include "gamedb/setup_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/game_dir.h"
#include "platform/link.h"
#include "platform/rng.h"

namespace va {

// One character of the current line with the attribute it was shown in.
struct LineChar {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const LineChar&) const = default;
};
using SavedLine = std::vector<LineChar>;

// The character layer's state (receive ring, output flags, mirror, colours)
// and the call control's own counters.
struct TerminalState {
  static constexpr int kRingSize = 2000;
  static constexpr size_t kMaxLine = 255;
  // Escape sequences longer than this are dropped rather than collected on.
  static constexpr size_t kMaxEscape = 32;

  std::array<uint8_t, kRingSize + 1> ring{};  // slots 1..2000
  uint16_t writeSlot = 1;
  uint16_t readSlot = 1;
  int16_t pending = 0;
  bool afterCr = false;  // the last byte received was a carriage return

  bool pauseOutput = false;
  bool abortOutput = false;
  SavedLine currentLine;
  std::string escape;        // the sequence being collected, from ESC
  bool collecting = false;
  bool inChat = false;
  int getKeyDepth = 0;

  // Colour layer.
  bool ansiColors = false;
  bool brightText = true;
  int savedCol = 0;
  int savedRow = 0;

  // Call control.
  int lastShownMinute = 1000;
  int warnThreshold = 5;
  bool timeExpired = false;
  std::string chatLine;
  // Set when the process got SIGHUP or SIGTERM, or the line failed.
  bool lineLost = false;
};

struct DoorContext {
  DoorContext(Clock& clock_, Rng& rng_, GameDir& dir_, Console& console_, Link& link_)
      : clock(clock_), rng(rng_), dir(dir_), console(console_), link(link_) {}

  DoorCall call;
  SetupRecord setup = DoorSetupDefaults();
  Clock& clock;
  Rng& rng;
  GameDir& dir;
  Console& console;
  Link& link;
  TerminalState term;

  Screen& screen() { return console.screen(); }
  bool remote() const { return call.comPort != 0; }

  // The setup values in force before setup.dat is read.
  static SetupRecord DoorSetupDefaults() {
    SetupRecord setup;
    setup.snoop_enabled = true;
    setup.keystroke_timeout = 5;
    setup.remote_timeout_enabled = true;
    setup.local_timeout_enabled = true;
    setup.minimum_time = 0;
    return setup;
  }
};

}  // namespace va
