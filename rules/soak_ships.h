// Random ship counts for the soak tests' fleets.
#pragma once

#include <cstdint>

#include "gamedb/fleet_record.h"
#include "platform/rng.h"

namespace va::test {

// Each count is drawn below its limit (0: none of that type).
struct ShipLimits {
  int battleships = 0, cruisers = 0, destroyers = 0, scouts = 0, etacs = 0, empty_transports = 0,
      loaded_transports = 0;
};

// Draws the fleet's seven ship counts; a fleet left without any ship gets
// one of the `fallback` type. `max_speed` follows the ships.
inline void DrawShips(FleetRecord& f, Rng& rng, const ShipLimits& below, uint16_t FleetRecord::*fallback) {
  auto draw = [&](int n) { return static_cast<uint16_t>(n > 1 ? rng.Below(static_cast<uint32_t>(n)) : 0); };
  f.battleships = draw(below.battleships);
  f.cruisers = draw(below.cruisers);
  f.destroyers = draw(below.destroyers);
  f.scouts = draw(below.scouts);
  f.etacs = draw(below.etacs);
  f.empty_transports = draw(below.empty_transports);
  f.loaded_transports = draw(below.loaded_transports);
  if (f.TotalShips() == 0) f.*fallback = 1;
  f.max_speed = MaxSpeed(f);
}

}  // namespace va::test
