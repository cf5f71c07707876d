/*
 * Turns the status that ends a chain walk into a fixed phrase, a view of a literal that stays
 * valid.
 */
#include "gamedb/chains.h"

namespace va {

std::string_view ChainStatusText(ChainStatus status) {
  switch (status) {
    case ChainStatus::kOk: return "intact";
    case ChainStatus::kBadLink: return "link past the end of the file or out of step";
    case ChainStatus::kWrongOwner: return "record of another owner";
    case ChainStatus::kLoop: return "chain runs in a circle";
    case ChainStatus::kReadError: return "read error";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

}  // namespace va
