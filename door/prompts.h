// Every input of the door: the line editor, stacked commands (several
// commands typed on one line), the yes/no, number and empire questions, the
// (Press Return) pause, the "More?" question of long listings and the common
// empire list. Each question takes a few wrong answers and then gives up
// with "Excessive errors - aborting...", discarding what was typed ahead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/door_session.h"
#include "gamedb/empire_record.h"

namespace va {

// The answer of "More?", carried through a listing.
enum PagingState : int { kPagingStop = 0, kPagingAsk = 1, kPagingNonStop = 2 };

// AskYesNo defaults.
inline constexpr int kDefaultNo = 0;
inline constexpr int kDefaultYes = 1;
inline constexpr int kNoDefault = 255;

// Reads one line (echoed) into the stacked input, replacing it.
void ReadLine(DoorSession& s);
// The next word of the stacked input, reading a new line when it is empty.
// A word taken from typed-ahead input is echoed as if typed.
std::string NextCommand(DoorSession& s);
// Splits the first word off `text` (separators: blank , . ;); `text` keeps
// the rest.
std::string TakeWord(std::string& text);

// Pauses with "(Press Return) " unless input is already waiting.
void PressReturn(DoorSession& s);
// How to pause and stop output (nothing in expert mode).
void PauseNotice(DoorSession& s);
PagingState AskMore(DoorSession& s);

// The question with its Y/N choice; true for yes. `aborted` (optional) is
// set after excessive errors or when the door closes.
bool AskYesNo(DoorSession& s, std::string_view question, int defaultAnswer, bool* aborted = nullptr);
// A whole number low..high. Answers are digits only (blanks around them
// allowed); anything else, and a number too large to hold, is invalid.
int32_t AskNumber(DoorSession& s, std::string_view question, int32_t low, int32_t high, int32_t defaultValue,
                  bool hasDefault, bool* aborted = nullptr);
// Strict whole-number parse used by AskNumber.
bool ParseWholeNumber(std::string_view text, int32_t& out);

// What the empire list needs of the game.
struct EmpireListView {
  const std::vector<EmpireRecord>* empires = nullptr;  // record k at index k - 1
  int viewer = 0;      // the caller's empire, 0 when the caller has none
  int pageLines = 24;  // the viewer's page_lines
};
// order: 1 by number, 2 by production, 3 by planets; filter 1..5.
void ListEmpires(DoorSession& s, const EmpireListView& view, int order, int filter, PagingState& paging);
// "Empire ID or <L>?": an empire number, 0 for none.
int AskEmpireId(DoorSession& s, const EmpireListView& view, int order, int filter);

// Shows the stacked input ("Commands were: ") and empties it.
void DiscardStacked(DoorSession& s);
// SendLine with one wrap at column 80.
void SendWrapped(DoorSession& s, std::string_view text);
// "Excessive errors - aborting..." and the discarded input.
void ExcessiveErrors(DoorSession& s);

}  // namespace va
