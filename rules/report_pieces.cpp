#include "rules/report_pieces.h"

#include "rules/game_state.h"

namespace va {

void AppendEmpireName(RulesContext& ctx, int empire) {
  ReportComposer& r = ctx.report;
  r.Append("\"");
  r.Append(ctx.game.Empire(empire).empire_name);
  r.Append("\", (Empire #");
  r.AppendNumber(empire);
  r.Append(")");
}

void AppendPlaceOpen(ReportComposer& r, int x, int y, double z) {
  r.Append(PlaceWord(z));
  r.AppendNumber(x);
  r.Append(",");
  r.AppendNumber(y);
}

}  // namespace va
