/*
 * Lets the caller mark another empire as an enemy or as neutral, or list the enemies.
 * DeclareEnemies runs the prompt and hands E and N to Declare, which changes one flag in the
 * player's record in memory. Both report back through a Step, which decides whether the prompt
 * repeats and how it ends. HasEnemies reads the same flags.
 */
#include "door/commands/enemies.h"

#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

constexpr int kMaxEnemy = 25;  // the enemy flags of a record

EmpireListView View(const DoorSession& s) {
  return EmpireListView{&s.game.empires, s.game.playerEmpire, s.game.player().page_lines};
}

// kDone ends the command quietly, kAbandon ends it with "Aborted.", and kAgain repeats the prompt.
enum class Step { kDone, kAbandon, kAgain };

// E and N; true when the flag was set.
Step Declare(DoorSession& s, bool enemy) {
  SendLine(s, "Enter the ID number of the empire that you");
  SendLine(s, enemy ? "wish to declare an ENEMY or \"0\" to abort." : "wish to declare neutral or \"0\" to abort.");
  const int n = AskEmpireId(s, View(s), 1, 1);
  SendLine(s);
  if (n == 0 || s.call.doorClosing) return Step::kAbandon;
  if (n == s.game.playerEmpire) {
    SendLine(s, enemy ? "You cannot declare yourself an enemy." : "You cannot declare yourself an neutral.");
    return Step::kAbandon;
  }
  // A higher number has no flag in the record, so it must be turned away before it is used as an
  // index.
  if (n > kMaxEnemy) return Step::kAbandon;
  s.game.player().enemy[n] = enemy;
  const std::string& name = s.game.empire(n).empire_name;
  if (enemy) {
    SendLine(s, "Your fleets will now consider \"" + name + "\", (Empire #" + std::to_string(n) + ") your ENEMY.");
  } else {
    SendLine(s, "Your fleets will now consider empire " + name + " neutral.");
  }
  return Step::kDone;
}

}  // namespace

bool HasEnemies(const LoadedGame& game) {
  if (!game.HasPlayer()) return false;
  for (int e = 1; e <= kMaxEnemy; ++e)
    if (game.player().enemy[e]) return true;
  return false;
}

void DeclareEnemies(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  int wrong = 0;
  Step step = Step::kAgain;
  // Only an unrecognised answer leaves the step at kAgain; the other branches all settle it, so
  // one successful declaration ends the command.
  while (step == Step::kAgain && !s.call.doorClosing) {
    SendLine(s);
    SendText(s, "Declare an empire <E>nemy, <N>eutral, <L>ist enemies, or [A]bort? -> ");
    const std::string answer = UpperText(NextCommand(s));
    SendLine(s);
    if (answer.empty() || answer == "A") {
      step = Step::kAbandon;
    } else if (answer == "E" || answer == "N") {
      step = Declare(s, answer == "E");
    } else if (answer == "L") {
      // An empty list counts as abandoned, so "Aborted." follows this message.
      if (!HasEnemies(s.game)) {
        SendLine(s, "You have declared no enemies.");
        step = Step::kAbandon;
      } else {
        PagingState paging = kPagingAsk;
        ListEmpires(s, View(s), 1, 2, paging);
        step = Step::kDone;
      }
    } else {
      SendLine(s, "Error - \"" + answer + "\" is not a valid response");
      // The third wrong answer still gets its error line, then ends the command.
      if (++wrong == 3) step = Step::kAbandon;
    }
  }
  if (step == Step::kAbandon) SendLine(s, "Aborted.");
}

}  // namespace va
