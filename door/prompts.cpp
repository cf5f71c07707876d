/*
 * All typed input passes through one buffer, s.stacked: ReadLine fills it with a whole line and
 * NextCommand hands it out word by word, so one line can answer several questions in a row. The
 * question functions loop on NextCommand, count wrong answers and, when they give up, empty the
 * buffer so that leftover words cannot answer a later prompt. When the door closes, the input
 * functions return early with whatever they have, so the questions check doorClosing before they
 * interpret an answer. The empire list takes its paging state by reference, and AskEmpireId shows
 * that list on request.
 */
#include "door/prompts.h"

#include <algorithm>
#include <limits>

#include "door/ansi.h"
#include "door/printable_text.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// A line that reaches this length ends without a Return. Keys typed beyond it stay unread and go
// to the next read: of 300 typed characters, 45 and the Return are left over.
constexpr size_t kMaxLine = 255;

// The full stop separates too, so "1.5" typed at a number prompt arrives as "1", with "5" left for
// the next question.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '.' || c == ';'; }

std::string H(DoorSession& s, std::string_view text) { return Highlight(s, text); }

}  // namespace

// Stores the line even when the door closes halfway, so a caller must look at doorClosing before
// using it. The Return itself is not part of the line, and an empty line leaves the buffer empty.
void ReadLine(DoorSession& s) {
  std::string line;
  while (!s.call.doorClosing && line.size() < kMaxLine) {
    const uint8_t c = GetKey(s);
    if (s.call.doorClosing) break;
    // Cursor and function keys are no text: the whole sequence goes.
    if (c == 27) {
      DiscardEscapeSequence(s);
      continue;
    }
    if (c == '\r') {
      SendText(s, "\r");
      break;
    }
    // DEL is what most terminals send for the backspace key.
    if (c == 8 || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        // Blank the character out, as a terminal's backspace only moves back.
        SendText(s, "\b \b");
      }
      continue;
    }
    // c is unsigned, so the characters from 128 up pass this test and are kept.
    if (c < 32) continue;
    line.push_back(static_cast<char>(c));
    SendText(s, Echo(s, std::string(1, static_cast<char>(c))));
  }
  s.stacked = line;
}

// Separators after the word are removed as well, so `text` is empty as soon as no word is left.
// NextCommand relies on this: a remainder of " " would otherwise count as typed-ahead input and
// give an empty answer. Text of separators alone gives an empty word.
std::string TakeWord(std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsSeparator(text[i])) ++i;
  size_t end = i;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  std::string word = text.substr(i, end - i);
  size_t rest = end;
  while (rest < text.size() && IsSeparator(text[rest])) ++rest;
  text.erase(0, rest);
  return word;
}

std::string NextCommand(DoorSession& s) {
  if (!s.stacked.empty()) {
    std::string word = TakeWord(s.stacked);
    SendLine(s, Echo(s, word));
    return word;
  }
  // No echo is needed on this path, since ReadLine has already shown each key. The result is empty
  // when the caller typed only Return or separators, which the questions take as choosing the
  // default, if there is one.
  ReadLine(s);
  return TakeWord(s.stacked);
}

void PressReturn(DoorSession& s) {
  // The link is serviced before the test so that keys which have already arrived count as waiting
  // input.
  ServiceLink(s);
  if (s.term.pending > 0 || s.call.doorClosing || s.console.KeyPressed() || !s.stacked.empty()) return;
  SendLine(s, "");
  SendText(s, "(Press Return) ");
  // The line is not thrown away: a command typed at the pause stays in s.stacked and answers the
  // next prompt.
  ReadLine(s);
  SendLine(s, "");
}

void PauseNotice(DoorSession& s) {
  if (s.expertMode) return;
  SendLine(s, "");
  SendLine(s, H(s, "Ctrl-S") + " will pause and resume output.");
  SendLine(s, H(s, "Ctrl-X") + " or " + H(s, "Ctrl-K") + " will abort.");
  SendLine(s, "");
}

void DiscardStacked(DoorSession& s) {
  if (!s.stacked.empty()) {
    SendLine(s, "");
    SendText(s, "Commands were: ");
    for (char c : s.stacked) SendChar(s, static_cast<uint8_t>(c));
    SendLine(s, "");
  }
  s.stacked.clear();
}

void ExcessiveErrors(DoorSession& s) {
  SendLine(s, "Excessive errors - aborting...");
  DiscardStacked(s);
}

