#include "gamedb/travel.h"

#include <algorithm>
#include <cmath>

namespace va {

namespace {

// Reals read from the files carry the old 40-bit mantissa; a quotient that
// lands a hair above a whole number is that whole number.
constexpr double kSlack = 1e-9;

// Along one axis: from the unit's place to the target sector's near edge,
// or to its centre for an in-system target.
double AxisDistance(int from, double frac, int to, bool toCentre) {
  if (from == to) return std::fabs(frac - 0.5);
  const double edge = from < to ? (to - from) - frac : (from + frac - to) - 1.0;
  return toCentre ? edge + 0.5 : edge;
}

int WholeYears(double distance, double speed) {
  const double years = std::ceil(distance / speed - kSlack);
  return static_cast<int>(std::clamp(years, 0.0, 255.0));
}

}  // namespace

UnitPlace PlaceOf(const FleetRecord& f) { return {f.x, f.y, f.frac_x, f.frac_y, f.z}; }
UnitPlace PlaceOf(const StarbaseRecord& b) { return {b.x, b.y, b.frac_x, b.frac_y, b.z}; }

bool AtTarget(const UnitPlace& from, int tx, int ty, double targetDepth) {
  return from.x == tx && from.y == ty && RoundedDepth(from.z) == RoundedDepth(targetDepth);
}

double TravelDistance(const UnitPlace& from, int tx, int ty, double t, bool shortcut) {
  if (shortcut && AtTarget(from, tx, ty, t)) return 0;
  const bool toCentre = t == 1.0;
  const double dx = AxisDistance(from.x, from.frac_x, tx, toCentre);
  const double dy = AxisDistance(from.y, from.frac_y, ty, toCentre);
  double d = std::sqrt(dx * dx + dy * dy);
  // Leaving the present system and entering the target's cost their depths.
  if (from.x == tx && from.y == ty)
    d += std::fabs(t - from.z);
  else
    d += from.z + t;
  return d;
}

double TravelDistance(const FleetRecord& fleet, int tx, int ty, double t) {
  return TravelDistance(PlaceOf(fleet), tx, ty, t);
}

int TravelYears(const FleetRecord& fleet, int tx, int ty, double t, bool atCurrentSpeed) {
  const UnitPlace from = PlaceOf(fleet);
  if (AtTarget(from, tx, ty, t)) return 0;
  int speed = atCurrentSpeed && fleet.speed > 0 ? fleet.speed : fleet.max_speed;
  // A record without a maximum speed moves at what its ships allow.
  if (speed <= 0) speed = MaxSpeed(fleet);
  return WholeYears(TravelDistance(from, tx, ty, t), speed);
}

int StarbaseTravelYears(const StarbaseRecord& base, int tx, int ty, double t) {
  return WholeYears(TravelDistance(PlaceOf(base), tx, ty, t, false), 1.0);
}

}  // namespace va
