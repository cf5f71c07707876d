/*
 * Takes the sysop through the questions for a new game and then writes it to the game directory.
 * The answers gather in locals (size, reserved empires, schedule), and the old files are removed
 * only after the last question, so leaving early keeps the present game. LoadGame runs first so
 * that the confirmations match what is on disk, and again at the end so that the shared state
 * follows the result.
 */
#include "util/new_game_screen.h"

#include "platform/keyboard.h"
#include "util/game_files.h"
#include "util/new_game.h"
#include "util/ownership_screen.h"
#include "util/schedule_screen.h"

namespace va {
namespace {

constexpr int kQuestionRow = 12;

// Only Y, N, Enter and Esc count; the key is echoed in capitals. Enter is
// taken as `enter_means_yes`.
bool Confirm(BoxScreen& box, int row, std::string_view question, bool enter_means_yes) {
  box.ClearRows(row, row);
  return box.AskYesNo(1, row, question, enter_means_yes);
}

// With no game on disk one question is enough, and Enter means yes. Over an existing game two
// questions must both be answered with Y, since Enter alone counts as no in both.
bool ConfirmNewGame(SysopUtility& u) {
  BoxScreen& box = u.box;
  box.Header("INITIALIZE A GAME");
  if (!u.state.game_exists)
    return Confirm(box, kQuestionRow,
                   " This option will initialize a new game of Vorathi Ascendra. Continue? [Y]/N: ", true);
  if (!Confirm(box, kQuestionRow, " This will ~DELETE~ the game now in progress. Continue? Y/~[N]: ", false))
    return false;
  return Confirm(box, kQuestionRow + 2, " Re-Confirm: Start a new game over the present one? Y/[N]:~ ", false);
}

// 0 when the sysop left (the keyboard went away).
int AskGameSize(BoxScreen& box) {
  box.Header("INITIALIZE A GAME: GAME SIZE");
  box.WriteMarked(2, 5, "PICK MAXIMUM NUMBER OF PLAYERS FOR GAME:~ This will affect the size of the ");
  box.WriteMarked(2, 6, "   galaxy and how many planets are in the game.");
  box.WriteMarked(25, 9, "A~   ->   4 players");
  box.WriteMarked(25, 11, "B~   ->   9 players");
  box.WriteMarked(25, 13, "C~   ->  16 players");
  box.WriteMarked(25, 15, "D~   ->  25 players");
  for (;;) {
    const int key = box.ReadKey();
    // Tested before the switch, because no further key can come once the input has ended and the
    // loop would never finish.
    if (box.input_ended()) return 0;
    switch (key) {
      case 'a': case 'A': return 4;
      case 'b': case 'B': return 9;
      case 'c': case 'C': return 16;
      case 'd': case 'D': return 25;
      default: break;
    }
  }
}

void AskReservations(BoxScreen& box, std::vector<EmpireRecord>& empires) {
  box.Header("INITIALIZE A GAME: RESERVE EMPIRES");
  box.WriteMarked(2, 5, "RESERVE EMPIRES FOR PARTICULAR PLAYERS:~ This will allow you to assign players");
  box.WriteMarked(2, 6, "   as owners of empires in advance.  You must know the user's log-on name to");
  box.WriteMarked(2, 7, "   reserve an empire for him/her.  Unassigned empires remain unowned for");
  box.WriteMarked(2, 8, "   players to reserve for themselves.");
  if (!box.AskYesNo(2, 11, "DO YOU WISH TO RESERVE ANY EMPIRES FOR USERS?~ Y/[N]", false)) return;
  EditOwnership(box, empires, OwnershipMode::kReserve);
}

}  // namespace

void NewGameScreen(SysopUtility& u) {
  if (RefusedForTokens(u)) return;
  LoadGame(u);  // a game made since start-up counts too
  if (!ConfirmNewGame(u)) return;
  Schedule days = EveryDay();
  BoxScreen& box = u.box;
  const int n = AskGameSize(box);
  if (n == 0) return;
  std::vector<EmpireRecord> empires = UnreservedEmpires(n);
  // Esc inside the ownership editor does not cancel the new game: the questions go on with the
  // empires as they then stand. Only ended input leaves here.
  AskReservations(box, empires);
  if (box.input_ended()) return;
  EditSchedule(box, days);
  if (box.input_ended()) return;

  box.Clear();
  box.CenterLine(12, "INITIALIZING GAME ...");
  // Puts the message on the screen before the file work starts.
  box.console().Present();
  // Checked again: a door or maintenance may have started while the sysop chose.
  if (RefusedForTokens(u)) return;
  std::string error;
  // The old files go first; if their removal fails, the new ones are not written and `error` holds
  // the reason.
  const NewGame game = CreateNewGame(n, u.ctx.rng, empires, days);
  // Backups and work files of the old game would let maintenance restore it.
  if (!RemoveFiles(u.ctx.dir, OldGameLeftovers(u.ctx.dir), error) ||
      !WriteNewGameFiles(u.ctx.dir, game, error)) {
    box.Beep();
    box.ShowUntilKey(error.substr(0, 78));
  }
  // Also reached after a failure, when the directory may no longer match the state loaded at the
  // start.
  LoadGame(u);
}

}  // namespace va