PagingState AskMore(DoorSession& s) {
  for (int wrong = 0;; ++wrong) {
    SendText(s, "More? [" + H(s, "Y") + "]es, <" + H(s, "N") + ">o, <" + H(s, "NS") + "> (non-stop) -> ");
    const std::string answer = UpperText(NextCommand(s));
    // Must come before the test for an empty answer, because a closing door can give an empty
    // word, which would count as yes.
    if (s.call.doorClosing) return kPagingStop;
    if (answer.empty() || answer == "Y") return kPagingAsk;
    if (answer == "N") return kPagingStop;
    if (answer == "NS") return kPagingNonStop;
    // wrong starts at 0, so the third bad answer ends the question, after two "Invalid Response"
    // lines.
    if (wrong == 2) {
      ExcessiveErrors(s);
      return kPagingStop;
    }
    SendLine(s, "Invalid Response");
  }
}

// Giving up returns false, the same as a no. A caller that must tell the two apart has to pass
// `aborted`. Without a default, an empty line counts as a wrong answer.
bool AskYesNo(DoorSession& s, std::string_view question, int defaultAnswer, bool* aborted) {
  // An unknown value such as 7 becomes kNoDefault, so the choice shown and the handling of an
  // empty line agree.
  if (defaultAnswer != kDefaultNo && defaultAnswer != kDefaultYes) defaultAnswer = kNoDefault;
  if (aborted) *aborted = false;
  const std::string y = H(s, "Y");
  const std::string n = H(s, "N");
  const std::string choice = defaultAnswer == kNoDefault ? " " + y + "/" + n + " -> "
                             : defaultAnswer == kDefaultNo ? " " + y + "/[" + n + "] -> "
                                                           : " [" + y + "]/" + n + " -> ";
  for (int wrong = 0;; ++wrong) {
    SendText(s, std::string(question) + choice);
    const std::string answer = UpperText(NextCommand(s));
    if (s.call.doorClosing) {
      if (aborted) *aborted = true;
      return false;
    }
    if (answer.empty() && defaultAnswer != kNoDefault) return defaultAnswer == kDefaultYes;
    if (answer == "YES" || answer == "Y") return true;
    if (answer == "NO" || answer == "N") return false;
    if (wrong == 3) {
      ExcessiveErrors(s);
      if (aborted) *aborted = true;
      return false;
    }
    SendLine(s, "Invalid Input - Answer \"Y\" or \"N\".");
    SendLine(s, "");
  }
}

// Leaves `out` untouched when it returns false. No sign is accepted, so the result is 0 or more.
bool ParseWholeNumber(std::string_view text, int32_t& out) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end) return false;
  int64_t value = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value never grows past about ten times the 32-bit limit and
    // cannot overflow 64 bits. A long row of nines is refused at its tenth digit.
    if (value > std::numeric_limits<int32_t>::max()) return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

// Giving up returns low, which is also a valid answer, so only `aborted` tells them apart. The
// default is returned as passed, without a range check, so the caller must supply a sensible one.
int32_t AskNumber(DoorSession& s, std::string_view question, int32_t low, int32_t high, int32_t defaultValue,
                  bool hasDefault, bool* aborted) {
  if (aborted) *aborted = false;
  for (int wrong = 0;; ++wrong) {
    SendLine(s, "");
    std::string prompt = std::string(question) + " (" + H(s, std::to_string(low)) + " - " +
                         H(s, std::to_string(high)) + "): ";
    prompt += hasDefault ? "[" + H(s, std::to_string(defaultValue)) + "] -> " : " -> ";
    SendText(s, prompt);
    const std::string answer = NextCommand(s);
    if (s.call.doorClosing) {
      if (aborted) *aborted = true;
      return low;
    }
    if (answer.empty() && hasDefault) return defaultValue;
    int32_t value = 0;
    if (ParseWholeNumber(answer, value) && value >= low && value <= high) return value;
    if (wrong == 3) {
      SendLine(s, "Excessive errors - aborting...");
      SendLine(s, "");
      DiscardStacked(s);
      if (aborted) *aborted = true;
      return low;
    }
    SendLine(s, "Invalid Input - \"" + answer + "\" is not a response.");
    SendLine(s, "");
  }
}

namespace {

// Ownership plays no part here: an unowned empire that still has planets counts as alive. A zero
// in one of the first_ fields means there is nothing of that kind.
bool OwnsAnything(const EmpireRecord& e) {
  return e.planet_count > 0 || e.first_fleet != 0 || e.first_base != 0 || e.first_ipbm != 0;
}

// number is the empire's number from 1, while the vector starts at 0. The enemy table is indexed
// by the number itself, hence the bound of 25. Filters 4 and 5 select the same empires but differ
// in the status column. An unknown filter selects none.
bool PassesFilter(const EmpireListView& view, int number, int filter) {
  const EmpireRecord& e = (*view.empires)[number - 1];
  switch (filter) {
    case 1: return true;
    case 2:
      return view.viewer >= 1 && view.viewer <= static_cast<int>(view.empires->size()) && number <= 25 &&
             (*view.empires)[view.viewer - 1].enemy[number];
    case 3: return e.ownership == kPlayer;
    case 4:
    case 5: return e.ownership != kUnowned;
  }
  return false;
}

}  // namespace

