// va_game_edit: sets up game states for the end-to-end tests through the
// game-file code, as another program or node would write them.
//
//   va_game_edit DIR stardock PLANET TYPE COUNT
//   va_game_edit DIR add-fleet EMPIRE ID X Y Z DESTROYERS ETACS
//       appended at the end of fleets.dat and the empire's chain, under
//       Fleets.Tok and Player.Tok as a door on another node does
//   va_game_edit DIR add-bases EMPIRE COUNT X Y
//       starbases numbered on from the empire's highest, under Bases.Tok
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/tokens.h"
#include "platform/clock.h"
#include "platform/game_dir.h"

namespace va {
namespace {

class PrintSink : public TokenSink {
 public:
  void ShowLine(std::string_view line) override { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); }
  void LogLine(std::string_view line) override { ShowLine(line); }
};

struct Tokens {
  Tokens(GameDir& dir, std::vector<const char*> names) : dir(dir), names(std::move(names)) {
    auto clock = MakeSystemClock();
    for (const char* n : this->names) {
      if (!DoorTakeToken(dir, *clock, sink, flags, n, TokenTiming::FromEnvironment())) {
        std::fprintf(stderr, "token %s not taken\n", n);
        std::exit(2);
      }
      taken.push_back(n);
    }
  }
  ~Tokens() {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) DoorReleaseToken(dir, sink, *it);
  }
  GameDir& dir;
  std::vector<const char*> names;
  std::vector<const char*> taken;
  PrintSink sink;
  DoorTokenFlags flags;
};

int Fail(const char* what) {
  std::fprintf(stderr, "va_game_edit: %s\n", what);
  return 2;
}

int Stardock(GameDir& dir, int planet, int type, int count) {
  Tokens tokens(dir, {kPlanetsTok});
  RecordFile<PlanetRecord> planets(dir, kPlanetFile);
  PlanetRecord p;
  if (type < 1 || type > 8 || !planets.Read(planet, p)) return Fail("no such planet or unit type");
  p.stardock[type] = count;
  return planets.Write(planet, p) ? 0 : Fail("planets.dat not written");
}

int AddFleet(GameDir& dir, int empire, int id, int x, int y, double z, int destroyers, int etacs) {
  Tokens tokens(dir, {kFleetsTok, kPlayerTok});
  RecordFile<EmpireRecord> empires(dir, kEmpireFile);
  RecordFile<FleetRecord> fleets(dir, kFleetFile);
  EmpireRecord e;
  if (!empires.Read(empire, e)) return Fail("no such empire");
  FleetRecord f;
  f.fleet_id = static_cast<uint16_t>(id);
  f.owner = static_cast<uint8_t>(empire);
  f.x = f.target_x = static_cast<uint8_t>(x);
  f.y = f.target_y = static_cast<uint8_t>(y);
  f.z = z;
  f.target_z = z >= 0.5 ? 1 : 0;
  f.destroyers = static_cast<uint16_t>(destroyers);
  f.etacs = static_cast<uint16_t>(etacs);
  f.max_speed = MaxSpeed(f);
  f.roe = destroyers > 0 ? 6 : 0;
  if (AppendUnit<FleetChain>(fleets, e, f) == 0) return Fail("fleets.dat not written");
  return empires.Write(empire, e) ? 0 : Fail("player.dat not written");
}

int AddBases(GameDir& dir, int empire, int count, int x, int y) {
  Tokens tokens(dir, {kBasesTok, kPlayerTok});
  RecordFile<EmpireRecord> empires(dir, kEmpireFile);
  RecordFile<StarbaseRecord> bases(dir, kStarbaseFile);
  EmpireRecord e;
  if (!empires.Read(empire, e)) return Fail("no such empire");
  int highest = 0;
  for (int k = 1; k <= bases.Count(); ++k) {
    StarbaseRecord b;
    if (bases.Read(k, b) && b.owner == empire && b.base_id > highest) highest = b.base_id;
  }
  for (int i = 1; i <= count; ++i) {
    StarbaseRecord b;
    b.base_id = static_cast<uint16_t>(highest + i);
    b.owner = static_cast<uint8_t>(empire);
    b.x = b.target_x = static_cast<uint8_t>(x);
    b.y = b.target_y = static_cast<uint8_t>(y);
    b.z = 1.0;
    b.assignment = 1;
    if (AppendUnit<StarbaseChain>(bases, e, b) == 0) return Fail("bases.dat not written");
  }
  return empires.Write(empire, e) ? 0 : Fail("player.dat not written");
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  using namespace va;
  std::vector<std::string> a(argv + 1, argv + argc);
  auto n = [&](size_t i) { return i < a.size() ? std::atoi(a[i].c_str()) : 0; };
  if (a.size() < 2) return Fail("usage: va_game_edit DIR stardock|add-fleet|add-bases ...");
  GameDir dir(a[0]);
  if (a[1] == "stardock" && a.size() == 5) return Stardock(dir, n(2), n(3), n(4));
  if (a[1] == "add-fleet" && a.size() == 9)
    return AddFleet(dir, n(2), n(3), n(4), n(5), std::atof(a[6].c_str()), n(7), n(8));
  if (a[1] == "add-bases" && a.size() == 6) return AddBases(dir, n(2), n(3), n(4), n(5));
  return Fail("unknown command or wrong argument count");
}
