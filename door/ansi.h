// ANSI sequence builders, the door's colour combinations, the conversion of a
// PC attribute back into a sequence, and the local interpreter that carries
// the door's own sequences out on the local screen. Every builder yields ""
// while the caller has not asked for ANSI colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_context.h"

namespace va {

std::string AnsiGoto(const DoorContext& door, int column, int row);
std::string AnsiDown(const DoorContext& door, int count);
std::string AnsiSaveCursor(const DoorContext& door);
std::string AnsiRestoreCursor(const DoorContext& door);
std::string AnsiClearScreen(const DoorContext& door);
std::string AnsiClearEol(const DoorContext& door);
// Parameters such as "1;33;44;" or "1;33;44": ESC [ 1;33;44 m.
std::string AnsiColour(const DoorContext& door, std::string_view parameters);

std::string ColourNormal(const DoorContext& door);
std::string ColourInverse(const DoorContext& door);
std::string ColourBright(const DoorContext& door);
std::string ColourPanel(const DoorContext& door);
std::string ColourPanelBright(const DoorContext& door);
std::string ColourAlert(const DoorContext& door);
// The text in yellow on blue, then back to the panel colours.
std::string HighlightOnPanel(const DoorContext& door, std::string_view text);
// The text in yellow on black, then back to light grey.
std::string Highlight(const DoorContext& door, std::string_view text);
// The text in white on black (what the caller typed), then light grey.
std::string Echo(const DoorContext& door, std::string_view text);

// The colour sequence for a PC attribute.
std::string AttributeToAnsi(const DoorContext& door, uint8_t attribute);
// Empties currentLine and sends the saved characters again in their colours.
void RedrawLine(DoorContext& door, const SavedLine& saved);
// Carries a complete sequence (ESC [ ... letter) out on the local screen.
void ApplyAnsiLocally(DoorContext& door, std::string_view sequence);

// PC colour 0..7 to ANSI colour 0..7 and back.
int AnsiFromPcColour(int pc);
int PcFromAnsiColour(int ansi);

}  // namespace va