void ListEmpires(DoorSession& s, const EmpireListView& view, int order, int filter, PagingState& paging) {
  struct Row {
    int number;
    int production;
    int planets;
  };
  std::vector<Row> rows;
  const int count = view.empires ? static_cast<int>(view.empires->size()) : 0;
  for (int k = 1; k <= count; ++k) {
    const EmpireRecord& e = (*view.empires)[k - 1];
    rows.push_back({k, e.total_production, e.planet_count});
  }
  if (order == 2)
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.production > b.production; });
  if (order == 3)
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.planets > b.planets; });

  const std::string rule(79, s.term.ansiColors ? static_cast<char>(196) : '-');
  SendLine(s, "");
  SendLineEol(s, ColourPanel(s) + rule);
  SendLineEol(s, "Empire Name             ID     Planets Owned     Current Production     Status");
  SendLine(s, ColourPanel(s) + rule + AnsiClearEol(s) + ColourNormal(s));
  // Cleared after the heading, so an abort left over from earlier output does not suppress the
  // rows. From here on, an abort ends the loop.
  s.term.abortOutput = false;

  int lines = 4;
  for (const Row& row : rows) {
    if (s.term.abortOutput || s.call.doorClosing) break;
    if (view.pageLines > 1 && lines >= view.pageLines - 1 && paging == kPagingAsk) {
      paging = AskMore(s);
      // The heading counted only for the first page. Later pages hold pageLines - 1 rows before
      // the next question.
      lines = 0;
    }
    if (paging != kPagingAsk && paging != kPagingNonStop) break;
    if (!PassesFilter(view, row.number, filter)) continue;

    const EmpireRecord& e = (*view.empires)[row.number - 1];
    std::string line;
    std::string status;
    if (filter == 5) {
      status = OwnsAnything(e) ? AnsiColour(s, "44;37;1") + "ALIVE" : "Dead";
    } else if (row.number == view.viewer) {
      // Tested before OwnsAnything, so callers see their own row marked even when they have
      // nothing left.
      line = ColourInverse(s);
      status = "  *";
    } else if (OwnsAnything(e)) {
      const bool enemy = view.viewer >= 1 && view.viewer <= count && row.number <= 25 &&
                         (*view.empires)[view.viewer - 1].enemy[row.number];
      status = enemy ? AnsiColour(s, "41;37;1") + "ENEMY" : AnsiColour(s, "44;37;1") + "Neutral";
    } else {
      status = "Dead";
    }
    line += PadRight(e.empire_name, 24) + PadRight(PadLeft(std::to_string(row.number), 2), 12) +
            PadRight(PadLeft(std::to_string(row.planets), 3), 18) +
            PadRight(PadLeft(std::to_string(row.production), 5), 18) + status;
    SendLine(s, line + AnsiClearEol(s) + ColourNormal(s));
    ++lines;
  }
  SendLine(s, ColourPanel(s) + rule + AnsiClearEol(s) + ColourNormal(s));
}

int AskEmpireId(DoorSession& s, const EmpireListView& view, int order, int filter) {
  const int count = view.empires ? static_cast<int>(view.empires->size()) : 0;
  for (int wrong = 0;;) {
    SendLine(s, "");
    SendText(s, "Empire ID or <" + H(s, "L") + ">? [" + H(s, "0") + "] -> ");
    const std::string answer = UpperText(NextCommand(s));
    if (s.call.doorClosing || answer.empty()) return 0;
    if (answer == "L") {
      // Starts afresh for each listing, so a non-stop answer does not carry over to the next L.
      // Asking for the list is not counted as a wrong answer.
      PagingState paging = kPagingAsk;
      ListEmpires(s, view, order, filter, paging);
      SendLine(s, "");
      continue;
    }
    int32_t number = 0;
    // Zero is accepted under every filter. The upper bound is tested before the record is looked
    // up, and of the filters only 3 restricts the choice, to player-owned empires.
    if (ParseWholeNumber(answer, number) &&
        (number == 0 ||
         (number <= count && (filter != 3 || (*view.empires)[number - 1].ownership == kPlayer))))
      return number;
    if (++wrong == 3) {
      ExcessiveErrors(s);
      return 0;
    }
    SendLine(s, "Invalid response");
  }
}

void SendWrapped(DoorSession& s, std::string_view text) {
  if (text.size() < 80) {
    SendLine(s, text);
    return;
  }
  // A blank at index 79 still leaves 79 characters before it, the longest line sent here. The
  // blank itself is dropped, and the second part is sent whole, however long it is.
  const size_t blank = text.rfind(' ', 79);
  if (blank == std::string_view::npos) {
    SendLine(s, text.substr(0, 79));
    SendLine(s, text.substr(79));
    return;
  }
  SendLine(s, text.substr(0, blank));
  SendLine(s, text.substr(blank + 1));
}

}  // namespace va
