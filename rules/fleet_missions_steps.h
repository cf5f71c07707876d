// Inside the fleet mission step: the shared terms (at the target, hold,
// leave the system), the report helper and the step of each mission.
#pragma once

#include <string>

#include "rules/fleet_missions.h"

namespace va::missions {

// The fleet's sector and depth equal its target exactly.
bool AtTarget(const FleetRecord& f);
bool InTargetSector(const FleetRecord& f);
// Mission 0 in place: own sector, rounded depth, speed 0.
void Hold(FleetRecord& f);
// Mission 1 out to the open space of the fleet's own sector.
void LeaveSystem(FleetRecord& f);
// The speed a fleet sets out at: its top speed (recomputed when unset).
uint8_t RequiredSpeed(FleetRecord& f);
// "System(x,y" of the fleet's target sector, without the bracket.
std::string TargetSystem(const FleetRecord& f);
std::string Quoted(const std::string& name);
// Knowledge mark of empire `empire` for planet `planet`.
uint8_t& Mark(GameState& game, int planet, int empire);

// Composes and delivers one report of the fleet to its owner; the heading
// names the mission the fleet has when it is called.
void SendFleetReport(RulesContext& ctx, const FleetRecord& f, const std::string& text);
// A world mission whose target sector holds no world ends where it arrives.
void EndWithoutWorld(RulesContext& ctx, FleetRecord& f);

void MoveMission(RulesContext& ctx, FleetRecord& f);
void SeekHomeMission(RulesContext& ctx, FleetRecord& f);
void PatrolMission(RulesContext& ctx, FleetRecord& f);
void GuardStarbaseMission(RulesContext& ctx, const UnitDirectory& dir, int index);
void GuardWorldMission(RulesContext& ctx, FleetRecord& f);
void AssaultGate(RulesContext& ctx, int index);
void ViewMission(RulesContext& ctx, FleetRecord& f);
void ScoutSectorMission(RulesContext& ctx, FleetRecord& f);
void ScoutSystemMission(RulesContext& ctx, FleetRecord& f);
void ColonizeMission(RulesContext& ctx, FleetRecord& f);
void JoinMission(RulesContext& ctx, const UnitDirectory& dir, int index);

}  // namespace va::missions
