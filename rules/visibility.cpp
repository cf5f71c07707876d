#include "rules/visibility.h"

#include <array>
#include <cmath>

#include "rules/game_state.h"

namespace va {

namespace {
constexpr double kMissionFactor[14] = {1.0, 1.0, 1.0, 2.0, 1.0, 1.1, 20.0, 20.0, 20.0, 1.2, 1.5, 2.0, 2.0, 1.0};

// Every fleet's visibility is worked out every week: the factors that depend
// on one small whole number are looked up, with the very values the
// expressions give.
constexpr int kScoutTable = 256;
const std::array<double, 256> kSpeedFactor = [] {
  std::array<double, 256> t{};
  for (int s = 0; s < 256; ++s) t[s] = 1 + s / 10.0;
  return t;
}();
const std::array<double, kScoutTable> kScoutTerm = [] {
  std::array<double, kScoutTable> t{};
  for (int n = 0; n < kScoutTable; ++n) t[n] = std::sqrt(3.0 * n);
  return t;
}();
}  // namespace

double MissionVisibilityFactor(int mission) { return mission >= 0 && mission <= 13 ? kMissionFactor[mission] : 1.0; }

double FleetVisibility(const FleetRecord& f) {
  // The products are whole numbers well beyond 16 bits for big fleets; they
  // are summed in 32 bits so that they cannot wrap.
  uint32_t large = 45u * (static_cast<uint32_t>(f.battleships) + f.etacs);
  uint32_t medium = 30u * (static_cast<uint32_t>(f.cruisers) + f.empty_transports + f.loaded_transports);
  uint32_t small = 15u * static_cast<uint32_t>(f.destroyers);
  double v = std::sqrt(static_cast<double>(large) + medium + small);
  if (InSystem(f.z)) v *= 5;
  v += f.scouts < kScoutTable ? kScoutTerm[f.scouts] : std::sqrt(3.0 * f.scouts);
  if (FleetAtTarget(f) || f.mission == 0) v *= MissionVisibilityFactor(f.mission);
  v *= kSpeedFactor[f.speed];
  return v / 52;
}

bool StarbaseObserves(const StarbaseRecord& b) { return !b.in_transit; }

double StarbaseWatchfulness(const StarbaseRecord& b) {
  if (!StarbaseObserves(b)) return 0;
  return InSystem(b.z) ? 25.0 : 30.0;
}

}  // namespace va
