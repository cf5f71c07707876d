/*
 * Edits who owns the empires of a game. EditOwnership alternates between the pick list and
 * ChangeOne and works purely on the vector it is given, so a new game can use it before its
 * records are on disk. ChangeEmpireOwnership wraps it for an existing game: it keeps one copy of
 * the loaded records untouched, edits a second and hands both to SaveOwnershipChanges. There the
 * difference between the copies counts as the sysop's changes, which are laid over what the file
 * holds at that moment. Empire numbers start at 1, vector positions at 0.
 */
#include "util/ownership_screen.h"

#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/vocabulary.h"
#include "platform/keyboard.h"
#include "util/pick_list.h"

namespace va {
namespace {

constexpr const char* kExplanation[] = {
    "CHANGING EMPIRE OWNERSHIP:~ You can change the ownership of any empire at any",
    "  time.  There are 3 types of empires recognized in Vorathi Ascendra:",
    "   1. CIVIL DISORDER (UNOWNED by any player):~ These empires do nothing as they",
    "      are in a state of anarchy.  All empires begin in this state.",
    "   2. PLAYER CONTROLLED:~ The empire has been assigned to a player.",
    "   3. ROGUE EMPIRES (Computer controlled):~ These empires are played by the",
    "      maintenance program (VAMAINT.EXE).  They are played defensively --",
    "      emphasizing building planetary defenses and consolidating fleets at",
    "      friendly planets.  This is useful for autopilot when a user becomes",
    "      inactive or if nobody has signed up for a particular empire.",
};
// Ten rows, 8 to 17, between the column headings on row 7 and the key help on row 19.
constexpr PickArea kListArea{1, 8, 62, 17};
constexpr const char* kCivilDisorder = "In Civil Disorder";
constexpr const char* kRogues = "Rogues";
constexpr const char* kNotNamed = "Not Named";

// Strips blanks at both ends: for "  ANN " the first letter is at 2 and the last at 4, so 3
// characters are kept. A name of blanks alone gives "", which would otherwise make substr throw.
std::string Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string Num(int k) { return std::to_string(k); }

const char* Header(OwnershipMode mode) {
  return mode == OwnershipMode::kChange ? "CHANGE EMPIRE OWNERSHIP" : "INITIALIZE A GAME: RESERVE EMPIRES";
}

bool Explain(BoxScreen& box, OwnershipMode mode) {
  box.Header(Header(mode));
  int row = 5;
  for (const char* line : kExplanation) box.WriteMarked(2, row++, line);
  box.WriteMarked(2, 17, "PRESS: ~ENTER~ to change empires or ~ESC~ to cancel:");
  for (;;) {
    const int key = box.ReadKey();
    if (key == 13) return true;
    if (key == kKeyEsc) return false;
  }
}

// The empire that holds this log-on name besides empire k, or 0.
int HolderOf(const std::vector<EmpireRecord>& empires, const std::string& name, int k) {
  for (size_t j = 0; j < empires.size(); ++j) {
    // Empire k is passed over so that a player may keep the name already held there. Rogue and
    // unowned empires hold no log-on name that could clash.
    if (static_cast<int>(j) + 1 == k || empires[j].ownership != kPlayer) continue;
    // The stored name is padded with blanks, so it is trimmed before comparing; `name` must arrive
    // trimmed. Capitals count, which is why AssignToPlayer converts the typed name first.
    if (Trimmed(empires[j].player_name) == name) return static_cast<int>(j) + 1;
  }
  return 0;
}

std::string CurrentOwner(const EmpireRecord& e) {
  if (e.ownership == kPlayer) return Trimmed(e.player_name);
  if (e.ownership == kRogue) return "Computer Controlled Rogue";
  return "UNOWNED";
}

// The P choice: a log-on name and an empire name. False (and `empires`
// untouched) when the sysop pressed Esc.
bool AssignToPlayer(BoxScreen& box, std::vector<EmpireRecord>& empires, int k, OwnershipMode mode) {
  EmpireRecord& e = empires[static_cast<size_t>(k - 1)];
  const bool had_player = e.ownership == kPlayer;
  box.Header(Header(mode));
  box.CenterLine(5, " ASSIGN EMPIRE #" + Num(k) + " TO A NEW PLAYER");
  box.WriteMarked(1, 7, "    Current Owner: " + CurrentOwner(e));
  box.WriteMarked(1, 8, "    Current Empire Name: " + e.empire_name);

  // Stays as it is when a present owner is kept with Enter alone. An empire without a player
  // cannot leave the loop below until a name is typed.
  std::string player = Trimmed(e.player_name);
  const std::string question = had_player ? " Type Player's full log-on name: " : " Player's full log-on name: ";
  if (had_player) box.WriteMarked(1, 11, "Press ~ENTER~ alone to keep current name, or");
  for (;;) {
    box.ClearRows(12, 13);
    box.WriteMarked(1, 12, question);
    std::string typed;
    if (!box.ReadLine(static_cast<int>(EmpireRecord::kNameWidth), typed)) return false;
    typed = UpperText(Trimmed(typed));
    if (typed.empty()) {
      if (had_player) break;
      box.Beep();
      continue;
    }
    // One log-on name may own one empire. A name held elsewhere is refused with the number of that
    // empire, and the question is asked again.
    const int holder = HolderOf(empires, typed, k);
    if (holder != 0) {
      box.Beep();
      box.ShowUntilKey("That log-on name already owns empire #" + Num(holder) + ".");
      continue;
    }
    player = typed;
    break;
  }

  box.WriteMarked(1, 15,
                  had_player ? "Press ~ENTER~ alone to keep current Empire name, or"
                             : "Press ~ENTER~ alone for no Empire name, or");
  box.WriteMarked(1, 16, " Type new name for Empire #" + Num(k) + ": ");
  std::string name;
  if (!box.ReadLine(static_cast<int>(EmpireRecord::kEmpireNameCap), name)) return false;
  name = Trimmed(name);
  // The old empire name is kept only if a player already held the empire. Otherwise "Rogues" or
  // "In Civil Disorder" would stay on as the name of a player's empire.
  if (name.empty()) name = had_player ? e.empire_name : kNotNamed;

  // The record is changed only from here on, after the last point where Esc can leave.
  e.ownership = kPlayer;
  // Padded to the full field width, like the blank names that R and U store. OwnershipDiffers
  // compares the strings as they are, so different padding would count as a change.
  e.player_name = PadRight(player, static_cast<int>(EmpireRecord::kNameWidth));
  e.empire_name = name;
  return true;
}

void ChangeOne(BoxScreen& box, std::vector<EmpireRecord>& empires, int k, OwnershipMode mode) {
  box.Box(12, 9, 68, 17);
  // Wipes the list behind the menu: 55 blanks from column 13 reach column 67, just inside the
  // frame at 12 and 68.
  for (int row = 10; row <= 16; ++row) box.WriteAt(13, row, std::string(55, ' '), box.colours().normal);
  box.WriteMarked(15, 10, "CHANGE EMPIRE #" + Num(k) + ":");
  box.WriteMarked(15, 12, "~P~  Assign empire #" + Num(k) + " to a new ~PLAYER~ ");
  box.WriteMarked(15, 13, "~R~  Make empire #" + Num(k) + " a ~ROGUE~ empire");
  box.WriteMarked(15, 14, "~U~  Make empire #" + Num(k) + " ~UNOWNED~ (Civil Disorder)");
  box.WriteMarked(15, 15, "~N~  ~NO CHANGE~ to Empire #" + Num(k));
  EmpireRecord& e = empires[static_cast<size_t>(k - 1)];
  for (;;) {
    const int key = box.ReadKey();
    if (box.input_ended()) return;
    switch (key) {
      case 'p': case 'P':
        // The result is not needed: after Esc the record is as before, and the list comes back
        // just as it does for N.
        AssignToPlayer(box, empires, k, mode);
        return;
      case 'r': case 'R':
        // All three fields change together, here and for U, so that no former player's name stays
        // on an empire without a player.
        e.empire_name = kRogues;
        e.player_name = std::string(EmpireRecord::kNameWidth, ' ');
        e.ownership = kRogue;
        return;
      case 'u': case 'U':
        e.empire_name = kCivilDisorder;
        e.player_name = std::string(EmpireRecord::kNameWidth, ' ');
        e.ownership = kUnowned;
        return;
      case 'n': case 'N':
        return;
      default:
        break;
    }
  }
}

}  // namespace

std::string OwnershipLine(int k, const EmpireRecord& e) {
  std::string line = (k < 10 ? " " : "") + Num(k) + "  \"" + e.empire_name + "\"";
  // The padding follows the closing quote and lines up the owner column: "Rogues" has 6 letters
  // and gets 19 blanks. A name of 25 or more gets none; without the test below, a negative count
  // would turn into a huge string length.
  const int pad = 25 - static_cast<int>(e.empire_name.size());
  if (pad > 0) line += std::string(static_cast<size_t>(pad), ' ');
  line += "  ";
  if (e.ownership == kRogue) {
    line += "COMPUTER CONTROLLED";
  } else if (e.ownership == kPlayer) {
    line += "\"" + PadRight(e.player_name, static_cast<int>(EmpireRecord::kNameWidth)) + "\"";
  } else {
    line += "UNOWNED";
  }
  return line;
}

bool OwnershipDiffers(const EmpireRecord& a, const EmpireRecord& b) {
  return a.ownership != b.ownership || a.player_name != b.player_name || a.empire_name != b.empire_name;
}

bool EditOwnership(BoxScreen& box, std::vector<EmpireRecord>& empires, OwnershipMode mode) {
  if (!Explain(box, mode)) return false;
  int current = 1;
  for (;;) {
    box.Header(Header(mode));
    box.WriteMarked(1, 7, " No.  NAME                        OWNER");
    box.WriteMarked(2, 19, "Use ~Arrow Keys~,~PgUp~,~PgDn~,~Home~ and ~End~ to highlight empire");
    box.WriteMarked(2, 20, "Press ~ENTER~ to change highlighted empire and ~ESC~ when done.");
    std::vector<std::string> lines;
    // Built anew on each round, because ChangeOne may have altered the record just shown.
    for (size_t k = 1; k <= empires.size(); ++k) lines.push_back(OwnershipLine(static_cast<int>(k), empires[k - 1]));
    const int k = PickList(box, lines, kListArea, current);
    // Esc in the list means done, not undo: changes already made stay in `empires`, and the caller
    // decides whether to store them.
    if (k == 0) return true;
    // Brings the highlight back to the empire just handled.
    current = k;
    ChangeOne(box, empires, k, mode);
  }
}

bool SaveOwnershipChanges(GameDir& dir, const std::vector<EmpireRecord>& before,
                          const std::vector<EmpireRecord>& after, std::string& error) {
  RecordFile<EmpireRecord> file(dir, kEmpireFile);
  std::vector<EmpireRecord> now;
  // Fewer records on disk than in `after` would let the positions below run past the end of
  // `merged`, so that counts as a failed read.
  if (!file.ReadAll(now) || now.size() < after.size()) {
    error = "Cannot read Player.Dat - nothing saved.";
    return false;
  }
  std::vector<size_t> changed;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i)
    if (OwnershipDiffers(before[i], after[i])) changed.push_back(i);
  // What the file would hold after saving: the records as they are now, with the sysop's changes
  // on top. It serves the name check and is not itself written.
  std::vector<EmpireRecord> merged = now;
  for (size_t i : changed) {
    merged[i].ownership = after[i].ownership;
    merged[i].player_name = after[i].player_name;
    merged[i].empire_name = after[i].empire_name;
  }
  // Checking `merged` rather than `after` also finds names taken on disk since the editor was
  // opened. Moving ANN from empire 2 to empire 5 in one session passes, because empire 2 has
  // already given the name up in `merged`. The whole check ends before the first write.
  for (size_t i : changed) {
    if (merged[i].ownership != kPlayer) continue;
    const int holder = HolderOf(merged, Trimmed(merged[i].player_name), static_cast<int>(i) + 1);
    if (holder != 0) {
      error = Trimmed(merged[i].player_name) + " now holds empire #" + Num(holder) + " - nothing saved.";
      return false;
    }
  }
  for (size_t i : changed) {
    const int k = static_cast<int>(i) + 1;
    EmpireRecord record;
    // Read once more right before writing, so the other fields are as fresh as possible. If a read
    // or write fails here, the changed empires before this one are already stored.
    if (!file.Read(k, record)) {
      error = "Cannot read empire #" + Num(k) + " in Player.Dat.";
      return false;
    }
    record.ownership = after[i].ownership;
    record.player_name = after[i].player_name;
    record.empire_name = after[i].empire_name;
    if (!file.Write(k, record)) {
      error = "Error writing empire #" + Num(k) + " to Player.Dat.";
      return false;
    }
  }
  return true;
}

