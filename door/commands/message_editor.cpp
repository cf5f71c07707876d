/*
 * Lets a caller type a message on the terminal, then list, alter, readdress, send or drop it. The
 * pending message lives in the session, so typing mode, the menu commands and later calls share
 * the same lines and addressee. ComposeMessage settles the addressee, runs typing mode and opens
 * the menu only if lines exist. Keystrokes pass from KeySource through a filter to Typist, which
 * builds the unfinished line in `current` and moves it to `lines` at a return or a wrap. Waiting
 * for input can end because the door is closing, so doorClosing is tested again afterwards.
 */
#include "door/commands/message_editor.h"

#include <iterator>

#include "door/call_control.h"
#include "door/commands/message_sending.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"
#include "platform/keyboard.h"

namespace va {
namespace {

constexpr uint8_t kBackspace = 8, kReturn = 13, kDelete = 127;
// With 71 characters held, the next key would be the 72nd, the last that fits the line width.
constexpr int kFull = 71;  // typed characters after which the wrap rule decides

PendingMessage& Message(DoorSession& s) { return s.commands.message; }

// The view points into the session's empires, so it must not outlive the session. Without a player
// the page length falls back to 24 lines.
EmpireListView EmpireView(const DoorSession& s) {
  return EmpireListView{&s.game.empires, s.game.playerEmpire, s.game.HasPlayer() ? s.game.player().page_lines : 24};
}

// A number that is not a valid empire gives "(nobody)" and is never used as an index.
std::string AddresseeName(const DoorSession& s) {
  const int e = s.commands.message.addressee;
  return s.game.ValidEmpire(e) ? s.game.empire(e).empire_name : std::string("(nobody)");
}

void NoMessage(DoorSession& s) {
  SendLine(s);
  SendLine(s, "There is no message in memory.");
}

// Erases the character before the cursor on the caller's screen.
void EraseBack(DoorSession& s) { SendText(s, "\b \b"); }

// Where the keys of typing mode come from: the sysop's keyboard (when the
// call shows there) and the caller's line, with the time limit and the
// inactivity limit kept while the editor waits.
class KeySource {
 public:
  explicit KeySource(DoorSession& s) : s_(s) {}

  // Returns the next usable key without echoing it. Swallowed bytes stay inside the loop, so
  // callers may take kNone to mean that the door is closing. Output is flushed first so that the
  // caller sees prompts and echo before the wait starts.
  EditorKey Next() {
    FlushOutput(s_);
    InactivityTimer timer = StartInactivity(s_);
    for (;;) {
      if (s_.call.doorClosing) return {};
      ServiceLink(s_);
      CheckTime(s_);
      if (s_.call.doorClosing) return {};
      if (HandlesLocalKeys()) {
        // Local keys are taken before the caller's line, and the first usable one returns at once;
        // bytes in the ring then wait for the next call.
        while (s_.console.KeyPressed()) {
          const int key = s_.console.ReadKey();
          if (IsExtendedKey(key)) {
            SysopKey(ScanCode(key));
            if (s_.call.doorClosing) return {};
            // A chat may have taken long, so the inactivity limit starts afresh after a sysop key.
            // Bytes that the filter swallows do not restart it.
            timer = StartInactivity(s_);
            continue;
          }
          if (key < 0) continue;
          const uint8_t c = static_cast<uint8_t>(key);
          if (EditorKey::Kind kind = local_.Take(c); kind != EditorKey::kNone) return {kind, c, true};
        }
      }
      // A negative value means the ring is empty. Bytes behind a returned key stay there for the
      // next call.
      for (int c = TakeFromRing(s_); c >= 0; c = TakeFromRing(s_)) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (EditorKey::Kind kind = remote_.Take(b); kind != EditorKey::kNone) return {kind, b, false};
      }
      CheckInactivity(s_, timer);
      if (s_.call.doorClosing) return {};
      WaitForInput(s_, 100);
    }
  }

 private:
  bool HandlesLocalKeys() const { return !s_.remote() || s_.call.localDisplay || s_.term.inChat; }
  void SysopKey(int scan) {
    if (scan == kScanF2) HangUp(s_);
    if (scan == kScanF8) CloseDoor(s_);
    if (scan == kScanF10) Chat(s_);
  }

