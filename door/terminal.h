// The door's character layer: the receive ring filled from the caller's line,
// the one output routine every screen goes through (SendChar), the local
// mirror with its copy of the current line, local keys merged with the
// caller's, and the local status line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace va {

// Status line colours.
struct StatusColours {
  uint8_t text;
  uint8_t background;
  uint8_t key;
  uint8_t main_text;
  uint8_t main_background;
  uint8_t chat_text;
};
StatusColours ChooseStatusColours(const DoorContext& door);

// Prepares the ring, applies setup defaults when setup.dat was not configured,
// and for a remote call checks the carrier (none sets doorClosing).
void OpenPort(DoorContext& door);
// Sends what is still queued (briefly) and gives the line back.
void ClosePort(DoorContext& door);

// The one-character output routine: to the caller and the local mirror.
void SendChar(DoorContext& door, uint8_t c);
// SendChar for each character; nothing when empty or doorClosing is set.
void SendText(DoorContext& door, std::string_view text);
// SendText, then a carriage return (which adds a line feed).
void SendLine(DoorContext& door, std::string_view text = {});
void SendNumber(DoorContext& door, int64_t number);
// As SendText / SendLine with the clear-to-end-of-line sequence after the text.
void SendTextEol(DoorContext& door, std::string_view text);
void SendLineEol(DoorContext& door, std::string_view text);

// The next keystroke of the caller or of the sysop; a blank once the door is
// closing. Handles the sysop keys F2, F8 and F10 itself.
uint8_t GetKey(DoorContext& door);
// After an ESC from the line: drops the rest of a CSI (ESC [ ... final byte)
// or SS3 (ESC O x) sequence, as arrow, Home and function keys send. A byte
// that does not continue a sequence stays; a lone ESC waits at most
// kEscapeWaitMs for the byte after it.
inline constexpr int kEscapeWaitMs = 250;
void DiscardEscapeSequence(DoorContext& door);
// Empties the receive ring, with a notice to the caller.
void FlushInput(DoorContext& door);
// Draws the local status line and clears the main window.
void DrawStatusLine(DoorContext& door);
// Always 0: no such multitasker here.
int DesqviewVersion();

// Reads what the line has received into the ring (applying the receive
// rules) and notices carrier loss. Every wait loop calls it.
void ServiceLink(DoorContext& door);
// The receive rules for one byte from the caller.
void ReceiveByte(DoorContext& door, uint8_t c);
// Removes the oldest character of the ring; -1 when it is empty.
int TakeFromRing(DoorContext& door);
// Waits up to ms milliseconds for a byte from the caller or a local key,
// keeping the line serviced. Returns at once when doorClosing is set.
void WaitForInput(DoorContext& door, int ms);
// Waits ms milliseconds while keeping the line serviced (and sent).
void DoorDelay(DoorContext& door, int ms);
// Pushes queued output to the caller until it is gone or the door closes.
void FlushOutput(DoorContext& door);

// Local-key handling while output is held or a key waits (pause, abort).
void HandleLocalKeyDuringOutput(DoorContext& door);

// Shows the local cursor (start 7, end 7) or hides it (start 0x27, end 7).
void ShowLocalCursor(DoorContext& door, bool visible);

}  // namespace va
