// The encounter decision: when a fleet has identified a foreign fleet or
// starbase in its place, its mission, the other's apparent intent, the
// enemy declarations and its rules of engagement decide whether it tries to
// fight, ignores, avoids or gives up its mission. Also the interception of
// one fleet by another and the turn for safety after a refusal.
#pragma once

#include <string>

#include "rules/rules_context.h"

namespace va {

// Report levels of a decision: 2 adds its texts to the report under
// construction (the identification report), 3 is silent.
constexpr int kDecisionReported = 2;
constexpr int kDecisionSilent = 3;

// The strength the ROE compares: ships, plus 30 for a fleet holding at the
// base it guards. Wider than 16 bits so that no sum wraps.
int EncounterStrength(const FleetRecord& fleet);
// A starbase counts 30 alone; with an escort, the escort's strength.
int StarbaseEncounterStrength(RulesContext& ctx, int base_entry);

struct Interception {
  bool success = false;
  bool surprise = false;
};
// Interception of the fleet of entry `other` by the fleet of entry `mover`.
Interception Intercept(RulesContext& ctx, int mover, int other);

struct EncounterDecision {
  bool fight = false;
  bool surprise = false;  // from the interception, for the battle
};
EncounterDecision DecideAboutFleet(RulesContext& ctx, int mover, int other, int level);
EncounterDecision DecideAboutStarbase(RulesContext& ctx, int mover, int base_entry, int level);

// What a fleet on mission 6, 7, 8 or 12 comes to do: "bombard", "invade",
// "blitz", "colonize"; "" for other missions.
const char* IntentVerb(int mission);

// "planet \"name\", located in System(x,y). " or "the planet in System(x,y). "
std::string DestinationWorldText(const PlanetRecord& world, int x, int y);
// The same text appended to a report.
void AppendDestinationWorld(ReportComposer& report, const PlanetRecord& world, int x, int y);

// After a refusal: heads for the nearest other friendly world (mission 2).
// When there is none and `leave_when_none`, the fleet leaves the system
// (mission 1 to its own sector's open space). Texts go to the report unless
// `silent`. Returns whether a friendly world was found.
bool TurnForSafety(RulesContext& ctx, FleetRecord& fleet, bool silent, bool leave_when_none);

}  // namespace va
