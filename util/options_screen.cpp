/*
 * Shows the program options and lets the sysop change them by letter. ProgramOptions works on a
 * copy of the stored setup: a flag flips at once, a number goes through EnterNumber, and DrawValue
 * repaints the value that changed. Nothing reaches the disk until the sysop leaves with X or Esc
 * and agrees to save. NumberOf, SetNumber and FlagOf tie the option letters to the record's
 * fields, so a new option needs a place in them as well as in the table.
 */
#include "util/options_screen.h"

#include "gamedb/vocabulary.h"
#include "platform/keyboard.h"

namespace va {
namespace {

enum class Kind { kTurns, kMinutes, kFlag };

struct Option {
  char key;
  const char* text;
  Kind kind;
  const char* hint;  // for the numbers: what may be typed
};

// The hints are only text; OptionValueAllowed does the checking, so a range has to be changed in
// both places. The letters must run on from 'A' without a gap, because RowOf works out the row
// from the letter.
constexpr Option kOptions[] = {
    {'A', "A     ~Purge messages & reports after:~ ", Kind::kTurns, "0 (disabled) to 60 turns"},
    {'B', "B     ~Autopilot any empires inactive for:~ ", Kind::kTurns, "0 (disabled) to 60 turns"},
    {'C', "C     ~Snoop Enabled:~ ", Kind::kFlag, nullptr},
    {'D', "D     ~Enable timeout for local users:~ ", Kind::kFlag, nullptr},
    {'E', "E     ~Enable timeout for remote users:~ ", Kind::kFlag, nullptr},
    {'F', "F     ~Maximum time between key strokes:~ ", Kind::kMinutes, "0 (no limit) or 5 to 30 minutes"},
    {'G', "G     ~Minimum time granted:~ ", Kind::kMinutes, "0 to 180 minutes"},
};
constexpr int kTextColumn = 5, kValueColumn = 48, kFirstRow = 7, kExitRow = 21, kQuestionRow = 23;

// Options stand on every second row: 'A' on 7, 'C' on 7 + 2 * 2 = 11, 'G' on 19, just above the
// exit line on 21.
int RowOf(char key) { return kFirstRow + 2 * (key - 'A'); }

int NumberOf(const SetupRecord& s, char key) {
  switch (key) {
    case 'A': return s.purge_after_turns;
    case 'B': return s.autopilot_after_turns;
    case 'F': return s.keystroke_timeout;
    case 'G': return s.minimum_time;
    default: return 0;
  }
}

// The casts narrow without checking, and minimum_time is a single byte, so n must have passed
// OptionValueAllowed first. The largest value that lets through, 180, fits.
void SetNumber(SetupRecord& s, char key, int n) {
  switch (key) {
    case 'A': s.purge_after_turns = static_cast<uint16_t>(n); break;
    case 'B': s.autopilot_after_turns = static_cast<uint16_t>(n); break;
    case 'F': s.keystroke_timeout = static_cast<uint16_t>(n); break;
    case 'G': s.minimum_time = static_cast<uint8_t>(n); break;
    default: break;
  }
}

// The pointer leads into `s` itself, so writing through it changes the record. Null means that the
// letter is no flag, which is how callers tell flags from numbers.
bool* FlagOf(SetupRecord& s, char key) {
  switch (key) {
    case 'C': return &s.snoop_enabled;
    case 'D': return &s.local_timeout_enabled;
    case 'E': return &s.remote_timeout_enabled;
    default: return nullptr;
  }
}

// Compares the seven options and no other setup field. An option left out here could be changed on
// the screen and then dropped without the question to save.
bool SameOptions(const SetupRecord& a, const SetupRecord& b) {
  return a.purge_after_turns == b.purge_after_turns && a.autopilot_after_turns == b.autopilot_after_turns &&
         a.snoop_enabled == b.snoop_enabled && a.local_timeout_enabled == b.local_timeout_enabled &&
         a.remote_timeout_enabled == b.remote_timeout_enabled && a.keystroke_timeout == b.keystroke_timeout &&
         a.minimum_time == b.minimum_time;
}

void DrawValue(BoxScreen& box, const SetupRecord& s, char key) {
  const int row = RowOf(key);
  // Blanks the rest of the row first; otherwise "No" written over "Yes" would read "Nos".
  box.WriteAt(kValueColumn, row, std::string(Screen::kWidth - kValueColumn + 1, ' '), box.colours().normal);
  box.WriteAt(kValueColumn, row, OptionValueText(s, key), box.colours().highlight);
}

void Draw(BoxScreen& box, const SetupRecord& s) {
  box.Header("SETUP THE PROGRAMS");
  for (const Option& o : kOptions) {
    box.WriteMarked(kTextColumn, RowOf(o.key), o.text);
    DrawValue(box, s, o.key);
  }
  box.WriteMarked(kTextColumn, kExitRow, "X     ~Exit Setup.~ ");
}

void EnterNumber(BoxScreen& box, SetupRecord& s, const Option& o) {
  box.ClearRows(kQuestionRow, kQuestionRow);
  box.WriteMarked(kTextColumn, kQuestionRow, std::string("Type ") + o.hint + ", or ~ENTER~ alone to keep it.");
  for (;;) {
    // Set afresh on each pass, so a refused number is not carried into the next try.
    int n = NumberOf(s, o.key);
    // The field takes 0 to 255, wider than any option allows, and the exact range is checked
    // afterwards. For option F a typed 3 gets this far, is refused with a beep and is asked for
    // again.
    if (!box.ReadNumber(kValueColumn, RowOf(o.key), 0, 255, true, n)) break;
    if (OptionValueAllowed(o.key, n)) {
      SetNumber(s, o.key, n);
      break;
    }
    box.Beep();
  }
  box.ClearRows(kQuestionRow, kQuestionRow);
  DrawValue(box, s, o.key);
}

}  // namespace

bool OptionValueAllowed(char option, int n) {
  switch (option) {
    case 'A': case 'B': return n >= 0 && n <= 60;
    case 'F': return n == 0 || (n >= 5 && n <= 30);
    case 'G': return n >= 0 && n <= 180;
    default: return false;
  }
}

std::string OptionValueText(const SetupRecord& s, char key) {
  // The cast is needed because FlagOf takes a changeable record; the flag is only read here.
  if (bool* flag = FlagOf(const_cast<SetupRecord&>(s), key)) return *flag ? "Yes" : "No";
  const int n = NumberOf(s, key);
  if (key == 'A' || key == 'B') return n == 0 ? "DISABLED" : std::to_string(n) + Pluralize(n, " turn");
  return std::to_string(n) + Pluralize(n, " minute");
}

void ProgramOptions(SysopUtility& u) {
  BoxScreen& box = u.box;
  LoadSetup(u);  // as stored now
  const bool existed = u.state.setup_exists;
  const SetupRecord start = u.state.setup;
  SetupRecord s = start;
  Draw(box, s);
  for (;;) {
    box.screen().GotoXY(1, 25);
    int key = box.ReadKey();
    if (key == kKeyEsc) break;
    if (IsExtendedKey(key)) continue;
    // Turns small letters into capitals, so 'x' leaves and 'a' matches the table's 'A'.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'X') break;
    for (const Option& o : kOptions) {
      if (o.key != key) continue;
      if (bool* flag = FlagOf(s, o.key)) {
        *flag = !*flag;
        DrawValue(box, s, o.key);
      } else {
        EnterNumber(box, s, o);
      }
    }
  }
  // Without a setup file the question is asked even when nothing was changed, so that the settings
  // shown can still be stored.
  if (existed && SameOptions(s, start)) return;
  if (box.input_ended()) return;
  box.ClearRows(kQuestionRow, kQuestionRow);
  if (!box.AskYesNo(kTextColumn, kQuestionRow, existed ? "Save Changes? [Y]/N" : "Save these settings? [Y]/N", true))
    return;
  if (!SaveSetupPart(u, s, SetupPart::kOptions)) {
    box.Beep();
    box.ClearRows(10, 10);
    box.WriteMarked(17, 10, "Error writing setup file to disk - aborting...");
    box.ReadKey();
  }
}

}  // namespace va
