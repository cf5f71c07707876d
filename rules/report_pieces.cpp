#include "rules/report_pieces.h"

#include "rules/game_state.h"

namespace va {

void AppendEmpireName(RulesContext& ctx, int empire) {
  ReportComposer& r = ctx.report;
  const std::string& name = ctx.game.Empire(empire).empire_name;
  char* out = r.WriteSpace(name.size() + 16 + kNumberRoom);
  *out++ = '"';
  out = WriteText(out, name);
  out = WriteText(out, "\", (Empire #");
  out = WriteDecimal(out, empire);
  *out++ = ')';
  r.Written(out);
}

void AppendPlaceOpen(ReportComposer& r, int x, int y, double z) {
  r.Written(WritePlaceOpen(r.WriteSpace(kPlaceRoom), x, y, InSystem(z)));
}

}  // namespace va
