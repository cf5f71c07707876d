// Whole game directories from the input: the nine game files written to a
// scratch directory, then the integrity check, vadump's reading of every
// file and chain, and the door's load of the game, each of which must
// refuse or accept the files without a fault.
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "door/door_session.h"
#include "door/game_load.h"
#include "door/terminal.h"
#include "fuzz/fuzz_input.h"
#include "gamedb/file_names.h"
#include "maint/integrity_check.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/link.h"
#include "platform/rng.h"
#include "rules/game_state.h"
#include "tools/dump.h"

namespace {

const char* const kFiles[] = {va::kHeaderFile, va::kSetupFile,   va::kEmpireFile,  va::kPlanetFile, va::kFleetFile,
                              va::kStarbaseFile, va::kIpbmFile,  va::kMessageFile, va::kReportFile};

va::fuzz::ScratchGameDir& Scratch() {
  static va::fuzz::ScratchGameDir dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& scratch = Scratch();
  scratch.Clear();
  va::fuzz::Pieces pieces(data, size);
  const uint8_t absent = pieces.Byte();  // bit f: file f is not written at all
  for (size_t f = 0; f < std::size(kFiles); ++f) {
    std::vector<uint8_t> bytes = pieces.Next();
    if (absent & (1u << (f % 8)) && f < 8) continue;
    std::ofstream(scratch.path() + "/" + kFiles[f], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  va::GameDir dir(scratch.path());
  {
    va::GameState game;
    std::vector<uint8_t> header;
    if (dir.ReadAll(va::kHeaderFile, header) && header.size() >= va::GameHeader::kSize)
      game.header = va::GameHeader::Decode(va::Bytes(header.data(), va::GameHeader::kSize));
    std::string why;
    va::RunIntegrityCheck(dir, va::kDataFiles, game, &why);
  }
  {
    std::ostringstream out;
    va::RunVadump(dir, {}, out);
  }
  {
    va::FakeClock clock(va::LocalTime{2024, 3, 5, 14, 0, 0, 2});
    va::Rng rng(7);
    va::HeadlessConsole console;
    auto line = std::make_shared<va::MemoryLine>();
    line->carrier = false;  // nobody to answer a question: the load must end on its own
    va::MemoryLink link(line, true);
    va::DoorSession s(clock, rng, dir, console, link);
    s.call.comPort = 1;
    s.call.localDisplay = true;
    s.call.minutesLeft = 60;
    s.call.callerFirstName = "Jane";
    s.call.callerFullName = "JANE DOE                 ";
    va::OpenPort(s);
    va::LoadGame(s, s.game);
  }
  return 0;
}
