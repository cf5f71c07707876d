// The General Command Center's P: the empire's profile (ranks, production,
// efficiency, points, the units in active duty and in stardock). The empire
// reports print it too.
#pragma once

#include <array>
#include <cstdint>

#include "door/door_session.h"

namespace va {

struct ProfileFigures {
  int productionRank = 0;  // 1 = largest; 0 when the empire is not player-owned
  int planetRank = 0;
  int64_t potentialSum = 0;
  int64_t availablePoints = 0;  // whole part of each planet's stored points, summed
  std::array<int64_t, 8> stardock{};  // [1..7] by unit type
  int64_t armiesOnPlanets = 0;
  int64_t groundBatteries = 0;
  int64_t destroyers = 0, cruisers = 0, battleships = 0, scouts = 0, transports = 0, etacs = 0;
  int64_t loadedTransports = 0;
  int starbases = 0;
};

ProfileFigures ComputeProfile(const LoadedGame& game);
// "0.0%" without potential, else production x 100 / potential to one decimal.
std::string EfficiencyText(int64_t production, int64_t potential);

void ShowProfile(DoorSession& s);

}  // namespace va
