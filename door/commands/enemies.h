// The General Command Center's E: declaring an empire an enemy or neutral
// (the caller's enemy flags, saved with the empire record at the end of the
// call) and listing the empires declared enemies.
#pragma once

#include "door/door_session.h"

namespace va {

void DeclareEnemies(DoorSession& s);
// Whether the caller has declared any empire an enemy.
bool HasEnemies(const LoadedGame& game);

}  // namespace va
