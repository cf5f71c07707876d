// The contact step of one object after its move: sightings and
// identification, the encounter decision and battles.
#pragma once

#include <cstdint>

#include "rules/rules_context.h"

namespace va {

// Returns true when a battle took place (the step stops early after one).
bool ResolveContacts(RulesContext& ctx, int entry_index);

namespace contacts_detail {
// What an observer brings to the test of which place entries it draws for.
// Words each, as the vector variants load them.
struct DrawTest {
  uint64_t mark_mask;  // 3, or 0 for an observer that holds no marks
  uint64_t shift;      // where the observer's marks sit in each marks word
  uint64_t owner;      // the observer's empire: its objects (the observer too) are passed by
  uint64_t table;      // bit kind * 4 + mark: whether such an object is drawn for
};
// The entries of `list` (n <= 64 of them) that the observer draws for, as
// bits in list order. Every variant must give the same bits; the contact
// step uses the fastest this processor runs.
using DrawMaskFn = uint64_t (*)(const PlaceEntry* list, int n, const DrawTest& test);
struct DrawMaskVariant {
  const char* name;
  DrawMaskFn fn;
};
// The variants this processor can run; ends with {nullptr, nullptr}.
const DrawMaskVariant* DrawMaskVariants();
// The table of a starbase observer, or of a fleet that intercepts or not.
uint16_t DrawTable(bool base_observer, bool intercepts);
}  // namespace contacts_detail

}  // namespace va
