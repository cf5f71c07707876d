#include "rules/contacts.h"

namespace va {

// Not built yet: objects do not notice each other.
bool ResolveContacts(RulesContext&, int) { return false; }

}  // namespace va
