// Choosing a planet by its coordinates. Each mode keeps its own default for
// the rest of the call (s.commands); a choice in the stardock or building
// mode also becomes the own-planet default.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

enum class PlanetMode {
  kOwn,       // one of the caller's planets
  kForeign,   // a planet of another empire or of nobody
  kAny,       // any planet
  kStardock,  // one of the caller's planets with units in stardock
  kBuilding,  // one of the caller's planets with points to build
};

// Prints the title and asks for X and Y (with the mode's default, or a
// valid `suggestion`, offered). Returns the planet number, or 0 when the
// caller aborted or nothing can be chosen (the reason has been shown).
// With a single candidate it is chosen without questions.
int SelectPlanet(DoorSession& s, std::string_view title, PlanetMode mode, int suggestion = 0);

// The build figures of planet n among the caller's starbases; false / 0 for
// a number out of range.
int32_t PointsAvailable(const LoadedGame& game, int planet);
bool CanAffordAnything(const LoadedGame& game, int planet);
bool HasPointsToBuild(const LoadedGame& game, int planet);
bool HasUnitsInStardock(const LoadedGame& game, int planet);

}  // namespace va
