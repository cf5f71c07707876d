// Placeholders: replaced as game loading, player entry, saving, the empire
// reports and the command centers are written.
#include "door/game_session.h"

#include "door/game_load.h"
#include "door/game_save.h"
#include "door/terminal.h"

namespace va {

bool LoadGameAndAdmitPlayer(DoorSession& s) {
  LoadGame(s, s.game);
  return s.game.HasPlayer() && !s.call.doorClosing;
}
void PrepareLoadedGame(DoorSession& s) { PrepareLoadedGame(s.game); }
void SaveGame(DoorSession& s) { SaveGame(s, s.game); }
void ReleaseGame(DoorSession& s) { s.game = LoadedGame{}; }

void FunctionNotAvailable(DoorSession& s) {
  SendLine(s, "");
  SendLine(s, "That function is not available yet.");
}

void BriefEmpireReport(DoorSession& s) { FunctionNotAvailable(s); }
void DetailedEmpireReport(DoorSession& s) { FunctionNotAvailable(s); }
void PlanetCommandCenter(DoorSession& s) { FunctionNotAvailable(s); }
void FleetCommandCenter(DoorSession& s) { FunctionNotAvailable(s); }

}  // namespace va
