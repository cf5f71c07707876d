// Test fixture for the sysop utility's screens: a game directory, a fake
// clock, seeded random numbers and a console that plays a script of keys,
// keeps a picture of the screen at every wait for a key and can change the
// files at a chosen key (as a door or maintenance running meanwhile would).
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/rng.h"
#include "util/game_files.h"
#include "util/new_game.h"
#include "util/sysop_utility.h"
#include "util/test_dir.h"

namespace va::screen_test {

constexpr int F(int n) { return ExtendedKey(kScanF1 + n - 1); }
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kUp = ExtendedKey(kScanUp), kDown = ExtendedKey(kScanDown), kLeft = ExtendedKey(kScanLeft),
              kRight = ExtendedKey(kScanRight), kCtrlEnd = ExtendedKey(kScanCtrlEnd);

class ScriptConsole : public HeadlessConsole {
 public:
  void Present() override {
    std::string text;
    for (int row = 1; row <= Screen::kHeight; ++row) {
      auto r = screen().RowText(row);
      text.append(r.begin(), r.end());
      text.push_back('\n');
    }
    shots.push_back(text);
  }
  int ReadKey() override {
    const int key = HeadlessConsole::ReadKey();
    if (key >= 0) {
      ++keys_read;
      auto it = before_key.find(keys_read);
      if (it != before_key.end()) it->second();
    }
    return key;
  }
  // A script of keys: plain characters, or any key code.
  ScriptConsole& Type(const std::string& text) {
    PushKeys(text);
    return *this;
  }
  ScriptConsole& Key(int key) {
    PushKey(key);
    return *this;
  }
  // How many keys have been pushed so far: the number of the next key is
  // this plus one.
  int pushed() const { return static_cast<int>(keys_left()) + keys_read; }

  std::vector<std::string> shots;
  // Runs just before key n (from 1) reaches the program.
  std::map<int, std::function<void()>> before_key;
  int keys_read = 0;
};

// Row `row` (1-based) of a screen picture.
inline std::string Row(const std::string& shot, int row) { return shot.substr(static_cast<size_t>(row - 1) * 81, 80); }

struct UtilityRun {
  explicit UtilityRun(uint64_t seed = 11) : rng(seed) {}

  int Go() {
    VautilContext ctx{clock, rng, dir, console, out};
    return RunSysopUtility(ctx);
  }
  // The first picture holding `text`, or "" when none does.
  std::string ShotWith(const std::string& text) const {
    for (const std::string& s : console.shots)
      if (s.find(text) != std::string::npos) return s;
    return "";
  }
  std::string LastShot() const { return console.shots.empty() ? "" : console.shots.back(); }

  void MakeSetup() {
    bool created = false, adopted = false;
    std::string error;
    EnsureSetup(dir, created, adopted, error);
  }
  // A game of n empires from its own random numbers (seed), as vautil
  // --new-game writes it.
  NewGame MakeGame(int n, uint64_t seed = 5) {
    Rng game_rng(seed);
    NewGame game = CreateNewGame(n, game_rng, {}, EveryDay());
    std::string error;
    WriteNewGameFiles(dir, game, error);
    return game;
  }
  std::vector<EmpireRecord> Empires() {
    std::vector<EmpireRecord> e;
    RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(e);
    return e;
  }
  EmpireRecord Empire(int k) {
    EmpireRecord e;
    RecordFile<EmpireRecord>(dir, kEmpireFile).Read(k, e);
    return e;
  }
  void PutEmpire(int k, const EmpireRecord& e) { RecordFile<EmpireRecord>(dir, kEmpireFile).Write(k, e); }
  GameHeader Header() {
    GameHeader h;
    RecordFile<GameHeader>(dir, kHeaderFile).Read(1, h);
    return h;
  }
  SetupRecord Setup() {
    SetupRecord s;
    RecordFile<SetupRecord>(dir, kSetupFile).Read(1, s);
    return s;
  }

  testing_dir::TempGameDir t;
  FakeClock clock;
  Rng rng;
  GameDir dir{t.path()};
  ScriptConsole console;
  std::ostringstream out;
};

}  // namespace va::screen_test
