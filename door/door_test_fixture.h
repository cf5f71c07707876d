// A call built from fakes: a fake clock, a headless console with scripted
// local keys and an in-memory line whose caller side can be scripted to
// type, or to hang up, after a given number of polls.
#pragma once

#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "door/door_context.h"
#include "door/signals.h"
#include "door/terminal.h"

namespace va {

// A door-side MemoryLink that runs scheduled events on its n-th Read.
class ScriptedLink : public MemoryLink {
 public:
  explicit ScriptedLink(std::shared_ptr<MemoryLine> line) : MemoryLink(line, true) {}
  size_t Read(uint8_t* out, size_t size) override {
    ++reads_;
    if (auto it = events_.find(reads_); it != events_.end()) it->second();
    if (every_read) every_read();
    return MemoryLink::Read(out, size);
  }
  // After `polls` more reads, run `event`.
  void At(int polls, std::function<void()> event) { events_[reads_ + polls] = std::move(event); }
  void TypeAt(int polls, std::string bytes) {
    At(polls, [this, bytes] { line().to_door.insert(line().to_door.end(), bytes.begin(), bytes.end()); });
  }
  void HangUpAt(int polls) {
    At(polls, [this] { line().carrier = false; });
  }
  int reads() const { return reads_; }
  // Runs on every read (after any scheduled event).
  std::function<void()> every_read;

 private:
  int reads_ = 0;
  std::map<int, std::function<void()>> events_;
};

struct DoorFixture {
  explicit DoorFixture(int comPort = 1, int minutes = 60)
      : clock(LocalTime{2024, 3, 5, 14, 0, 0, 2}), rng(1), dir("."),
        line(std::make_shared<MemoryLine>()), link(line), door(clock, rng, dir, console, link) {
    SetHangupSignalled(false);
    door.call.comPort = static_cast<uint8_t>(comPort);
    door.call.localDisplay = true;
    door.call.minutesLeft = static_cast<int16_t>(minutes);
    door.call.startMinute = 14 * 60;
    SetCallEnd(door.call, 2);
    SetSpeedText(door.call);
    door.setup.keystroke_timeout = 0;  // tests that want inactivity set it
    OpenPort(door);
  }
  std::string Sent() {
    std::string sent(line->to_caller.begin(), line->to_caller.end());
    line->to_caller.clear();
    return sent;
  }
  std::string Row(int row) {
    const auto text = console.screen().RowText(row);
    std::string s(text.begin(), text.end());
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Hands the sysop's keys to the console one at a time, each once the one
  // before has been taken and the door has polled the line a few times, as a
  // person typing would.
  void SysopTypes(std::vector<int> keys) {
    auto queue = std::make_shared<std::deque<int>>(keys.begin(), keys.end());
    auto idle = std::make_shared<int>(0);
    auto sent = std::make_shared<size_t>(0);
    link.every_read = [this, queue, idle, sent] {
      if (queue->empty() || console.KeyPressed()) return;
      if (line->to_caller.size() != *sent) {  // the door is still talking
        *sent = line->to_caller.size();
        *idle = 0;
        return;
      }
      if (++*idle < 5) return;
      *idle = 0;
      console.PushKey(queue->front());
      queue->pop_front();
    };
  }
  void AdvanceMinutes(int minutes) { clock.Advance(int64_t{minutes} * 60000); }

  FakeClock clock;
  Rng rng;
  GameDir dir;
  HeadlessConsole console;
  std::shared_ptr<MemoryLine> line;
  ScriptedLink link;
  DoorContext door;
};

inline bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace va
