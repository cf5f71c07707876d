/*
 * Puts an empire's name or a place, its bracket left open, straight into the composer: reserve
 * room, let a writer fill it, report the end through Written.
 */
#include "rules/report_pieces.h"

#include "rules/game_state.h"

namespace va {

void AppendEmpireName(RulesContext& ctx, int empire) {
  ReportComposer& r = ctx.report;
  const std::string& name = ctx.game.Empire(empire).empire_name;
  r.Written(WriteEmpireName(r.WriteSpace(EmpireNameRoom(name)), name, empire));
}

void AppendPlaceOpen(ReportComposer& r, int x, int y, double z) {
  r.Written(WritePlaceOpen(r.WriteSpace(kPlaceRoom), x, y, InSystem(z)));
}

}  // namespace va
