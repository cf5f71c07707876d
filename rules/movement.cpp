#include "rules/movement.h"

#include <cmath>
#include <utility>
#include <vector>

#include "gamedb/real48.h"
#include "rules/merge.h"
#include "rules/sightings.h"
#include "rules/visibility.h"

namespace va {

namespace {

constexpr uint8_t kStarbaseSpeed = 1;
constexpr uint8_t kIpbmSpeed = 7;
constexpr double kWeeksPerYear = 52.0;

// The distance covered in a week at each whole speed (sectors a year), the
// same division the step would make.
struct WeekDistances {
  double d[256];
  constexpr WeekDistances() : d() {
    for (int i = 0; i < 256; ++i) d[i] = i / kWeeksPerYear;
  }
};
constexpr WeekDistances kWeekDistance;

// Where a unit's step aims: the centre of its target sector, at the target
// depth. The point's floors are the sector itself (x + 0.5 for a whole x).
struct Aim {
  int x, y;
  SpacePoint point;
};
Aim AimAt(int tx, int ty, int tz) { return {tx, ty, {tx + 0.5, ty + 0.5, static_cast<double>(TargetDepth(tz))}}; }

template <class Record>
SpacePoint PointOf(const Record& r) {
  return {r.x + r.frac_x, r.y + r.frac_y, r.z};
}

// One week's step of `s` sectors; `other_sector` tells whether `from` lies
// outside the target's sector (then the unit first climbs to open space).
inline SpacePoint StepBy(const SpacePoint& from, const SpacePoint& t, double s, bool other_sector) {
  SpacePoint c = from;
  if (other_sector || t.z < c.z) {
    if (s > c.z) {
      s -= c.z;
      c.z = 0;
    } else {
      c.z -= s;
      s = 0;
    }
  }
  if (s > 0) {
    double dx = t.x - c.x, dy = t.y - c.y;
    double d = std::sqrt(dx * dx + dy * dy);
    double travelled;
    if (d <= s) {
      travelled = d;
      s -= d;
    } else {
      travelled = s;
      s = 0;
    }
    if (s > 0) {
      c.x = t.x;
      c.y = t.y;
      if (t.z > 0) c.z = std::min(c.z + s, t.z);
    } else if (d > 0) {
      c.x += travelled * dx / d;
      c.y += travelled * dy / d;
    }
  }
  return c;
}

// Splits a continuous position back into sector and fraction. The fraction
// is kept as the record file will hold it, so that the sector stays the one
// the position is in after a save and a load.
template <class Record>
void StorePoint(Record& r, const SpacePoint& p) {
  double fx = MapFloor(p.x), fy = MapFloor(p.y);
  r.x = static_cast<uint8_t>(fx);
  r.y = static_cast<uint8_t>(fy);
  r.frac_x = StorableFraction(p.x - fx);
  r.frac_y = StorableFraction(p.y - fy);
  r.z = p.z;
}

// The work entry follows the record's place. Most weeks a unit stays in its
// place, where the index has nothing to do.
void FollowPlace(GameState& game, int index, int x, int y, double z) {
  const WorkEntry& w = game.work[index];
  const bool in_system = InSystem(z);
  if (w.x != x || w.y != y || w.in_system != in_system) game.SetWorkPlace(index, x, y, in_system);
}

// Records the new place in the work entry; clears the marks when the sector
// or rounded depth changed. Returns whether it changed. Part of every step,
// so kept in line with it.
[[gnu::always_inline]] inline bool SettlePlace(RulesContext& ctx, int index, int old_x, int old_y, double old_z, int x, int y, double z) {
  bool changed = old_x != x || old_y != y || RoundedDepth(old_z) != RoundedDepth(z);
  FollowPlace(ctx.game, index, x, y, z);
  if (changed) ClearSightingMarks(ctx, index);
  return changed;
}

// The record stands exactly on the point its step aims at. A step from
// there lands on the same point and stores the same fields, so the record
// need not be touched.
bool ExactlyAtTarget(const FleetRecord& f, const Aim& aim) {
  return f.x == aim.x && f.y == aim.y && f.frac_x == 0.5 && f.frac_y == 0.5 && f.z == aim.point.z;
}

// Steps the record toward `aim`; returns whether its sector or rounded
// depth changed.
template <class Record>
bool MoveRecord(RulesContext& ctx, int index, Record& r, const Aim& aim, uint8_t speed) {
  if (speed == 0) return false;
  const int old_x = r.x, old_y = r.y;
  const double old_z = r.z;
  const SpacePoint from = PointOf(r);
  const bool other_sector = MapFloor(from.x) != aim.x || MapFloor(from.y) != aim.y;
  StorePoint(r, StepBy(from, aim.point, kWeekDistance.d[speed], other_sector));
  return SettlePlace(ctx, index, old_x, old_y, old_z, r.x, r.y, r.z);
}

void MoveFleet(RulesContext& ctx, int index, const WorkEntry& w) {
  GameState& game = ctx.game;
  // A step writes the position alone, and a fleet's visibility reads the
  // position only through whether the fleet is inside a system and whether
  // it stands at its target, both settled by its sector and rounded depth.
  // So the record is taken without FleetOf, and the kept visibility
  // forgotten only when one of those two changed: most weeks of a voyage
  // keep it. A fleet at rest, or one already exactly at its target, keeps
  // its record as it is.
  FleetRecord& f = game.fleets[w.record - 1];
  if (f.speed == 0) return;
  const Aim aim = AimAt(f.target_x, f.target_y, f.target_z);
  if (ExactlyAtTarget(f, aim)) {
    FollowPlace(game, index, f.x, f.y, f.z);  // all a step that changes nothing does
    return;
  }
  const bool was_inside = InSystem(f.z), was_there = FleetAtTarget(f);
  if (MoveRecord(ctx, index, f, aim, f.speed) && (InSystem(f.z) != was_inside || FleetAtTarget(f) != was_there))
    game.ForgetVisibility(w.record);
}

void MoveStarbase(RulesContext& ctx, EscortIndex* escorts, int index) {
  GameState& game = ctx.game;
  WorkEntry& be = game.work[index];
  StarbaseRecord& base = game.BaseOf(be);
  const Aim aim = AimAt(base.target_x, base.target_y, base.assignment);
  const SpacePoint here = PointOf(base);
  if (here.x == aim.point.x && here.y == aim.point.y && here.z == aim.point.z) return;

  EscortIndex local;
  if (escorts == nullptr) {
    local.Build(game);
    escorts = &local;
  }
  int escort = escorts->Escort(game, index);
  bool changed = MoveRecord(ctx, index, base, aim, kStarbaseSpeed);
  if (escort >= 0) {
    FleetRecord& f = game.FleetOf(game.work[escort]);
    f.x = base.x;
    f.y = base.y;
    f.frac_x = base.frac_x;
    f.frac_y = base.frac_y;
    f.z = base.z;
    f.target_x = base.x;
    f.target_y = base.y;
    f.target_z = static_cast<uint8_t>(RoundedDepth(base.z));
    game.SetWorkPlace(escort, base.x, base.y, InSystem(base.z));
    if (changed) ClearSightingMarks(ctx, escort);
  }
  if (!changed) return;
  // The other guards follow the base: those already beside it join the
  // escort, the rest are sent after it. Merging kills guards, so the list
  // is copied first.
  std::vector<int> guards = escorts->Guards(game, be.owner, base.base_id);
  for (int i : guards) {
    const WorkEntry& w = game.work[i];
    if (i == escort || !w.alive) continue;
    FleetRecord& f = game.FleetOf(w);
    f.target_x = base.x;
    f.target_y = base.y;
    f.target_z = static_cast<uint8_t>(RoundedDepth(base.z));
    bool beside = w.x == base.x && w.y == base.y && w.in_system == InSystem(base.z);
    if (beside && escort >= 0) MergeFleets(ctx, escort, i);
  }
}

}  // namespace

double Distance(const SpacePoint& a, const SpacePoint& b) {
  double h = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  if (h > 0) return h + a.z + b.z;
  return std::fabs(a.z - b.z);
}

SpacePoint StepToward(const SpacePoint& from, const SpacePoint& t, double speed) {
  if (speed <= 0) return from;
  const bool other_sector = MapFloor(from.x) != MapFloor(t.x) || MapFloor(from.y) != MapFloor(t.y);
  return StepBy(from, t, speed / kWeeksPerYear, other_sector);
}

void MoveObject(RulesContext& ctx, int index, EscortIndex* escorts) {
  GameState& game = ctx.game;
  WorkEntry& w = game.work[index];
  if (!w.alive) return;
  switch (w.kind) {
    case WorkKind::kFleet:
      MoveFleet(ctx, index, w);
      break;
    case WorkKind::kStarbase:
      MoveStarbase(ctx, escorts, index);
      break;
    case WorkKind::kIpbm: {
      IpbmRecord& m = game.IpbmOf(w);
      MoveRecord(ctx, index, m, AimAt(m.target_x, m.target_y, m.target_z), kIpbmSpeed);
      break;
    }
  }
}

}  // namespace va
