/*
 * Runs the load, preparation, save and release of a game on the session's own LoadedGame, s.game.
 */
#include "door/game_session.h"

#include "door/game_load.h"
#include "door/game_save.h"

namespace va {

bool LoadGameAndAdmitPlayer(DoorSession& s) {
  LoadGame(s, s.game);
  // Loading units can still fail after the caller was admitted, so having an empire is not enough.
  return s.game.HasPlayer() && !s.call.doorClosing;
}
void PrepareLoadedGame(DoorSession& s) { PrepareLoadedGame(s.game); }
void SaveGame(DoorSession& s) { SaveGame(s, s.game); }
void ReleaseGame(DoorSession& s) { s.game = LoadedGame{}; }

}  // namespace va
