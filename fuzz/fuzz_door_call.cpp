// The door's command prompts fed random keystrokes: a whole call (start-up,
// title, loading, the first-time or main menu and every command center the
// keys reach, the save at the end) on a fresh four-empire game, with the
// input typed by the caller, who hangs up when it is used up. Afterwards no
// token may be left behind and the integrity check must accept the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "door/door_main.h"
#include "door/startup.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_session.h"
#include "gamedb/file_names.h"
#include "maint/integrity_check.h"
#include "platform/rng.h"
#include "rules/game_state.h"
#include "util/game_files.h"
#include "util/new_game.h"

namespace {

class FuzzLineOpener : public va::LineOpener {
 public:
  explicit FuzzLineOpener(std::shared_ptr<va::MemoryLine> line) : line_(std::move(line)) {}
  std::unique_ptr<va::Link> Open(const va::LineChoice&, va::Clock&, std::string&) override {
    return std::make_unique<va::fuzz::HangingUpLink>(line_);
  }

 private:
  std::shared_ptr<va::MemoryLine> line_;
};

// The files of a new game, made once.
const std::map<std::string, std::vector<uint8_t>>& Template() {
  static const auto files = [] {
    std::map<std::string, std::vector<uint8_t>> out;
    va::fuzz::ScratchGameDir scratch;
    va::GameDir dir(scratch.path());
    va::Rng rng(11);
    const va::NewGame game = va::CreateNewGame(4, rng, {}, va::EveryDay());
    std::string error;
    bool created = false, adopted = false;
    if (!va::EnsureSetup(dir, created, adopted, error) || !va::WriteNewGameFiles(dir, game, error)) std::abort();
    for (const std::string& name : dir.List()) dir.ReadAll(name, out[name]);
    return out;
  }();
  return files;
}

va::fuzz::ScratchGameDir& Scratch() {
  static va::fuzz::ScratchGameDir dir;
  return dir;
}

std::string DoorSys() {
  std::string text;
  const char* lines[] = {"COM1:", "19200", "8", "1", "19200", "Y", "Y", "Y", "Y", "Jane Doe", "Somewhere",
                         "555-0100", "555-0101", "secret", "100", "5", "01/01/90", "3600", "60"};
  for (const char* line : lines) text += std::string(line) + "\r\n";
  for (int i = 19; i < 52; ++i) text += "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Template();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;  // long calls teach nothing more, and slow the search
  const auto& scratch = Scratch();
  scratch.Clear();
  for (const auto& [name, bytes] : Template())
    std::ofstream(scratch.path() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(scratch.path() + "/door.sys", std::ios::binary) << DoorSys();

  va::GameDir dir(scratch.path());
  {
    va::FakeClock clock(va::LocalTime{2024, 3, 5, 14, 0, 0, 2});
    va::Rng rng(7);
    va::HeadlessConsole console;
    auto line = std::make_shared<va::MemoryLine>();
    line->to_door.insert(line->to_door.end(), data, data + size);
    FuzzLineOpener opener(line);
    va::ChosenLink chosen(opener);
    va::DoorSession s(clock, rng, dir, console, chosen);
    va::DoorArgs args;
    args.target = scratch.path() + "/door.sys";
    va::RunDoor(s, args, chosen, [](const char*) -> const char* { return nullptr; });
  }
  for (const std::string& name : dir.List())
    if (name.size() > 4 && (name.ends_with(".tok") || name.ends_with(".Tok") || name.ends_with(".TOK"))) std::abort();
  va::GameState game;
  std::vector<uint8_t> header;
  if (!dir.ReadAll(va::kHeaderFile, header) || header.size() < va::GameHeader::kSize) std::abort();
  game.header = va::GameHeader::Decode(va::Bytes(header.data(), va::GameHeader::kSize));
  std::string why;
  if (!va::RunIntegrityCheck(dir, va::kDataFiles, game, &why)) {
    std::fprintf(stderr, "integrity check after a call: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
