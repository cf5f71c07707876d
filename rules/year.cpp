/*
 * Plays one year, raising its number last so reports carry the year played.
 */
#include "rules/year.h"

#include "rules/computer_empires.h"
#include "rules/economy.h"
#include "rules/weekly_loop.h"

namespace va {

void RunGameYear(RulesContext& ctx) {
  ComputerEmpireOrders(ctx);
  RunEconomy(ctx);
  RunWeeks(ctx);
  ++ctx.game.header.year;
}

}  // namespace va