  DoorSession& s_;
  // Each source has its own filter because an escape sequence spans several bytes; with a shared
  // one, a key from the other side could land in the middle of a sequence.
  EditorKeyFilter local_;
  EditorKeyFilter remote_;
};

// Typing mode on the pending message.
class Typist {
 public:
  explicit Typist(DoorSession& s) : s_(s), m_(Message(s)), keys_(s) {}

  // Typing ends when Handle returns false, the message is full, or the door is closing. Lines
  // already stored stay in the message.
  void Run() {
    bool going = true;
    while (going && m_.lineCount() < PendingMessage::kMaxLines && !s_.call.doorClosing) {
      CheckTime(s_);
      const EditorKey key = keys_.Next();
      if (key.kind == EditorKey::kNone) break;
      going = Handle(key);
    }
    // EditMessage relies on an empty `current` when it starts a new line, so leftover text must
    // not survive this call.
    m_.current.clear();
  }

 private:
  bool Handle(const EditorKey& key) {
    std::string& line = m_.current;
    // Backspace is let through so that a full line can still be shortened; other keys go to the
    // wrap rule.
    if (static_cast<int>(line.size()) >= kFull && key.kind != EditorKey::kBackspace) return FullLine(key);
    switch (key.kind) {
      case EditorKey::kReturn:
        SendText(s_, "\r");
        // A return on an empty line is how the caller leaves typing mode, so blank lines are never
        // stored.
        return line.empty() ? false : EndLine();
      case EditorKey::kBackspace:
        // On an empty line backspace does nothing, which protects the prompt on screen and keeps
        // pop_back from running on an empty string. Earlier lines cannot be reached this way.
        if (!line.empty()) {
          line.pop_back();
          EraseBack(s_);
        }
        return true;
      case EditorKey::kChar:
        SendChar(s_, key.ch);
        line.push_back(static_cast<char>(key.ch));
        return true;
      case EditorKey::kNone:
        break;
    }
    return true;
  }

  // A key after 71 typed characters.
  bool FullLine(const EditorKey& key) {
    std::string& line = m_.current;
    // A separator from the caller's line may stay as the 72nd character and ends the line there.
    // One from the sysop's keyboard goes through the carry step below, as a letter does.
    const bool breaks = key.kind == EditorKey::kReturn || (!key.local && IsWordSeparator(key.ch));
    if (breaks) {
      if (key.kind == EditorKey::kReturn) {
        SendText(s_, "\r");
      } else {
        SendChar(s_, key.ch);
        SendText(s_, "\r");
        line.push_back(static_cast<char>(key.ch));
      }
      return EndLine();
    }
    size_t separator = std::string::npos;
    // Searches backwards for the last separator; testing before the decrement lets the unsigned
    // index stop at 0 without wrapping round.
    for (size_t i = line.size(); i-- > 0;) {
      if (IsWordSeparator(static_cast<uint8_t>(line[i]))) {
        separator = i;
        break;
      }
    }
    // A single unbroken word has no place to wrap, so it is cut: 71 characters plus this key are
    // stored as a line of 72.
    if (separator == std::string::npos) {
      SendChar(s_, key.ch);
      line.push_back(static_cast<char>(key.ch));
      SendText(s_, "\r");
      return EndLine();
    }
    // The separator stays on the old line and the rest moves down. With 71 characters and the last
    // separator at index 64, six characters are carried, six are erased on screen, and the old
    // line keeps 65. The new line then starts with seven, the new key included.
    const std::string carried = line.substr(separator + 1);
    for (size_t i = 0; i < carried.size(); ++i) EraseBack(s_);
    line.resize(separator + 1);
    SendText(s_, "\r");
    // When EndLine stops typing there is no next line, so the carried word and the key are
    // discarded.
    if (!EndLine()) return false;
    // This has to follow EndLine, which sends the new line's prompt and clears `current`.
    SendText(s_, carried);
    SendChar(s_, key.ch);
    m_.current = carried + static_cast<char>(key.ch);
    return true;
  }

