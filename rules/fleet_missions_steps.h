// Inside the fleet mission step: the shared terms (at the target, hold,
// leave the system), the report helper and the step of each mission.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "rules/fleet_missions.h"
#include "rules/movement.h"
#include "rules/report_pieces.h"

namespace va::missions {

inline bool InTargetSector(const FleetRecord& f) { return f.x == f.target_x && f.y == f.target_y; }
// The fleet's sector and depth equal its target exactly.
inline bool AtTarget(const FleetRecord& f) { return InTargetSector(f) && f.z == TargetDepth(f.target_z); }
// Mission 0 in place: own sector, rounded depth, speed 0.
void Hold(FleetRecord& f);
// Mission 1 out to the open space of the fleet's own sector.
void LeaveSystem(FleetRecord& f);
// The speed a fleet sets out at: its top speed (recomputed when unset).
uint8_t RequiredSpeed(FleetRecord& f);
// Knowledge mark of empire `empire` for planet `planet`.
inline uint8_t& Mark(GameState& game, int planet, int empire) {
  if (static_cast<int>(game.knowledge.size()) < game.PlanetCount()) game.knowledge.resize(game.PlanetCount());
  return game.knowledge[planet - 1][empire];
}

// The fleet record of work entry `index` for writing, taken through FleetOf
// (which forgets its kept visibility). The steps read the record const and
// take it for writing only where they change it, so a fleet with nothing to
// do keeps its visibility.
inline FleetRecord& Writable(RulesContext& ctx, int index) { return ctx.game.FleetOf(ctx.game.work[index]); }

// Pieces of a report's text, appended as std::to_string and Ordinal would
// write them, and only when the report is kept: most reports go to computer
// empires, whose text is never composed.
struct Number {
  long long n;
};
struct OrdinalOf {
  long long n;
};
// "System(x,y" or "Sector(x,y", without the closing bracket.
struct PlaceOpenOf {
  int x, y;
  double z;
};
// "System(x,y" of the fleet's target sector, without the bracket.
struct TargetSystemOf {
  const FleetRecord& f;
};
inline void AppendPiece(ReportComposer& r, std::string_view text) { r.Append(text); }
inline void AppendPiece(ReportComposer& r, Number v) { r.AppendNumber(v.n); }
inline void AppendPiece(ReportComposer& r, OrdinalOf v) { r.AppendOrdinal(v.n); }
inline void AppendPiece(ReportComposer& r, const PlaceOpenOf& p) { AppendPlaceOpen(r, p.x, p.y, p.z); }
inline void AppendPiece(ReportComposer& r, const TargetSystemOf& t) {
  AppendPlaceOpen(r, t.f.target_x, t.f.target_y, 1.0);
}
// Text that only some reports carry: a callable that appends it.
template <class F>
  requires std::invocable<F&, ReportComposer&>
void AppendPiece(ReportComposer& r, F& compose) {
  compose(r);
}

// Composes and delivers one report of the fleet to its owner; the heading
// names the mission the fleet has when it is called.
template <class... Pieces>
void SendFleetReport(RulesContext& ctx, const FleetRecord& f, Pieces&&... pieces) {
  ctx.StartReport(f.owner);
  ctx.report.FleetHeading(f);
  if (!ctx.report.discarding()) (AppendPiece(ctx.report, pieces), ...);
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}
// Reports the arrival and stops to await orders: the end of a move, of a
// return home, and of a world mission whose target sector holds no world.
[[gnu::cold, gnu::noinline]] void ArriveAndAwaitOrders(RulesContext& ctx, int index, const FleetRecord& f);

// The step of each mission, all of one type so that the step picks its
// mission's from a table.
using MissionStep = void (*)(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void HoldMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void MoveMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void SeekHomeMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void PatrolMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void GuardStarbaseMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void GuardWorldMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void AssaultGate(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void ViewMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void ScoutSectorMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void ScoutSystemMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void ColonizeMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);
void JoinMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f);

}  // namespace va::missions
