/*
 * Asks for a ranking order and passes it to ListEmpires, giving up on A, on the third invalid
 * answer or when the door closes.
 */
#include "door/commands/rankings_list.h"

#include "door/ansi.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {

void RankEmpires(DoorSession& s) {
  // Without a player there is no page length to read, so 24 lines are used.
  const EmpireListView view{&s.game.empires, s.game.playerEmpire,
                            s.game.HasPlayer() ? s.game.player().page_lines : 24};
  for (int wrong = 0; !s.call.doorClosing;) {
    SendLine(s);
    SendText(s, "Rank empires by <" + Highlight(s, "I") + ">D, <" + Highlight(s, "P") + ">roduction, <" +
                    Highlight(s, "N") + ">umber of planets or <" + Highlight(s, "A") + ">bort? [" +
                    Highlight(s, "I") + "] -> ");
    const std::string answer = UpperText(NextCommand(s));
    if (s.call.doorClosing) return;
    const int order = answer.empty() || answer == "I" ? 1 : answer == "P" ? 2 : answer == "N" ? 3 : 0;
    if (order != 0) {
      PagingState paging = kPagingAsk;
      ListEmpires(s, view, order, 3, paging);
      return;
    }
    if (answer == "A") break;
    SendLine(s, "Error - \"" + answer + "\" is not a valid response");
    if (++wrong == 3) break;
  }
  SendLine(s);
  SendLine(s, "Aborted.");
}

}  // namespace va