void ChangeEmpireOwnership(SysopUtility& u) {
  if (RefusedForTokens(u)) return;
  LoadGame(u);  // player.dat as it is now
  if (!u.state.game_exists) {
    u.box.ShowUntilKey(kNeedGameText);
    return;
  }
  // Kept untouched as the baseline; without it the sysop's changes could not be told from what
  // others wrote to the file.
  const std::vector<EmpireRecord> before = u.state.empires;
  std::vector<EmpireRecord> edited = before;
  if (!EditOwnership(u.box, edited, OwnershipMode::kChange)) return;
  bool changed = false;
  for (size_t i = 0; i < edited.size(); ++i) changed = changed || OwnershipDiffers(before[i], edited[i]);
  // Ended input counts as no answer, so the edits are dropped rather than saved.
  if (!changed || u.box.input_ended()) return;
  u.box.ClearRows(19, 25);
  if (!u.box.AskYesNo(2, 22, "Save Changes? [Y]/N", true)) return;
  // Asked again because the editor may have been open for a long time since the first check.
  if (RefusedForTokens(u)) return;
  std::string error;
  if (!SaveOwnershipChanges(u.ctx.dir, before, edited, error)) {
    u.box.Beep();
    u.box.ShowUntilKey(error);
  }
  // Reloads after success and failure alike, since a failed save may have stored part of the
  // changes.
  LoadGame(u);
}

}  // namespace va