  // Stores the current line; false when typing has to stop.
  bool EndLine() {
    if (s_.call.doorClosing) return false;
    CheckTime(s_);
    if (m_.lineCount() >= PendingMessage::kMaxLines) return false;
    // Tested before the current line is stored, so the count is right once it is in: were the
    // maximum 20, the notice would come with 17 stored, while the 18th is being added.
    if (m_.lineCount() == PendingMessage::kMaxLines - 3) SendLine(s_, "Two lines left...");
    if (!m_.current.empty()) m_.lines.push_back(m_.current);
    m_.current.clear();
    if (m_.lineCount() < PendingMessage::kMaxLines) {
      SendText(s_, LinePrompt(m_.lineCount() + 1));
      return true;
    }
    SendLine(s_, "Message area full.");
    return false;
  }

  DoorSession& s_;
  PendingMessage& m_;
  KeySource keys_;
};

// One line typed for the insert command: up to 72 characters, no wrap.
bool TypeOneLine(DoorSession& s, std::string& line) {
  KeySource keys(s);
  line.clear();
  for (;;) {
    const EditorKey key = keys.Next();
    switch (key.kind) {
      case EditorKey::kNone:
        return false;
      case EditorKey::kReturn:
        SendText(s, "\r");
        return true;
      case EditorKey::kBackspace:
        if (!line.empty()) {
          line.pop_back();
          EraseBack(s);
        }
        break;
      case EditorKey::kChar:
        // Surplus characters are neither echoed nor stored, so the screen and the line stay in
        // step.
        if (line.size() < PendingMessage::kLineWidth) {
          SendChar(s, key.ch);
          line.push_back(static_cast<char>(key.ch));
        }
        break;
    }
  }
}

// A line number 1..lineCount read with NextCommand; 0 for an abort (an empty
// answer, 0, or the third wrong answer).
int AskLineNumber(DoorSession& s, std::string_view question, std::string* typed = nullptr) {
  const int count = Message(s).lineCount();
  for (int wrong = 0;;) {
    SendText(s, question);
    const std::string answer = NextCommand(s);
    if (s.call.doorClosing || answer.empty()) return 0;
    // The start value lies outside 1..count, so without a parsed number the answer counts as
    // wrong. With five lines, "5" is accepted and "6" is an error.
    int32_t n = -1;
    if (ParseWholeNumber(answer, n) && n == 0) return 0;
    if (n >= 1 && n <= count) {
      if (typed) *typed = answer;
      return n;
    }
    if (++wrong == 3) {
      ExcessiveErrors(s);
      return 0;
    }
    SendLine(s, "Invalid Input");
  }
}

// A whole line of input (not split into words); false when it is too long.
bool AskWholeLine(DoorSession& s, std::string_view question, std::string& text) {
  SendText(s, question);
  ReadLine(s);
  text = s.stacked;
  // The text is taken out of the stacked input so that its words are not read as answers to the
  // next prompts.
  s.stacked.clear();
  if (text.size() > PendingMessage::kLineWidth) {
    SendLine(s, "That string section is too long.");
    return false;
  }
  return true;
}

// `number` must be within 1..lineCount, because the index is not checked here.
void ShowLineWithRuler(DoorSession& s, int number) {
  SendLine(s);
  SendLine(s, kMessageRuler);
  SendLine(s, LinePrompt(number) + Message(s).lines[number - 1]);
}

// The addressee question of C and N.
int AskAddressee(DoorSession& s) {
  SendLine(s, "Enter the ID number of the empire that you wish to communicate with, \"L\" to");
  SendLine(s, "see a list of empires, or \"0\" to abort.");
  return AskEmpireId(s, EmpireView(s), 1, 3);
}

// In EditLine, kNo skips one match, kDone ends the search normally, and kAbort leaves the command
// at once. Replacements already made stay in all three cases.
enum class Choice { kYes, kNo, kDone, kAbort };

Choice AskReplace(DoorSession& s) {
  for (int wrong = 0;;) {
    SendText(s, "<Y>es <N>o or <D>one? [N] -> ");
    const std::string answer = UpperText(NextCommand(s));
    if (s.call.doorClosing) return Choice::kAbort;
    if (answer == "Y" || answer == "YES") return Choice::kYes;
    // An empty answer means no, matching the [N] in the prompt.
    if (answer.empty() || answer == "N" || answer == "NO") return Choice::kNo;
    if (answer == "D" || answer == "DONE") return Choice::kDone;
    if (++wrong == 3) {
      ExcessiveErrors(s);
      return Choice::kAbort;
    }
    SendLine(s, "Invalid Input - Answer \"Y\" or \"N\".");
  }
}

void ContinueMessage(DoorSession& s) {
  SendLine(s);
  SendLine(s, "Message is addressed to " + AddresseeName(s) + ".");
  EditMessage(s);
}

// Clears only the lines. The addressee stays set until ComposeMessage, on return from the menu,
// finds no lines and resets it.
void QuitMessageCenter(DoorSession& s) {
  if (Message(s).lineCount() > 0 &&
      !AskYesNo(s, "Leave message in memory for further editing later?", kDefaultYes))
    Message(s).lines.clear();
}

constexpr unsigned kWaits = kPressReturnAfter;

// Q has both a handler and kQuitsScreen, so its question about keeping the message belongs to
// leaving the screen. C does not wait for a return afterwards, unlike the commands that print a
// result.
const Command kMessageCommands[] = {
    {'H', ">elp with commands      ", "<H> - describes Message Command Center commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to Main Menu       ", "<Q> - quits the Message Command Center menu & returns you to the Main Menu",
     QuitMessageCenter, kQuitsScreen},
    {'X', ">pert mode toggle       ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'L', ">ist message            ", "<L> - lists the message currently in memory", ListMessageCommand, kWaits},
    {'C', ">ontinue message                ", "<C> - places you back into the editor, at the end of the message",
     ContinueMessage, 0},
    {'S', ">end (transmit) message         ", "<S> - sends message to addressee (saves message to message base)",
     SendMessage, kWaits},
    {'N', ">ew addressee for message       ", "<N> - allows you to address the message to a different player",
     NewAddressee, kWaits},
    {'R', ">emove message from memory      ", "<R> - removes current message from memory", RemoveMessage, kWaits},
    {'I', ">nsert a line", "<I> - inserts a line", InsertLine, kWaits},
    {'D', ">elete a line", "<D> - deletes the line you specify", DeleteLine, kWaits},
    {'M', ">ove a line", "<M> - moves a line from one place to another", MoveLine, kWaits},
    {'E', ">dit a line", "<E> - allows you to edit a line", EditLine, kWaits},
};

const CommandScreen kMessageScreen{MenuKind::kMessage, "MESSAGE COMMAND CENTER: ", "", "MESSAGE COMMAND", "-> ",
                                   "Help - Message Command Center command descriptions:", kMessageCommands,
                                   std::size(kMessageCommands), {4, 4, 4}, 0};

}  // namespace

// Escape sequences are tested first, so that their bytes cannot count as text. The filter keeps
// its place in a sequence between calls, so the bytes of one source must pass through the same
// object in order.
EditorKey::Kind EditorKeyFilter::Take(uint8_t c) {
  if (escapes_.Swallow(c)) return EditorKey::kNone;
  if (c == kReturn) return EditorKey::kReturn;
  if (c == kBackspace || c == kDelete) return EditorKey::kBackspace;
  return IsPrintableChar(c) ? EditorKey::kChar : EditorKey::kNone;
}

// Opening brackets and hyphens are not separators: in "word (note" the wrap falls after the blank
// and the bracket moves down with its word.
bool IsWordSeparator(uint8_t c) {
  switch (c) {
    case ' ': case '!': case ')': case ',': case '.': case ':': case ';': case '=': case '?': case ']': case '}':
      return true;
    default:
      return false;
  }
}

// One- and two-digit numbers both give four characters, the width on which the caret line in
// EditLine depends.
std::string LinePrompt(int number) { return (number < 10 ? " " : "") + std::to_string(number) + "->"; }

// An empty search text matches nothing, and a start beyond the end is allowed. With ignore_case
// the position comes from the upper-cased copy but is used on the original, so UpperText must keep
// the length unchanged.
size_t FindInLine(std::string_view line, std::string_view search, size_t from, bool ignore_case) {
  if (search.empty() || from > line.size()) return std::string::npos;
  if (!ignore_case) return line.find(search, from);
  return UpperText(line).find(UpperText(search), from);
}

void ListMessage(DoorSession& s, int first) {
  const PendingMessage& m = Message(s);
  const int page_lines = s.game.HasPlayer() ? s.game.player().page_lines : 24;
  SendLine(s, kMessageRuler);
  // Clears an abort left over from earlier output, which would otherwise end this listing at once.
  s.term.abortOutput = false;
  PagingState paging = kPagingAsk;
  int shown = 0;
  for (int n = first < 1 ? 1 : first; n <= m.lineCount(); ++n) {
    // One row is kept for the question: with 24 page lines it appears after 23 message lines. A
    // page length below 2 turns paging off.
    if (page_lines >= 2 && shown >= page_lines - 1 && paging == kPagingAsk) {
      paging = AskMore(s);
      shown = 0;
    }
    if ((paging != kPagingAsk && paging != kPagingNonStop) || s.term.abortOutput || s.call.doorClosing) break;
    const std::string text = LinePrompt(n) + m.lines[n - 1];
    // The last line is left open so that EditMessage can let the caller type on directly behind
    // it.
    if (n < m.lineCount()) {
      SendLine(s, text);
    } else {
      SendText(s, text);
    }
    ++shown;
  }
}

void EditMessage(DoorSession& s) {
  PendingMessage& m = Message(s);
  // Input typed ahead for a menu must not end up as message text.
  FlushInput(s);
  DiscardStacked(s);
  SendLine(s);
  ListMessage(s, 1);
  if (m.lineCount() > 0 && m.lines.back().size() < PendingMessage::kLineWidth) {
    m.current = m.lines.back();
    m.lines.pop_back();
  } else {
    if (m.lineCount() > 0) SendText(s, "\r");
    if (m.lineCount() >= PendingMessage::kMaxLines) {
      SendLine(s, "Message area full.");
      return;
    }
    SendText(s, LinePrompt(m.lineCount() + 1));
  }
  Typist(s).Run();
}

void DeleteLine(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  std::string typed;
  const int n = AskLineNumber(s, "Delete which line (0 aborts)? [0] -> ", &typed);
  if (n == 0) return;
  m.lines.erase(m.lines.begin() + (n - 1));
  SendLine(s);
  SendLine(s, "Line " + typed + " deleted.");
}

void EditLine(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  const int n = AskLineNumber(s, "Edit which line (0 aborts)? [0] -> ");
  if (n == 0) return;
  ShowLineWithRuler(s, n);
  SendLine(s);
  std::string search, replacement;
  if (!AskWholeLine(s, "Search for? -> ", search)) return;
  if (!AskWholeLine(s, "Replace with? -> ", replacement)) return;
  // An empty search text has nothing to match, and an identical replacement would change nothing.
  if (search.empty() || search == replacement) {
    SendLine(s);
    SendLine(s, "Aborted.");
    return;
  }
  const bool ignore_case = AskYesNo(s, "Ignore Case?", kDefaultNo);
  if (s.call.doorClosing) return;
  bool found = false;
  size_t at = 0;
  for (;;) {
    std::string& line = m.lines[n - 1];
    const size_t hit = FindInLine(line, search, at, ignore_case);
    if (hit == std::string::npos) break;
    found = true;
    ShowLineWithRuler(s, n);
    // Four blanks cover the line prompt, then `hit` more reach the match: a match at index 1 gets
    // its first caret after five blanks.
    SendLine(s, std::string(hit + 4, ' ') + std::string(search.size(), '^'));
    const Choice choice = AskReplace(s);
    if (choice == Choice::kAbort) return;
    if (choice == Choice::kDone) break;
    if (choice == Choice::kYes) {
      line.replace(hit, search.size(), replacement);
      // Clipping can leave `at` beyond the end of the line; FindInLine answers that with npos,
      // which ends the loop.
      if (line.size() > PendingMessage::kLineWidth) line.resize(PendingMessage::kLineWidth);
      // The search resumes behind the new text, so a replacement that contains the search text is
      // not matched again. Changing "a" to "aa" in "cat" gives "caat" and goes on at index 3.
      at = hit + replacement.size();
    } else {
      at = hit + search.size();
    }
  }
  if (!found) {
    SendLine(s, "\"" + search + "\" not found.");
    return;
  }
  // Replacing the whole text can leave nothing, and an empty line is removed because the message
  // holds no blank lines.
  if (m.lines[n - 1].empty()) {
    m.lines.erase(m.lines.begin() + (n - 1));
    SendLine(s, "Line deleted.");
    return;
  }
  SendLine(s, "Edit completed.");
}

void InsertLine(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  if (m.lineCount() >= PendingMessage::kMaxLines) {
    SendLine(s);
    SendLine(s, "Message already has the maximum number of lines.");
    return;
  }
  const int n = AskLineNumber(s, "Insert what line (0 aborts)? [0] -> ");
  std::string line;
  if (n != 0) {
    SendLine(s);
    SendLine(s, kMessageRuler);
    SendText(s, LinePrompt(n));
    if (!TypeOneLine(s, line)) return;
  }
  // Covers both an aborted question, where `line` was never filled, and an empty input. Past this
  // point n is at least 1, so n - 1 is a valid position.
  if (line.empty()) {
    SendLine(s, "Aborted.");
    return;
  }
  // The new text takes number n and the old line n moves down. Adding after the last line is left
  // to the C command.
  m.lines.insert(m.lines.begin() + (n - 1), line);
  SendLine(s, "Line Inserted.");
}

void ListMessageCommand(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  SendText(s, "List Message - Starting line number? [1] -> ");
  const std::string answer = NextCommand(s);
  int32_t first = 1;
  if (!ParseWholeNumber(answer, first) || first < 1) first = 1;
  if (first > m.lineCount()) first = m.lineCount();
  SendLine(s);
  SendLine(s, "Message is addressed to " + AddresseeName(s) + ".");
  SendLine(s);
  ListMessage(s, first);
  SendLine(s);
}

void MoveLine(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  const int from = AskLineNumber(s, "Move which line (0 aborts)? [0] -> ");
  const int to = from == 0 ? 0 : AskLineNumber(s, "To where? [0] -> ");
  if (from == 0 || to == 0 || from == to) {
    SendLine(s, "Aborted.");
    return;
  }
  // Copied first, because erase destroys the original.
  const std::string line = m.lines[from - 1];
  m.lines.erase(m.lines.begin() + (from - 1));
  m.lines.insert(m.lines.begin() + (to - 1), line);
  SendLine(s, "Line Moved.");
}

void NewAddressee(DoorSession& s) {
  SendLine(s);
  const int e = AskAddressee(s);
  if (e == 0) {
    SendLine(s, "Change Aborted.");
    return;
  }
  Message(s).addressee = e;
  SendLine(s, "Message is now addressed to " + AddresseeName(s) + ".");
}

void RemoveMessage(DoorSession& s) {
  PendingMessage& m = Message(s);
  if (m.lineCount() == 0) return NoMessage(s);
  if (!AskYesNo(s, "Trash message (remove from memory)?", kDefaultNo)) return;
  m.lines.clear();
  SendLine(s);
  SendLine(s, "Message removed from memory.");
}

const CommandScreen& MessageCommandScreen() { return kMessageScreen; }
void MessageCommandCenter(DoorSession& s) { RunCommandScreen(s, kMessageScreen); }

void ComposeMessage(DoorSession& s) {
  PendingMessage& m = Message(s);
  SendLine(s);
  // A nonzero addressee is the sign that a message is in memory.
  if (m.addressee != 0) {
    SendLine(s);
    SendLine(s);
    SendText(s, "You already have a message in memory addressed to " + AddresseeName(s));
    SendLine(s, ".");
    SendLine(s);
    if (!AskYesNo(s, "Do you wish to continue with the same message?", kDefaultYes)) {
      m.Drop();
      SendLine(s);
    }
  }
  if (s.call.doorClosing) return;
  // Also reached after Drop, so the question is asked again once the addressee is gone.
  if (m.addressee == 0) {
    const int e = AskAddressee(s);
    if (e == 0) return;
    m.addressee = e;
    SendLine(s);
    SendLine(s, "Message is addressed to " + AddresseeName(s) + ".");
  }
  EditMessage(s);
  if (m.lineCount() > 0) {
    SendLine(s);
    SendLine(s);
    MessageCommandCenter(s);
  } else if (!s.call.doorClosing) {
    SendLine(s);
    SendLine(s, "Message aborted.");
    SendLine(s);
    PressReturn(s);
  }
  // The count is read again because the menu can empty the message. Without this reset the next
  // call would offer to continue a message that has no lines.
  if (m.lineCount() == 0) m.addressee = 0;
}

}  // namespace va
