// Sightings and identification: one observer in the contact step notices a
// foreign object in its place, designates it (FS-n, BS-n), identifies it and
// reports; the sighting marks of Main.Tem record how far each empire's
// knowledge of each object has come.
#pragma once

#include <cstdint>
#include <string>

#include "rules/rules_context.h"

namespace va {

enum SightingMarkValue : uint8_t { kUnseen = 0, kSighted = 1, kIdentified = 2, kEngaged = 3 };

// What `empire` knows of the object of work entry `entry`.
uint8_t SightingMark(RulesContext& ctx, int entry, int empire);
// Raises the mark to at least `value` (marks never fall during contacts).
void RaiseSightingMark(RulesContext& ctx, int entry, int empire, uint8_t value);
// Forgets what every empire knew of the object (it changed place). Marks
// change only through these two, which keep the place index's copy.
void ClearSightingMarks(RulesContext& ctx, int entry);

// "3 large, 2 medium and 1 small" (only the classes present).
std::string SizeClassesText(const FleetRecord& fleet);
// "FS-" / "BS-" + place in this year's work-list order.
std::string FleetDesignation(int entry);
std::string BaseDesignation(int entry);

// A fleet mover meets a foreign fleet or starbase. Returns true when a
// battle took place (the mover's contacts stop for this week).
bool FleetMeetsFleet(RulesContext& ctx, int mover, int other);
bool FleetMeetsStarbase(RulesContext& ctx, int mover, int base_entry);
// A starbase at its post watches a foreign fleet or starbase.
void StarbaseWatches(RulesContext& ctx, int base_entry, int other);

// The same three after the observer's draw succeeded, `m` being the mark it
// held before (and `intercepts` whether the fleet pursues contacts): the
// contact step makes the draws itself from the place's compact list.
bool FleetSightsFleet(RulesContext& ctx, int mover, int other, uint8_t m, bool intercepts);
bool FleetSightsStarbase(RulesContext& ctx, int mover, int base_entry, uint8_t m, bool intercepts);
void StarbaseIdentifies(RulesContext& ctx, int base_entry, int other, uint8_t m);

}  // namespace va
