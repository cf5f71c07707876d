/*
 * Moves characters between the caller's line, the local console and the door's own state. Incoming
 * bytes pass from ServiceLink through ReceiveByte into a ring, and GetKey takes them from there or
 * reads a local key instead. Outgoing text passes byte by byte through SendChar, which sends it to
 * a remote caller, mirrors it locally and hands finished escape sequences to ApplyAnsiLocally. The
 * pause and doorClosing flags tie the two directions together, so the waits in SendChar and GetKey
 * keep servicing the line. OpenPort resets the ring and belongs before the first receive.
 */
#include "door/terminal.h"

#include <poll.h>

#include <cstdlib>
#include <string>

#include "door/ansi.h"
#include "door/call_control.h"
#include "door/signals.h"

namespace va {

namespace {
constexpr uint8_t kCtrlK = 11, kCtrlS = 19, kCtrlX = 24;
constexpr uint8_t kBox = 196, kBar = 179;

bool HandlesLocalKeys(const DoorContext& door) { return !door.remote() || door.call.localDisplay; }

// Writes c on the local screen as the mirror shows it.
void Mirror(DoorContext& door, uint8_t c) {
  if (door.term.collecting) return;  // sequences are carried out, not shown
  Screen& screen = door.screen();
  // A backspace is written as backspace, blank, backspace so that the character is wiped. In
  // column 1 nothing is written.
  if (c == 8) {
    if (screen.WhereX() > 1) {
      screen.Write(8);
      screen.Write(' ');
      screen.Write(8);
    }
    return;
  }
  if (c == 7) {
    door.console.Bell();
    return;
  }
  screen.Write(c);
}

// Keeps the cells of the line being written, each with the attribute in force at that moment, so
// the line can be drawn again. Bytes of an escape sequence are left out because collecting is
// already set when they arrive, and the line stops growing at kMaxLine.
void KeepCurrentLine(TerminalState& term, uint8_t c, uint8_t attr) {
  switch (c) {
    case 0:
      return;
    case 8:
      if (!term.currentLine.empty()) term.currentLine.pop_back();
      return;
    case 13:
      term.currentLine.clear();
      return;
    case 7:
    case 10:
      return;  // a redrawn line must not ring or move down again
    default:
      if (term.collecting || term.currentLine.size() >= TerminalState::kMaxLine) return;
      term.currentLine.push_back(LineChar{c, attr});
  }
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void PutText(Screen& screen, int& col, int row, std::string_view text, uint8_t attr) {
  for (char c : text) screen.Put(col++, row, static_cast<uint8_t>(c), attr);
}

// Waits for the line to take more output (or the timeout).
void WaitForOutput(DoorContext& door, int ms) {
  const int fd = door.link.OutputFd();
  if (fd < 0) {
    door.clock.Sleep(ms);
    return;
  }
  pollfd p{fd, POLLOUT, 0};
  // The result of poll is not needed, since the callers try the line again whether it became ready
  // or the time ran out.
  poll(&p, 1, ms);
}
}  // namespace

StatusColours ChooseStatusColours(const DoorContext& door) {
  // Only a remote call with the local display off gets 7 on 0 in the main window; the others get
  // 14 on 1. The status line keeps its colours either way.
  const bool dark = door.remote() && !door.call.localDisplay;
  return StatusColours{1, 7, 4, static_cast<uint8_t>(dark ? 7 : 14), static_cast<uint8_t>(dark ? 0 : 1), 15};
}

// ---- the line --------------------------------------------------------------

void ReceiveByte(DoorContext& door, uint8_t c) {
  TerminalState& term = door.term;
  // Enter arrives as CR NUL from telnet clients and as CR LF from others; the
  // second byte is no key of its own, whatever the line.
  const bool follows_cr = term.afterCr;
  // The flag is renewed for every byte, dropped ones too, so it covers just the byte right after a
  // CR. In CR LF NUL the LF clears it, and the NUL then enters the ring as a key.
  term.afterCr = c == 13;
  if (follows_cr && c == 0) return;
  if (c == kCtrlS) {
    term.pauseOutput = !term.pauseOutput;
    return;
  }
  if (c == kCtrlK || c == kCtrlX) {
    term.pauseOutput = false;
    term.abortOutput = true;
    return;
  }
  if (c >= 128) return;
  // Resuming comes before the full-ring and line-feed tests, so even a byte that is not stored
  // lifts a pause. Bytes from 128 up have already returned and leave the pause as it is.
  term.pauseOutput = false;
  if (term.pending >= TerminalState::kRingSize || c == 10) return;
  term.ring[term.writeSlot] = c;
  ++term.pending;
  // Slots run from 1 to kRingSize. The pending count tells a full ring from an empty one, since
  // readSlot equals writeSlot in both cases.
  term.writeSlot = term.writeSlot >= TerminalState::kRingSize ? 1 : term.writeSlot + 1;
}

int TakeFromRing(DoorContext& door) {
  TerminalState& term = door.term;
  if (term.pending <= 0) return -1;
  const uint8_t c = term.ring[term.readSlot];
  term.readSlot = term.readSlot >= TerminalState::kRingSize ? 1 : term.readSlot + 1;
  --term.pending;
  return c;
}

void ServiceLink(DoorContext& door) {
  if (HangupSignalled()) {
    door.term.lineLost = true;
    door.call.doorClosing = true;
  }
  if (!door.remote()) return;
  uint8_t buffer[256];
  // One call reads at most 16 times 256, or 4096, bytes, so a steady sender cannot hold the
  // program here. A read that does not fill the buffer ends the loop early.
  for (int rounds = 0; rounds < 16; ++rounds) {
    const size_t n = door.link.Read(buffer, sizeof buffer);
    for (size_t i = 0; i < n; ++i) ReceiveByte(door, buffer[i]);
    if (n < sizeof buffer) break;
  }
  // The carrier is tested after the reads, so bytes already read still reach the ring when the
  // line drops.
  if (!door.link.Carrier()) {
    door.term.lineLost = true;
    door.call.doorClosing = true;
  }
}

void WaitForInput(DoorContext& door, int ms) {
  ServiceLink(door);
  // Output and screen are brought up to date first, because the wait below may last the full time.
  // It may also end early without a key, as a writable line wakes the poll too, so callers loop
  // and test again.
  door.link.Flush();
  door.console.Present();
  if (door.call.doorClosing || door.term.pending > 0 || door.console.KeyPressed()) return;
  pollfd fds[3];
  nfds_t count = 0;
  if (door.remote() && door.link.InputFd() >= 0) fds[count++] = pollfd{door.link.InputFd(), POLLIN, 0};
  if (door.remote() && door.link.OutputFd() >= 0) fds[count++] = pollfd{door.link.OutputFd(), POLLOUT, 0};
  if (door.console.InputFd() >= 0) fds[count++] = pollfd{door.console.InputFd(), POLLIN, 0};
  if (count == 0) {
    door.clock.Sleep(ms);
  } else {
    poll(fds, count, ms);
  }
  ServiceLink(door);
}

void DoorDelay(DoorContext& door, int ms) {
  const int64_t end = door.clock.MonotonicMs() + ms;
  for (;;) {
    ServiceLink(door);
    door.console.Present();
    const int64_t left = end - door.clock.MonotonicMs();
    if (left <= 0) return;
    // Slices of at most 50 ms keep the line serviced in between, and the fixed end time keeps that
    // work from lengthening the delay. A delay of 120 sleeps about 50, 50 and 20.
    door.clock.Sleep(static_cast<int>(left < 50 ? left : 50));
  }
}

void FlushOutput(DoorContext& door) {
  while (!door.link.Flush() && !door.call.doorClosing) {
    ServiceLink(door);
    CheckTime(door);
    WaitForOutput(door, 50);
  }
}

// ---- port ------------------------------------------------------------------

void OpenPort(DoorContext& door) {
  if (door.console.KeyPressed()) door.console.ReadKey();
  door.term.readSlot = 1;
  door.term.writeSlot = 1;
  door.term.pending = 0;
  if (door.setup.signature.substr(0, 2) != "VA") {
    door.setup.com_irq = {0, 4, 3, 4, 3};
    door.setup.com_flow_control = {false, true, true, true, true};
    door.setup.signature = "VA111";
  }
  InstallDoorSignals();
  if (!door.remote()) return;
  if (!door.link.Carrier()) {
    door.term.lineLost = true;
    door.call.doorClosing = true;
  }
}

void ClosePort(DoorContext& door) {
  // Let the last lines reach the caller, but do not hang on a dead line.
  for (int i = 0; i < 40 && !door.link.Flush() && door.link.Carrier(); ++i) {
    WaitForOutput(door, 50);
  }
  door.link.Close();
  door.console.Present();
}

int DesqviewVersion() { return 0; }

// ---- output ----------------------------------------------------------------

void HandleLocalKeyDuringOutput(DoorContext& door) {
  if (!HandlesLocalKeys(door) || !door.console.KeyPressed()) return;
  TerminalState& term = door.term;
  // The key is only looked at first, because printable keys, backspace and Enter must stay in the
  // console for GetKey. They are removed only when they end a pause.
  const int key = door.console.PeekKey();
  if (key == kCtrlS) {
    door.console.ReadKey();
    term.pauseOutput = !term.pauseOutput;
    return;
  }
  if (key == kCtrlX || key == kCtrlK) term.abortOutput = true;
  const bool control = IsExtendedKey(key) || (key < 32 && key != 8 && key != 13);
  if (term.pauseOutput || control) door.console.ReadKey();
  term.pauseOutput = false;
}

void SendChar(DoorContext& door, uint8_t c) {
  TerminalState& term = door.term;
  if (c == 27) {
    term.escape.assign(1, '\x1b');
    term.collecting = true;
  } else if (term.collecting) {
    term.escape.push_back(static_cast<char>(c));
    if (term.escape.size() > TerminalState::kMaxEscape) {
      // Not one of ours: stop collecting rather than swallow the screen.
      term.escape.clear();
      term.collecting = false;
    }
  }
  KeepCurrentLine(term, c, door.screen().text_attr());

  ServiceLink(door);
  if (term.pauseOutput || (HandlesLocalKeys(door) && door.console.KeyPressed())) {
    // The body runs once even without a pause, so that a waiting local key is handled. A pause
    // then holds this character back until a key, the caller or doorClosing ends it.
    do {
      CheckTime(door);
      HandleLocalKeyDuringOutput(door);
      if (term.pauseOutput && !door.call.doorClosing) WaitForInput(door, 100);
    } while (term.pauseOutput && !door.call.doorClosing);
  }

  if (door.remote()) {
    while (!door.call.doorClosing && !door.link.Put(c)) {
      ServiceLink(door);
      CheckTime(door);
      WaitForOutput(door, 50);
    }
    if (!door.call.doorClosing) {
      if ((door.call.localDisplay || term.inChat) && c != 7) Mirror(door, c);
      // The line feed goes through this routine itself, so it obeys pause and flow control and is
      // mirrored like other bytes. Being 10, it recurses no further.
      if (c == 13) SendChar(door, 10);
    }
  } else if (!door.call.doorClosing) {
    if (c == 13) {
      Mirror(door, 10);
      Mirror(door, 13);
    } else {
      Mirror(door, c);
    }
  }

  // A letter ends a sequence: ESC [ 1 m is collected up to the m. The flag falls only now, so the
  // m is neither mirrored nor kept in currentLine. The copy is needed because escape is emptied
  // before ApplyAnsiLocally runs.
  if (term.collecting && IsLetter(c)) {
    const std::string sequence = term.escape;
    term.escape.clear();
    term.collecting = false;
    ApplyAnsiLocally(door, sequence);
  }
}

void SendText(DoorContext& door, std::string_view text) {
  if (text.empty() || door.call.doorClosing) return;
  for (char c : text) SendChar(door, static_cast<uint8_t>(c));
  door.link.Flush();
  door.console.Present();
}

void SendLine(DoorContext& door, std::string_view text) {
  SendText(door, text);
  if (!door.call.doorClosing) SendChar(door, 13);
  door.link.Flush();
  door.console.Present();
}

void SendNumber(DoorContext& door, int64_t number) { SendText(door, std::to_string(number)); }

void SendTextEol(DoorContext& door, std::string_view text) {
  SendText(door, text);
  SendText(door, AnsiClearEol(door));
}

void SendLineEol(DoorContext& door, std::string_view text) {
  SendText(door, text);
  SendText(door, AnsiClearEol(door));
  SendLine(door);
}

// ---- input -----------------------------------------------------------------

uint8_t GetKey(DoorContext& door) {
  // Counts nested GetKey calls. A sysop key calls GetKey again while this object is still alive,
  // so the depth grows with each nesting, and the destructor lowers it on every way out.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(door.term.getKeyDepth);

  if (door.call.doorClosing) return ' ';
  FlushOutput(door);
  InactivityTimer timer = StartInactivity(door);
  int local = -1;
  int sysop = 0;
  // With the display off and no chat, ordinary local keys are still read but thrown away; the
  // three sysop keys work either way.
  const bool accept_ordinary = door.call.localDisplay || !door.remote() || door.term.inChat;
  for (;;) {
    ServiceLink(door);
    if (door.term.pending > 0 || door.call.doorClosing) break;
    CheckInactivity(door, timer);
    if (door.call.doorClosing) break;
    if (door.console.KeyPressed()) {
      const int key = door.console.ReadKey();
      if (IsExtendedKey(key)) {
        const int scan = ScanCode(key);
        if (scan == kScanF2 || scan == kScanF8 || scan == kScanF10) sysop = scan;
      } else if (key >= 0 && accept_ordinary) {
        local = key;
      }
    }
    if (local >= 0 || sysop != 0) break;
    CheckTime(door);
    if (door.call.doorClosing) break;
    WaitForInput(door, 100);
  }
  // The tenth nested level answers with a blank, which bounds the recursion.
  if (door.call.doorClosing || door.term.getKeyDepth >= 10) return ' ';
  switch (sysop) {
    case kScanF10:
      Chat(door);
      return GetKey(door);
    case kScanF8:
      CloseDoor(door);
      return door.call.doorClosing ? ' ' : GetKey(door);
    case kScanF2:
      HangUp(door);
      return door.call.doorClosing ? ' ' : GetKey(door);
    default:
      break;
  }
  if (local >= 0) return static_cast<uint8_t>(local);
  // Without a local or sysop key the loop ends here only when the ring holds a byte, so the -1 of
  // an empty ring cannot be turned into a character.
  return static_cast<uint8_t>(TakeFromRing(door));
}

namespace {
// The oldest byte of the ring without taking it, waiting up to ms for one;
// -1 when none came.
int PeekRingWithin(DoorContext& door, int ms) {
  const int64_t end = door.clock.MonotonicMs() + ms;
  for (;;) {
    ServiceLink(door);
    if (door.term.pending > 0) return door.term.ring[door.term.readSlot];
    if (door.call.doorClosing) return -1;
    const int64_t left = end - door.clock.MonotonicMs();
    if (left <= 0) return -1;
    WaitForInput(door, static_cast<int>(left < 50 ? left : 50));
  }
}
}  // namespace

void DiscardEscapeSequence(DoorContext& door) {
  const int introducer = PeekRingWithin(door, kEscapeWaitMs);
  if (introducer != '[' && introducer != 'O') return;
  TakeFromRing(door);
  if (introducer == 'O') {
    if (PeekRingWithin(door, kEscapeWaitMs) >= 0x20) TakeFromRing(door);
    return;
  }
  // Parameter and intermediate bytes, then one final byte; a long run is no
  // key of any terminal, so the rest is left to be typed text.
  for (size_t n = 0; n < TerminalState::kMaxEscape; ++n) {
    const int b = PeekRingWithin(door, kEscapeWaitMs);
    // For ESC [ 1 ; 5 C, the bytes 1, ; and 5 are below 0x40 and are dropped one by one, then C
    // (0x43) is dropped and ends the sequence. A timeout gives -1, which the first comparison
    // catches.
    if (b < 0x20 || b > 0x7E) return;
    TakeFromRing(door);
    if (b >= 0x40) return;
  }
}

void FlushInput(DoorContext& door) {
  ServiceLink(door);
  if (door.term.pending < 1) return;
  SendLine(door);
  SendText(door, "Flushing buffer: ");
  // The ring is reset after the notice, so bytes that arrived while it was being sent are dropped
  // as well.
  door.term.readSlot = 1;
  door.term.writeSlot = 1;
  door.term.pending = 0;
  SendLine(door);
  SendLine(door);
}

// ---- local screen ----------------------------------------------------------

void ShowLocalCursor(DoorContext& door, bool visible) {
  door.screen().SetCursorShape(visible ? 7 : 0x27, 7);
}

void DrawStatusLine(DoorContext& door) {
  Screen& screen = door.screen();
  const StatusColours colours = ChooseStatusColours(door);
  const uint8_t status = static_cast<uint8_t>(colours.background << 4 | colours.text);
  const uint8_t key = static_cast<uint8_t>(colours.background << 4 | colours.key);
  ShowLocalCursor(door, false);
  for (int col = 1; col <= Screen::kWidth; ++col) screen.Put(col, 25, ' ', status);
  int col = 1;
  PutText(screen, col, 25, " ", status);
  PutText(screen, col, 25, door.call.callerFullName.substr(0, 25), status);
  // The name starts in column 2 and may run to column 26. Fixing the speed field at column 22
  // writes over whatever follows its 20th character, so the later fields keep their places.
  col = 22;
  const std::string bar(1, static_cast<char>(kBar));
  std::string speed = door.call.speedText.substr(0, 5);
  speed.resize(5, ' ');
  PutText(screen, col, 25, bar + speed + bar, status);
  WriteStatusMinutes(door, ComputeMinutesLeft(door));
  col = 46;
  PutText(screen, col, 25, bar, status);
  PutText(screen, col, 25, "F2", key);
  PutText(screen, col, 25, "-Hang Up", status);
  PutText(screen, col, 25, bar, status);
  PutText(screen, col, 25, "F8", key);
  PutText(screen, col, 25, "-Close Door", status);
  PutText(screen, col, 25, bar, status);
  PutText(screen, col, 25, "F10", key);
  PutText(screen, col, 25, "-Chat", status);

  // The window ends at row 24, so clearing it leaves the status line in row 25 alone.
  screen.SetWindow(1, 1, 80, 24);
  screen.SetTextAttr(static_cast<uint8_t>(colours.main_background << 4 | colours.main_text));
  screen.ClearWindow();
  for (int i = 0; i < 79; ++i) screen.Write(kBox);
  screen.GotoXY(1, 2);
  ShowLocalCursor(door, door.call.localDisplay || door.term.inChat);
  door.console.Present();
}

}  // namespace va
