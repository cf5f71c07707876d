// The message editor: typing a message line by line with word wrap, the
// Message Command Center with its line commands (list, edit with search and
// replace, delete, insert, move, new addressee, remove), and the C command of
// the General Command Center that starts it all.
//
// Only printable characters of the PC character set reach a line: typed
// control characters, escape sequences (the rest of an arrow key's sequence
// included) and DEL are dropped, backspace and DEL erase. Another player's
// terminal shows these lines.
#pragma once

#include <string>
#include <string_view>

#include "door/commands/command_screen.h"
#include "door/commands/pending_message.h"
#include "door/door_session.h"
#include "door/printable_text.h"

namespace va {

// The General Command Center's C.
void ComposeMessage(DoorSession& s);
// Typing mode: continues the last line when it has room, else starts a new one.
void EditMessage(DoorSession& s);
// The menu loop over the pending message; Q leaves it.
void MessageCommandCenter(DoorSession& s);
const CommandScreen& MessageCommandScreen();

// " 1->", "12->".
std::string LinePrompt(int number);
// The ruler shown above a listing.
inline constexpr const char* kMessageRuler =
    "    (----------------------------------------------------------------------)";
// Word separators of the wrap rule (and the caller's break characters).
bool IsWordSeparator(uint8_t c);

// The message lines from `first` (1-based), the last one without a line end.
void ListMessage(DoorSession& s, int first);

// The line commands, as the menu runs them.
void DeleteLine(DoorSession& s);
void EditLine(DoorSession& s);
void InsertLine(DoorSession& s);
void ListMessageCommand(DoorSession& s);
void MoveLine(DoorSession& s);
void NewAddressee(DoorSession& s);
void RemoveMessage(DoorSession& s);

// One keystroke as the editor sees it, after escape sequences are dropped.
struct EditorKey {
  enum Kind { kNone, kChar, kReturn, kBackspace } kind = kNone;
  uint8_t ch = 0;
  bool local = false;  // from the sysop's keyboard
};

// Turns the raw keystrokes of one source into editor keys: control
// characters and whole escape sequences vanish, DEL is a backspace.
class EditorKeyFilter {
 public:
  // kNone when the byte is swallowed.
  EditorKey::Kind Take(uint8_t c);

 private:
  EscapeSkipper escapes_;
};

// The position (0-based) of `search` in `line` at or after `from`, comparing
// upper-cased copies when ignore_case is set; npos when there is none.
size_t FindInLine(std::string_view line, std::string_view search, size_t from, bool ignore_case);

}  // namespace va
