#include "rules/visibility.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "rules/game_state.h"

namespace va {

namespace {
constexpr double kMissionFactor[14] = {1.0, 1.0, 1.0, 2.0, 1.0, 1.1, 20.0, 20.0, 20.0, 1.2, 1.5, 2.0, 2.0, 1.0};

bool Scouting(int mission) { return mission == 10 || mission == 11; }
}  // namespace

bool FleetAtTarget(const FleetRecord& f) {
  int tz = f.target_z > 1 ? 1 : f.target_z;
  return f.x == f.target_x && f.y == f.target_y && RoundedDepth(f.z) == tz;
}

bool FleetAtPost(const FleetRecord& f) { return f.speed == 0 || FleetAtTarget(f); }

double MissionVisibilityFactor(int mission) { return mission >= 0 && mission <= 13 ? kMissionFactor[mission] : 1.0; }

double FleetVisibility(const FleetRecord& f) {
  // The products are whole numbers well beyond 16 bits for big fleets; they
  // are summed in 32 bits so that they cannot wrap.
  uint32_t large = 45u * (static_cast<uint32_t>(f.battleships) + f.etacs);
  uint32_t medium = 30u * (static_cast<uint32_t>(f.cruisers) + f.empty_transports + f.loaded_transports);
  uint32_t small = 15u * static_cast<uint32_t>(f.destroyers);
  double v = std::sqrt(static_cast<double>(large) + medium + small);
  if (InSystem(f.z)) v *= 5;
  v += std::sqrt(3.0 * f.scouts);
  if (FleetAtTarget(f) || f.mission == 0) v *= MissionVisibilityFactor(f.mission);
  v *= 1 + f.speed / 10.0;
  return v / 52;
}

namespace {

// Every input of FleetVisibility; the depth by its bits.
struct VisibilityInputs {
  uint16_t ships[7];
  uint8_t place[7];
  uint8_t pad[3] = {};
  uint64_t z_bits;
};
static_assert(sizeof(VisibilityInputs) == 32, "compared bytewise: no padding");

VisibilityInputs InputsOf(const FleetRecord& f) {
  VisibilityInputs k;
  k.ships[0] = f.battleships;
  k.ships[1] = f.etacs;
  k.ships[2] = f.cruisers;
  k.ships[3] = f.empty_transports;
  k.ships[4] = f.loaded_transports;
  k.ships[5] = f.destroyers;
  k.ships[6] = f.scouts;
  k.place[0] = f.x;
  k.place[1] = f.y;
  k.place[2] = f.target_x;
  k.place[3] = f.target_y;
  k.place[4] = f.target_z;
  k.place[5] = f.mission;
  k.place[6] = f.speed;
  std::memcpy(&k.z_bits, &f.z, sizeof k.z_bits);
  return k;
}

struct RememberedVisibility {
  VisibilityInputs inputs;
  double value = 0;
  bool known = false;
};

}  // namespace

double RememberedFleetVisibility(const FleetRecord& f, int record) {
  // Keyed by all inputs, the memo is right whichever game the record
  // belongs to.
  static thread_local std::vector<RememberedVisibility> memo;
  if (record < 1) return FleetVisibility(f);
  if (static_cast<size_t>(record) > memo.size()) memo.resize(static_cast<size_t>(record) + 1024);
  RememberedVisibility& r = memo[record - 1];
  VisibilityInputs k = InputsOf(f);
  if (r.known && std::memcmp(&r.inputs, &k, sizeof k) == 0) return r.value;
  r.inputs = k;
  r.value = FleetVisibility(f);
  r.known = true;
  return r.value;
}

double StarbaseVisibility() { return 90.0 / 52; }

double FleetWatchfulness(const FleetRecord& f) {
  if (!FleetAtPost(f)) return 1.0;
  if (f.mission == 3) return 10.0;
  if (f.mission == 5 || Scouting(f.mission)) return 5.0;
  return 1.0;
}

bool StarbaseObserves(const StarbaseRecord& b) { return !b.in_transit; }

double StarbaseWatchfulness(const StarbaseRecord& b) {
  if (!StarbaseObserves(b)) return 0;
  return InSystem(b.z) ? 25.0 : 30.0;
}

bool FleetIntercepts(const FleetRecord& f) {
  if (FleetAtPost(f)) {
    // A guard at its starbase stays with the base.
    if (f.mission == 4) return false;
    if (f.mission == 3 || f.mission == 5 || Scouting(f.mission)) return true;
  }
  return f.roe != 0;
}

}  // namespace va
