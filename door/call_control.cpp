/*
 * Measures the minutes left in the call, warns and closes when they run out, ends idle waits, and
 * lets the sysop hang up, close the door or chat. The endings send their farewell, flush it, and
 * then set call.doorClosing, which the chat loop and the inactivity check test. Interruptions
 * erase the caller's current line, keep a copy, print, and redraw the copy, so that a half-typed
 * prompt survives. The chat loop calls CheckTime while idle, so time also runs out during a chat.
 */
#include "door/call_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "door/ansi.h"
#include "door/terminal.h"

namespace va {

namespace {
constexpr uint8_t kBar = 179;

// The background fills the high four bits and the text the low four: background 1 with text 14
// gives 0x1E.
uint8_t StatusAttr(const StatusColours& c) { return static_cast<uint8_t>(c.background << 4 | c.text); }
uint8_t KeyAttr(const StatusColours& c) { return static_cast<uint8_t>(c.background << 4 | c.key); }
uint8_t MainAttr(const StatusColours& c) {
  return static_cast<uint8_t>(c.main_background << 4 | c.main_text);
}

// Erases the current line on the caller's screen, one backspace per character.
SavedLine EraseCurrentLine(DoorContext& door) {
  // Copied before the first backspace, so that both the loop count and the later redraw are
  // independent of changes to currentLine while sending.
  SavedLine copy = door.term.currentLine;
  for (size_t i = 0; i < copy.size(); ++i) SendChar(door, 8);
  return copy;
}

// Advances the caller's col past the text, so consecutive calls with different attributes join
// into one line.
void PutText(Screen& screen, int& col, int row, std::string_view text, uint8_t attr) {
  for (char c : text) screen.Put(col++, row, static_cast<uint8_t>(c), attr);
}

void Warning(DoorContext& door, int minutes) {
  const bool paused = door.term.pauseOutput;
  door.term.pauseOutput = false;
  // Drops by one per warning, not to the minute shown. With a threshold of 5, a jump to 2 minutes
  // warns and leaves 4, so the warning at 1 minute still comes.
  --door.term.warnThreshold;
  const SavedLine copy = EraseCurrentLine(door);
  SendChar(door, 7);
  SendLine(door, "Hurry - you only have " + std::to_string(minutes) + " minute(s) left!");
  SendLine(door);
  RedrawLine(door, copy);
  door.term.pauseOutput = paused;
}

// The test for 0 is needed because strchr also finds the terminating zero, which would make a NUL
// character count as a word break.
bool ChatBreak(uint8_t c) { return c == ' ' || (c != 0 && std::strchr("!),.:;=?]}", c) != nullptr); }

void SendChatChar(DoorContext& door, uint8_t c, bool sysop) {
  // Backspace and return go out bare; other characters are wrapped in the typist's colour, which
  // differs between sysop and caller.
  if (c == 8 || c == 13) {
    SendChar(door, c);
    return;
  }
  const std::string text(1, static_cast<char>(c));
  SendText(door, sysop ? Highlight(door, text) : Echo(door, text));
}

// One character typed on the chat line, with word wrap at 79 characters.
void TypeChatChar(DoorContext& door, uint8_t c, bool sysop) {
  std::string& line = door.term.chatLine;
  if (line.size() < 79 || c == 8 || (sysop && c == 27)) {
    SendChatChar(door, c, sysop);
    if (c == 13) {
      line.clear();
    } else if (c == 8) {
      // Backspace on an empty line is still sent, but pop_back on an empty string would be
      // undefined.
      if (!line.empty()) line.pop_back();
    } else {
      line.push_back(static_cast<char>(c));
    }
    return;
  }
  // The line is full. A break character or return needs no word moved: it is sent and counting
  // starts over.
  if (c == 13 || ChatBreak(c)) {
    SendChatChar(door, c, sysop);
    line.clear();
    return;
  }
  size_t cut = std::string::npos;
  // Searches backwards for the last break. Testing before the decrement lets the unsigned index
  // reach 0 without wrapping round.
  for (size_t i = line.size(); i-- > 0;) {
    if (ChatBreak(static_cast<uint8_t>(line[i]))) {
      cut = i;
      break;
    }
  }
  // With no break in 79 characters there is no word to move, so the text runs on and the count
  // restarts with this character.
  if (cut == std::string::npos) {
    SendChatChar(door, c, sysop);
    line.assign(1, static_cast<char>(c));
    return;
  }
  // The break is the last character, so the new character already begins a word and nothing needs
  // erasing.
  if (cut + 1 == line.size()) {
    SendChatChar(door, 13, sysop);
    SendChatChar(door, c, sysop);
    line.assign(1, static_cast<char>(c));
    return;
  }
  // For 70 letters, a blank and 8 letters, cut is 70 and partial holds the last 8. They are erased
  // with 8 backspaces, sent again after a return, and followed by the new character, which leaves
  // a chat line of 9.
  const std::string partial = line.substr(cut + 1);
  for (size_t i = 0; i < partial.size(); ++i) SendChatChar(door, 8, sysop);
  SendChatChar(door, 13, sysop);
  for (char p : partial) SendChatChar(door, static_cast<uint8_t>(p), sysop);
  SendChatChar(door, c, sysop);
  line = partial;
  line.push_back(static_cast<char>(c));
}

// Writes straight to the screen with Put, so the header is not sent to the caller. Its 32
// characters fill columns 24 to 55; Chat then starts its window below row 1 to keep them in place.
void DrawChatHeader(DoorContext& door) {
  Screen& screen = door.screen();
  const StatusColours colours = ChooseStatusColours(door);
  const uint8_t status = StatusAttr(colours);
  const uint8_t key = KeyAttr(colours);
  for (int col = 1; col <= Screen::kWidth; ++col) screen.Put(col, 1, ' ', status);
  int col = 24;
  const std::string bar(1, static_cast<char>(kBar));
  PutText(screen, col, 1, bar + "Press ", status);
  PutText(screen, col, 1, "ESC", key);
  PutText(screen, col, 1, " or ", status);
  PutText(screen, col, 1, "F10", key);
  PutText(screen, col, 1, " to exit chat." + bar, status);
}
}  // namespace

void ReadMinuteAndWeekday(DoorContext& door, int& minute, int& weekday) {
  LocalTime before = door.clock.Now();
  LocalTime now = before;
  // Reads again while two successive readings differ in weekday, that is when midnight fell
  // between them. After five tries the latest reading is used as it is.
  for (int i = 0; i < 5; ++i) {
    now = door.clock.Now();
    if (now.day_of_week == before.day_of_week) break;
    before = now;
  }
  minute = now.hour * 60 + now.minute;
  weekday = now.day_of_week;
}

int16_t ComputeMinutesLeft(DoorContext& door) {
  int minute = 0, weekday = 0;
  ReadMinuteAndWeekday(door, minute, weekday);
  int left = door.call.callEndMinute - minute;
  // With the end at minute 20 and now 23:50 (1430) on the day before, 20 - 1430 = -1410, plus 1440
  // gives 30. On the end's own weekday a negative result stays negative, meaning the time is over.
  if (left < 0 && weekday != door.call.callEndWeekday) left += 1440;
  return static_cast<int16_t>(left);
}

int16_t MinutesLeft(DoorContext& door) {
  const int16_t left = ComputeMinutesLeft(door);
  if (left <= 0) door.call.doorClosing = true;
  return left;
}

void WriteStatusMinutes(DoorContext& door, int minutes) {
  Screen& screen = door.screen();
  const bool visible = screen.CursorVisible();
  ShowLocalCursor(door, false);
  char digits[8];
  // Clamping keeps the field at three digits, so it fits the buffer and overwrites the previous
  // number completely; -2 shows as 000.
  std::snprintf(digits, sizeof digits, "%03d", std::clamp(minutes, 0, 999));
  int col = 29;
  PutText(screen, col, 25, std::string(digits) + " Minutes Left",
          StatusAttr(ChooseStatusColours(door)));
  ShowLocalCursor(door, visible);
}

void CheckTime(DoorContext& door) {
  TerminalState& term = door.term;
  // Once the farewell has been sent, later calls do nothing, so it cannot be repeated.
  if (term.timeExpired) return;
  int minute = 0, weekday = 0;
  ReadMinuteAndWeekday(door, minute, weekday);
  if (minute == term.lastShownMinute) return;
  // Counted without closing yet, so that the last lines still reach the caller.
  const int m = ComputeMinutesLeft(door);
  // Noted before any output, so a further call within the same minute returns early.
  term.lastShownMinute = minute;
  // Warns once the minutes fall below the threshold; the time must also still be positive, as
  // expiry has its own message.
  if (m > 0 && term.warnThreshold - m > 0) Warning(door, m);
  WriteStatusMinutes(door, m);
  if (m <= 0) {
    // Ends a pause for good before the farewell; Warning, in contrast, restores it.
    term.pauseOutput = false;
    term.timeExpired = true;
    SendLine(door);
    SendLine(door);
    SendLine(door, "Sorry but your time has expired. Closing door...");
    SendLine(door);
    FlushOutput(door);
    door.call.doorClosing = true;
  }
  ShowLocalCursor(door, door.call.localDisplay || term.inChat);
  door.console.Present();
}

InactivityTimer StartInactivity(DoorContext& door) {
  InactivityTimer timer;
  const uint16_t limit = door.setup.keystroke_timeout;
  // A limit of 0 turns the timer off; otherwise the setup has separate switches for remote and
  // local calls.
  timer.enabled = limit != 0 && (door.remote() ? door.setup.remote_timeout_enabled
                                               : door.setup.local_timeout_enabled);
  ReadMinuteAndWeekday(door, timer.startMinute, timer.startWeekday);
  // No more bells than minutes in the limit, and at most three: a limit of 1 allows one bell.
  timer.bells = limit < 3 ? limit : 3;
  return timer;
}

void CheckInactivity(DoorContext& door, InactivityTimer& timer) {
  if (!timer.enabled || door.call.doorClosing) return;
  int minute = 0, weekday = 0;
  ReadMinuteAndWeekday(door, minute, weekday);
  int elapsed = minute - timer.startMinute;
  if (elapsed < 0 && weekday != timer.startWeekday) elapsed += 1440;
  const int limit = door.setup.keystroke_timeout;
  // Closes only beyond the limit: 5 closes at 6 elapsed minutes. Before that, the shrinking bell
  // count gives one bell per minute however often this runs: with 3 bells they fall at 3, 4 and 5
  // minutes.
  if (elapsed > limit) {
    SendLine(door);
    SendLine(door, "Communication Timeout!  Perhaps some other time...");
    FlushOutput(door);
    door.call.doorClosing = true;
  } else if (limit - elapsed < timer.bells) {
    SendChar(door, 7);
    --timer.bells;
  }
}

void HangUp(DoorContext& door) {
  Screen& screen = door.screen();
  if (door.remote()) {
    SendLine(door);
    SendLine(door, "Line disconnect - sysop initiated.");
    FlushOutput(door);
    // Shown on the local screen only, after the caller's text has been flushed and before the line
    // is dropped.
    screen.WriteText("Lowering DTR for 3 seconds...");
    screen.Write(13);
    screen.Write(10);
    door.console.Present();
    door.link.DropLine(door.clock, 3000);
    door.call.doorClosing = true;
    return;
  }
  const uint8_t attr = screen.text_attr();
  const SavedLine copy = EraseCurrentLine(door);
  // Keeps the background bits and sets the foreground to 15 for this message.
  screen.SetTextAttr(static_cast<uint8_t>((attr & 0xF0) | 15));
  SendLine(door, "Modem not in use.");
  SendLine(door);
  screen.SetTextAttr(attr);
  RedrawLine(door, copy);
}

void CloseDoor(DoorContext& door) {
  SendLine(door);
  SendLine(door, "Door forced closed - sysop initiated.");
  SendLine(door);
  FlushOutput(door);
  door.call.doorClosing = true;
}

// On a local call this prints one question and returns. On a remote call it takes over screen and
// keyboard until ESC, F2, F8, F10 or a closing door, then restores the window, the attribute and
// the interrupted line.
void Chat(DoorContext& door) {
  TerminalState& term = door.term;
  Screen& screen = door.screen();
  const StatusColours colours = ChooseStatusColours(door);
  term.inChat = true;
  term.chatLine.clear();
  ShowLocalCursor(door, true);
  const uint8_t attr = screen.text_attr();
  const SavedLine copy = EraseCurrentLine(door);

  if (!door.remote()) {
    screen.SetTextAttr(static_cast<uint8_t>((attr & 0xF0) | colours.chat_text));
    SendLine(door, "Chat with whom?");
  } else {
    SendLine(door);
    const int cursor_col = screen.CursorCol();
    const int cursor_row = screen.CursorRow();
    DrawChatHeader(door);
    if (door.call.localDisplay) {
      // The mirror goes on below the header.
      screen.SetWindow(1, 2, 80, 24);
      // The window now begins at row 2, so screen row 10 is row 9 inside it; a cursor on row 1
      // moves below the header.
      screen.GotoXY(cursor_col, std::max(cursor_row, 2) - 1);
    } else {
      screen.SetWindow(1, 9, 80, 24);
      screen.SetTextAttr(MainAttr(colours));
      screen.ClearWindow();
    }
    if (!term.ansiColors) screen.SetTextAttr(MainAttr(colours));
    SendLine(door);
    SendChar(door, 7);
    SendLine(door, Highlight(door, "Sysop needs to chat: "));
    FlushInput(door);
    SendLine(door);

    bool done = false;
    // Each pass serves the link, then takes one key, the sysop's before the caller's. Time is
    // checked and the loop waits only when neither has typed.
    while (!done && !door.call.doorClosing) {
      ServiceLink(door);
      if (door.console.KeyPressed()) {
        const int key = door.console.ReadKey();
        if (!term.ansiColors) screen.SetTextColour(colours.chat_text);
        if (IsExtendedKey(key)) {
          switch (ScanCode(key)) {
            case kScanF2:
              HangUp(door);
              done = true;
              break;
            case kScanF8:
              CloseDoor(door);
              done = true;
              break;
            case kScanF10:
              done = true;
              break;
            default:
              break;
          }
        } else if (key == 27) {
          // ESC is caught here and does not reach the chat line.
          done = true;
        } else if (key >= 0) {
          TypeChatChar(door, static_cast<uint8_t>(key), true);
        }
      } else if (term.pending > 0) {
        if (!term.ansiColors) screen.SetTextColour(colours.main_text);
        TypeChatChar(door, static_cast<uint8_t>(TakeFromRing(door)), false);
      } else {
        CheckTime(door);
        WaitForInput(door, 100);
      }
    }

    // Back to the whole main window.
    ShowLocalCursor(door, false);
    const int col = screen.CursorCol();
    const int row = screen.CursorRow();
    if (!door.call.localDisplay) {
      screen.SetTextAttr(MainAttr(colours));
      screen.ClearWindow();
    }
    // Blanks the header before the window grows back over row 1.
    for (int c = 1; c <= Screen::kWidth; ++c) screen.Put(c, 1, ' ', MainAttr(colours));
    screen.SetWindow(1, 1, 80, 24);
    screen.GotoXY(col, std::min(row + 1, 24));
    ShowLocalCursor(door, door.call.localDisplay || !door.remote());
    SendLine(door);
  }
  SendLine(door);
  screen.SetTextAttr(attr);
  term.inChat = false;
  RedrawLine(door, copy);
  door.console.Present();
}

}  // namespace va
