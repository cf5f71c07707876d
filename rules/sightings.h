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

}  // namespace va
