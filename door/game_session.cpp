// Placeholders: replaced as game loading, player entry, saving, the empire
// reports and the command centers are written.
#include "door/game_session.h"

#include "door/terminal.h"

namespace va {

bool LoadGameAndAdmitPlayer(DoorSession&) { return true; }
void PrepareLoadedGame(DoorSession&) {}
void SaveGame(DoorSession&) {}
void ReleaseGame(DoorSession&) {}

void FunctionNotAvailable(DoorSession& s) {
  SendLine(s, "");
  SendLine(s, "That function is not available yet.");
}

void BriefEmpireReport(DoorSession& s) { FunctionNotAvailable(s); }
void DetailedEmpireReport(DoorSession& s) { FunctionNotAvailable(s); }
void GeneralCommandCenter(DoorSession& s) { FunctionNotAvailable(s); }
void PlanetCommandCenter(DoorSession& s) { FunctionNotAvailable(s); }
void FleetCommandCenter(DoorSession& s) { FunctionNotAvailable(s); }

}  // namespace va
