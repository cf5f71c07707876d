// A call for the prompt, menu and start-up tests: fake clock, headless
// console, in-memory line, and a temporary game directory when asked for.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/door_test_fixture.h"
#include "door/terminal.h"
#include "tests/support/temp_dir.h"

namespace va {

// The tests' temporary directory, under the door tests' older name.
using ScratchDir = test::TempDir;

struct SessionFixture {
  explicit SessionFixture(const std::string& dir_path = ".", LocalTime now = LocalTime{2024, 3, 5, 14, 0, 0, 2})
      : clock(now), rng(7), dir(dir_path), line(std::make_shared<MemoryLine>()), link(line),
        s(clock, rng, dir, console, link) {}

  // A remote call with an hour left and no inactivity limit, port open.
  void OpenRemoteCall() {
    s.call.comPort = 1;
    s.call.localDisplay = true;
    s.call.minutesLeft = 60;
    s.call.startMinute = static_cast<uint16_t>(clock.Now().hour * 60 + clock.Now().minute);
    SetCallEnd(s.call, clock.Now().day_of_week);
    SetSpeedText(s.call);
    s.setup.keystroke_timeout = 0;
    OpenPort(s);
  }
  void Type(const std::string& bytes) { line->to_door.insert(line->to_door.end(), bytes.begin(), bytes.end()); }
  // Types each answer once the door has gone quiet and taken all input, as a
  // caller who reads before typing would (so pauses are seen, not skipped).
  void TypeWhenAsked(std::vector<std::string> answers) {
    auto queue = std::make_shared<std::deque<std::string>>(answers.begin(), answers.end());
    auto idle = std::make_shared<int>(0);
    auto sent = std::make_shared<size_t>(0);
    link.every_read = [this, queue, idle, sent] {
      if (queue->empty() || !line->to_door.empty() || s.term.pending > 0) return;
      if (line->to_caller.size() != *sent) {
        *sent = line->to_caller.size();
        *idle = 0;
        return;
      }
      if (++*idle < 3) return;
      *idle = 0;
      Type(queue->front());
      queue->pop_front();
    };
  }
  std::string Sent() {
    std::string sent(line->to_caller.begin(), line->to_caller.end());
    line->to_caller.clear();
    return sent;
  }
  std::string Row(int row) const {
    const auto text = console.screen().RowText(row);
    std::string r(text.begin(), text.end());
    const size_t end = r.find_last_not_of(' ');
    return end == std::string::npos ? "" : r.substr(0, end + 1);
  }
  // Every row of the local screen, trimmed, one per line.
  std::string ScreenText() const {
    std::string all;
    for (int row = 1; row <= Screen::kHeight; ++row) all += Row(row) + "\n";
    return all;
  }

  FakeClock clock;
  Rng rng;
  GameDir dir;
  HeadlessConsole console;
  std::shared_ptr<MemoryLine> line;
  ScriptedLink link;  // can type or hang up after some polls
  DoorSession s;
};

inline bool Has(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}
inline int CountOf(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

}  // namespace va
