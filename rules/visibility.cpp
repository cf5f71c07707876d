#include "rules/visibility.h"

#include <array>
#include <cmath>

#include "rules/game_state.h"

namespace va {

namespace {
constexpr double kMissionFactor[14] = {1.0, 1.0, 1.0, 2.0, 1.0, 1.1, 20.0, 20.0, 20.0, 1.2, 1.5, 2.0, 2.0, 1.0};

// What a fleet at its post does by mission (missions from 16 up do nothing
// special): patrols, world guards and scouts pursue their contacts, a guard
// at its starbase stays with the base; patrols watch hardest.
constexpr int kPostMissions = 16;
constexpr uint32_t kPursuesAtPost = 1u << 3 | 1u << 5 | 1u << 10 | 1u << 11;
constexpr uint32_t kStaysAtPost = 1u << 4;
constexpr double kWatchAtPost[kPostMissions] = {1.0, 1.0, 1.0, 10.0, 1.0, 5.0, 1.0, 1.0,
                                                1.0, 1.0, 5.0, 5.0, 1.0, 1.0, 1.0, 1.0};
static_assert(!(kPursuesAtPost & 1u) && !(kStaysAtPost & 1u) && kWatchAtPost[0] == 1.0,
              "row 0 stands for a fleet with no post duty");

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

bool FleetAtPost(const FleetRecord& f) { return (f.speed == 0) | FleetAtTarget(f); }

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

double FleetWatchfulness(const FleetRecord& f) { return FleetWatchOf(f).watchfulness; }

bool StarbaseObserves(const StarbaseRecord& b) { return !b.in_transit; }

double StarbaseWatchfulness(const StarbaseRecord& b) {
  if (!StarbaseObserves(b)) return 0;
  return InSystem(b.z) ? 25.0 : 30.0;
}

bool FleetIntercepts(const FleetRecord& f) { return FleetWatchOf(f).intercepts; }

// Looked up without a branch: every observer of the contact step comes here,
// and whether it is at its post, and its mission, are beyond prediction.
FleetWatch FleetWatchOf(const FleetRecord& f) {
  const unsigned on_duty = FleetAtPost(f) & (f.mission < kPostMissions);
  const unsigned row = f.mission & (0u - on_duty);  // 0 off duty
  const bool pursues = kPursuesAtPost >> row & 1u;
  const bool stays = kStaysAtPost >> row & 1u;
  return {kWatchAtPost[row], static_cast<bool>(pursues | ((f.roe != 0) & !stays))};
}

}  // namespace va
