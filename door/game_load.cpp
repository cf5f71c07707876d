#include "door/game_load.h"

#include <string>

#include "door/player_entry.h"
#include "door/terminal.h"
#include "door/token_guard.h"
#include "gamedb/chains.h"
#include "door/door_tokens.h"
#include "gamedb/file_names.h"
#include "gamedb/missions.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A chain that does not reach its end (a link past the end of the file, a
// foreign record, a loop) loads as far as it goes; the save then writes the
// shortened chain, which repairs it.
void LogBrokenChain(DoorContext& door, std::string_view kind, int empire, const ChainWalk& walk) {
  ErrorLog(door, std::string(kind) + " chain of empire " + std::to_string(empire) + " stops at record " +
                     std::to_string(walk.bad_record) + ": " + std::string(ChainStatusText(walk.status)));
}

// Reads the caller's chain of one kind into `slots`, each slot's self set to
// the record it was read from. With `relink` the slots are sorted by number
// and chained in memory in that order (the save writes the chain so);
// IPBMs are never written back, so their chain ends stay as read.
template <class Chain>
void LoadUnitChain(DoorContext& door, LoadedGame& game, std::vector<typename Chain::Record>& slots,
                   const char* file, const char* token, std::string_view kind, std::string_view logged_name,
                   std::string_view shown_name, bool relink) {
  slots.clear();
  if (door.call.doorClosing || !game.HasPlayer()) return;
  EmpireRecord& empire = game.player();
  if (Chain::First(empire) == 0) return;
  TokenGuard guard(door, token);
  if (!guard.held()) return;
  RecordFile<typename Chain::Record> records(door.dir, file);
  if (!records.Exists()) {
    ReportUnableToOpen(door, logged_name, shown_name);
    return;
  }
  ChainWalk walk = WalkUnitChain<Chain>(records, empire, game.playerEmpire);
  for (int k : walk.records) {
    typename Chain::Record r;
    if (!records.Read(k, r)) break;
    r.self = static_cast<uint16_t>(k);
    slots.push_back(r);
  }
  if (!walk.ok()) LogBrokenChain(door, kind, game.playerEmpire, walk);
  if (relink) {
    SortUnitsByNumber(slots);
    LinkSlotsInOrder(slots, Chain::First(empire), Chain::Last(empire));
  }
}

}  // namespace

void ReportUnableToOpen(DoorContext& door, std::string_view logged_name, std::string_view shown_name) {
  ErrorLog(door, "Unable to open file " + Quoted(logged_name));
  SendLine(door);
  SendLine(door, "Unable to open file " + Quoted(shown_name) + ".   Please notify your sysop!");
  SendLine(door, "Aborting...");
  door.call.doorClosing = true;
}

FileIdentity IdentityOf(const DoorContext& door, std::string_view file) {
  FileIdentity id;
  id.present = door.dir.Identity(file, id.device, id.inode);
  return id;
}

void LoadHeader(DoorContext& door, LoadedGame& game) {
  if (door.call.doorClosing) return;
  TokenGuard guard(door, kAscendraTok);
  if (!guard.held()) return;
  RecordFile<GameHeader> file(door.dir, kHeaderFile);
  if (!file.Read(1, game.header)) {
    ReportUnableToOpen(door, "ascendra.dat", "Ascendra.Dat");
    return;
  }
  game.loadedYear = game.header.year;
}

void LoadEmpires(DoorContext& door, LoadedGame& game) {
  if (door.call.doorClosing) return;
  TokenGuard guard(door, kPlayerTok);
  if (!guard.held()) return;
  RecordFile<EmpireRecord> file(door.dir, kEmpireFile);
  if (!file.ReadAll(game.empires) || game.empires.empty()) {
    game.empires.clear();
    ReportUnableToOpen(door, "players.dat", "Players.Dat");
  }
}

void LoadStarbases(DoorContext& door, LoadedGame& game) {
  LoadUnitChain<StarbaseChain>(door, game, game.bases, kStarbaseFile, kBasesTok, "Starbase", "bases.dat",
                               "bases.Dat", true);
}

void LoadPlanets(DoorContext& door, LoadedGame& game) {
  if (door.call.doorClosing) return;
  TokenGuard guard(door, kPlanetsTok);
  if (!guard.held()) return;
  RecordFile<PlanetRecord> file(door.dir, kPlanetFile);
  size_t wanted = 5u * game.header.empire_count;
  // A planet file shorter than the game needs would leave planet numbers
  // without records; the call cannot go on with it.
  if (!file.ReadAll(game.planets) || game.planets.size() < wanted) {
    game.planets.clear();
    ReportUnableToOpen(door, "planets.dat", "Planets.Dat");
    return;
  }
  game.planets.resize(wanted);
  // The identities are taken here, under a token maintenance holds for its
  // whole run, whether or not the caller has fleets or bases to load.
  game.planetsFile = IdentityOf(door, kPlanetFile);
  game.fleetsFile = IdentityOf(door, kFleetFile);
  game.basesFile = IdentityOf(door, kStarbaseFile);
}

void LoadFleets(DoorContext& door, LoadedGame& game) {
  LoadUnitChain<FleetChain>(door, game, game.fleets, kFleetFile, kFleetsTok, "Fleet", "fleets.dat",
                            "Fleets.Dat", true);
}

void LoadIpbms(DoorContext& door, LoadedGame& game) {
  LoadUnitChain<IpbmChain>(door, game, game.ipbms, kIpbmFile, kDoorIpbmTok, "IPBM", "IPBMs.dat",
                           "IPBMs.Dat", false);
}

void LoadGame(DoorSession& session, LoadedGame& game) {
  LoadHeader(session, game);
  LoadEmpires(session, game);
  if (!session.call.doorClosing) IdentifyCaller(session, game);
  if (!game.HasPlayer()) return;
  LoadStarbases(session, game);
  LoadPlanets(session, game);
  LoadFleets(session, game);
  LoadIpbms(session, game);
  if (!session.call.doorClosing) {
    StatusScreen(session, game);
    NameNewWorlds(session, game);
  }
  session.stacked.clear();
}

int FirstOwnPlanet(const LoadedGame& game) {
  if (!game.HasPlayer() || game.player().planet_count == 0) return 0;
  for (int n = 1; n <= game.planetCount(); ++n)
    if (game.planet(n).owner == game.playerEmpire) return n;
  return 0;
}

void DropStaleEscorts(LoadedGame& game) {
  for (StarbaseRecord& base : game.bases) {
    if (base.escort_fleet_id == 0) continue;
    bool guarded = false;
    for (const FleetRecord& fleet : game.fleets) {
      if (fleet.fleet_id != base.escort_fleet_id) continue;
      guarded = fleet.mission == kMissionGuardStarbase && fleet.x == base.x && fleet.y == base.y &&
                RoundedDepth(fleet.z) == RoundedDepth(base.z) && fleet.target_id == base.base_id;
      break;
    }
    if (!guarded) base.escort_fleet_id = 0;
  }
}

void PrepareLoadedGame(LoadedGame& game) {
  game.currentPlanet = FirstOwnPlanet(game);
  DropStaleEscorts(game);
}

}  // namespace va
