// A call on an in-memory line for the fuzz targets: fake clock, headless
// console, and a caller who hangs up once the typed bytes are used up and the
// door has waited a while, so no input can keep a target waiting forever.
#pragma once

#include <memory>
#include <string>

#include "door/door_session.h"
#include "door/terminal.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/link.h"
#include "platform/rng.h"

namespace va::fuzz {

class HangingUpLink : public MemoryLink {
 public:
  explicit HangingUpLink(std::shared_ptr<MemoryLine> line) : MemoryLink(line, true) {}
  size_t Read(uint8_t* out, size_t size) override {
    if (line().to_door.empty() && ++idle_reads_ > 40) line().carrier = false;
    if (!line().to_door.empty()) idle_reads_ = 0;
    // Output nobody reads is thrown away, so a long call needs no memory.
    if (line().to_caller.size() > 4096) line().to_caller.clear();
    return MemoryLink::Read(out, size);
  }

 private:
  int idle_reads_ = 0;
};

struct FuzzCall {
  explicit FuzzCall(GameDir& dir)
      : clock(LocalTime{2024, 3, 5, 14, 0, 0, 2}), rng(7), line(std::make_shared<MemoryLine>()), link(line),
        s(clock, rng, dir, console, link) {}
  void OpenRemote(bool ansi) {
    s.call.comPort = 1;
    s.call.localDisplay = true;
    s.call.minutesLeft = 60;
    s.call.startMinute = 14 * 60;
    s.term.ansiColors = ansi;
    SetCallEnd(s.call, 2);
    SetSpeedText(s.call);
    s.setup.keystroke_timeout = 0;
    OpenPort(s);
  }
  void Type(const uint8_t* data, size_t size) { line->to_door.insert(line->to_door.end(), data, data + size); }

  FakeClock clock;
  Rng rng;
  HeadlessConsole console;
  std::shared_ptr<MemoryLine> line;
  HangingUpLink link;
  DoorSession s;
};

}  // namespace va::fuzz
