// Rankings.Txt (switch /R): the player-controlled empires ranked by empire
// number, by current production and by number of planets.
#pragma once

#include <string>

#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "rules/game_state.h"

namespace va {

// The text of the file for the empires as they stand, dated `now`.
std::string RankingsText(const GameState& game, const LocalTime& now);

// Writes Rankings.Txt, replacing an old one; reports a failure and goes on.
void WriteRankings(MaintContext& ctx, MaintOutput& out, const GameState& game);

}  // namespace va
