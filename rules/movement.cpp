#include "rules/movement.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// One week's step of `s` sectors. `climbs`: whether the unit first climbs
// toward open space (see Climbs).
inline SpacePoint StepBy(const SpacePoint& from, const SpacePoint& t, double s, bool climbs) {
  SpacePoint c = from;
  if (climbs) {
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

// A step climbs toward open space first when it leaves its sector or when
// it stands deeper than its target.
bool Climbs(const SpacePoint& from, const SpacePoint& t, bool other_sector) { return other_sector || t.z < from.z; }

// The same for a unit's step, whose distance is a positive number from the
// table: a unit at depth +0 (open space) is left as it is by the climb, so
// its sector is not worked out. (The target point's floors are its sector.)
[[gnu::always_inline]] inline bool RecordClimbs(const SpacePoint& from, const Aim& aim) {
  if (std::bit_cast<uint64_t>(from.z) == 0) return false;
  return Climbs(from, aim.point, MapFloor(from.x) != aim.x || MapFloor(from.y) != aim.y);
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

// Moves the record's position one week toward `aim`. Returns whether its
// sector or rounded depth changed: one expression, not a branch for each
// test, as the tests go either way from one unit to the next.
template <class Record>
bool StepRecord(Record& r, const Aim& aim, double week_distance) {
  const int old_x = r.x, old_y = r.y;
  const SpacePoint from = PointOf(r);
  StorePoint(r, StepBy(from, aim.point, week_distance, RecordClimbs(from, aim)));
  return (old_x != r.x) | (old_y != r.y) | (RoundedDepth(from.z) != RoundedDepth(r.z));
}

bool WorkEntryAt(const WorkEntry& w, int x, int y, double z) {
  return (w.x == x) & (w.y == y) & (w.in_system == InSystem(z));
}

// The work entry follows the record's place.
void FollowPlace(GameState& game, int index, int x, int y, double z) {
  if (!WorkEntryAt(game.work[index], x, y, z)) game.SetWorkPlace(index, x, y, InSystem(z));
}

// After a step: the work entry follows the record, and the marks are
// cleared when the sector or rounded depth changed (`changed`). Most weeks
// a unit stays in its place, where there is nothing to do; the rest is out
// of line, so that the usual step needs the fewest saved registers.
bool PlaceToSettle(const WorkEntry& w, bool changed, int x, int y, double z) {
  return changed | !WorkEntryAt(w, x, y, z);
}
[[gnu::noinline]] void SettlePlace(RulesContext& ctx, int index, bool changed, int x, int y, double z) {
  FollowPlace(ctx.game, index, x, y, z);
  if (changed) ClearSightingMarks(ctx, index);
}

// The record stands exactly on the point its step aims at. A step from
// there lands on the same point and stores the same fields, so the record
// need not be touched.
// Tested as one word of differences: units at their target and units on
// their way come mixed. (0.5 has one pattern of bits.)
template <class Record>
bool ExactlyAtTarget(const Record& r, const Aim& aim) {
  constexpr uint64_t kHalf = std::bit_cast<uint64_t>(0.5);
  const uint64_t differences = (std::bit_cast<uint64_t>(r.frac_x) ^ kHalf) | (std::bit_cast<uint64_t>(r.frac_y) ^ kHalf) |
                               static_cast<uint64_t>((r.x ^ aim.x) | (r.y ^ aim.y));
  return (differences == 0) & (r.z == aim.point.z);
}

// Steps the record toward `aim` at `speed` (not 0) and settles its place;
// returns whether its sector or rounded depth changed.
template <class Record>
bool MoveRecord(RulesContext& ctx, int index, Record& r, const Aim& aim, uint8_t speed) {
  const bool changed = StepRecord(r, aim, kWeekDistance.d[speed]);
  if (PlaceToSettle(ctx.game.work[index], changed, r.x, r.y, r.z)) SettlePlace(ctx, index, changed, r.x, r.y, r.z);
  return changed;
}

// A fleet's place settles as any unit's; its kept visibility is forgotten
// when whether it is inside a system or at its target changed, which only a
// change of place can do. Out of line: the usual week does not come here.
[[gnu::noinline]] void SettleFleet(RulesContext& ctx, int index, bool changed, int old_x, int old_y, double old_z) {
  GameState& game = ctx.game;
  const int record = game.work[index].record;
  const FleetRecord& f = game.fleets[record - 1];
  SettlePlace(ctx, index, changed, f.x, f.y, f.z);
  if (!changed) return;
  // Where it stood, with its target: all the two tests read. Not a copy of
  // the record, whose stored bytes lie on a line the step does not read.
  FleetRecord before;
  before.x = static_cast<uint8_t>(old_x);
  before.y = static_cast<uint8_t>(old_y);
  before.z = old_z;
  before.target_x = f.target_x;
  before.target_y = f.target_y;
  before.target_z = f.target_z;
  if (InSystem(f.z) != InSystem(before.z) || FleetAtTarget(f) != FleetAtTarget(before)) game.ForgetVisibility(record);
}

void MoveFleet(RulesContext& ctx, int index, const WorkEntry& w) {
  // A step writes the position alone, and a fleet's visibility reads the
  // position only through whether the fleet is inside a system and whether
  // it stands at its target, both settled by its sector and rounded depth.
  // So the record is taken without FleetOf, and the kept visibility
  // forgotten only when one of those two changed (see SettleFleet): most
  // weeks of a voyage keep it. A fleet at rest, or one already exactly at
  // its target, keeps its record as it is.
  FleetRecord& f = ctx.game.fleets[w.record - 1];
  if (f.speed == 0) return;
  const Aim aim = AimAt(f.target_x, f.target_y, f.target_z);
  if (ExactlyAtTarget(f, aim)) {
    FollowPlace(ctx.game, index, f.x, f.y, f.z);  // all a step that changes nothing does
    return;
  }
  const int old_x = f.x, old_y = f.y;
  const double old_z = f.z;
  const bool changed = StepRecord(f, aim, kWeekDistance.d[f.speed]);
  if (PlaceToSettle(w, changed, f.x, f.y, f.z)) SettleFleet(ctx, index, changed, old_x, old_y, old_z);
}

void MoveIpbm(RulesContext& ctx, int index, const WorkEntry& w) {
  IpbmRecord& m = ctx.game.IpbmOf(w);
  const Aim aim = AimAt(m.target_x, m.target_y, m.target_z);
  if (ExactlyAtTarget(m, aim))
    FollowPlace(ctx.game, index, m.x, m.y, m.z);  // as for a fleet: all a step that changes nothing does
  else
    MoveRecord(ctx, index, m, aim, kIpbmSpeed);
}

// The step of a starbase away from its target point, with its escort and
// guards.
void StepStarbase(RulesContext& ctx, EscortIndex& escorts, int index, const Aim& aim) {
  GameState& game = ctx.game;
  WorkEntry& be = game.work[index];
  StarbaseRecord& base = game.BaseOf(be);
  int escort = escorts.Escort(game, index);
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
  std::vector<int> guards = escorts.Guards(game, be.owner, base.base_id);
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

// Out of line: its frame (an escort index, a list of guards) would weigh on
// every fleet's step.
[[gnu::noinline]] void MoveStarbase(RulesContext& ctx, EscortIndex* escorts, int index) {
  const StarbaseRecord& base = ctx.game.BaseOf(ctx.game.work[index]);
  const Aim aim = AimAt(base.target_x, base.target_y, base.assignment);
  const SpacePoint here = PointOf(base);
  if (here.x == aim.point.x && here.y == aim.point.y && here.z == aim.point.z) return;
  if (escorts != nullptr) return StepStarbase(ctx, *escorts, index, aim);
  EscortIndex local;  // set up only when needed: it is not free
  local.Build(ctx.game);
  StepStarbase(ctx, local, index, aim);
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
  return StepBy(from, t, speed / kWeeksPerYear, Climbs(from, t, other_sector));
}

void MoveObject(RulesContext& ctx, int index, EscortIndex* escorts) {
  const WorkEntry& w = ctx.game.work[index];
  if (!w.alive) return;
  switch (w.kind) {
    [[likely]] case WorkKind::kFleet:
      MoveFleetEntry(ctx, index);
      break;
    case WorkKind::kStarbase:
      MoveStarbaseEntry(ctx, index, escorts);
      break;
    case WorkKind::kIpbm:
      MoveIpbmEntry(ctx, index);
      break;
  }
}

void MoveFleetEntry(RulesContext& ctx, int index) { MoveFleet(ctx, index, ctx.game.work[index]); }

void MoveStarbaseEntry(RulesContext& ctx, int index, EscortIndex* escorts) { MoveStarbase(ctx, escorts, index); }

void MoveIpbmEntry(RulesContext& ctx, int index) { MoveIpbm(ctx, index, ctx.game.work[index]); }

}  // namespace va
