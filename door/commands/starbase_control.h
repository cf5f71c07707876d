// Starbase control: hauling a starbase to a new place or halting it, the
// warning when a world's build orders depend on it, its review and list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/loaded_game.h"
#include "gamedb/starbase_record.h"

namespace va {

// The starbase stands where its orders put it: target sector reached at the
// assigned depth.
bool StarbaseAtRest(const StarbaseRecord& base);
// Stops it where it stands.
void HaltStarbase(StarbaseRecord& base);
// Sends it towards (x, y); depth 1 = a world's system, 0 = open space.
void OrderStarbaseMove(StarbaseRecord& base, int x, int y, double depth);

// The planet (number) at the starbase's place whose build orders need the
// starbase's support, or 0. Another arrived starbase of the empire at the
// same world takes the load, so then the answer is 0.
int PlanetReliesOnStarbase(const LoadedGame& game, size_t baseIndex);

// The reliance warning's lines, wrapped for the screen by the name's length.
std::vector<std::string> RelianceWarning(const std::string& planetName, int baseId);

// The M and R commands of the starbase menu, and their dialogues once the
// starbase is chosen.
void MoveOrHaltStarbase(DoorSession& s);
void MoveOrHaltStarbaseAt(DoorSession& s, size_t baseIndex);
void ReviewStarbase(DoorSession& s);
void ReviewStarbaseAt(DoorSession& s, size_t baseIndex);

}  // namespace va
