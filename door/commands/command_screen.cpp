/*
 * Drives table-defined command screens: print the box and prompt, read one word, look up its
 * letter and act on the command's flags or handler. RunCommandScreen repeats this until the
 * session's leaveCommandScreen flag or the door-closing flag is set. Screens nest when a handler
 * runs another screen, and the levels share that one leave flag, so the loop clears it on entry
 * and again on exit. Box, prompt and help text are derived from the same table.
 */
#include "door/commands/command_screen.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "door/ansi.h"
#include "door/commands/fleet_commands.h"
#include "door/commands/planet_commands.h"
#include "door/commands/starbase_commands.h"
#include "door/help_screens.h"
#include "door/main_menu.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

namespace {

// The commands of each box column, in table order.
std::vector<std::vector<const Command*>> Columns(const CommandScreen& screen) {
  // One running index deals the table out, so sizes of {2, 1, 2} give commands 0-1, 2 and 3-4. The
  // pointers refer into the screen's table. The test against count stops the dealing when the
  // sizes add up to more than the table holds.
  std::vector<std::vector<const Command*>> columns(3);
  size_t next = 0;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < screen.columns[c] && next < screen.count; ++i) columns[c].push_back(&screen.commands[next++]);
  return columns;
}

std::string Label(DoorSession& s, const CommandScreen& screen, const Command& command) {
  std::string label = command.label;
  if (screen.label_suffix) label += screen.label_suffix(s, command.key);
  return label;
}

std::string Item(DoorSession& s, const CommandScreen& screen, const Command& command) {
  return HighlightOnPanel(s, std::string(1, command.key)) + Label(s, screen, command);
}

bool InPrompt(DoorSession& s, const CommandScreen& screen, const Command& command) {
  if (command.flags & kNotInPrompt) return false;
  // Without an `offered` hook such a key stays out of the prompt. Only the prompt is affected:
  // FindCommand looks at no flags, so the key still runs when typed.
  if ((command.flags & kOfferedOnly) && !(screen.offered && screen.offered(s, command.key))) return false;
  return true;
}

void RunCommand(DoorSession& s, const CommandScreen& screen, const Command& command) {
  // The built-in flags are tested first, so a command carrying one of them does not reach its
  // handler.
  if (command.flags & kTogglesExpertMode) {
    ToggleExpertMode(s);
  } else if (command.flags & kShowsHelp) {
    ShowCommandHelp(s, screen);
  } else if (command.flags & kConfirmQuit) {
    if (ConfirmQuit(s)) {
      LeaveCommandScreen(s);
      // Closing only after the farewell, which a closing door would not send.
      if (command.flags & kClosesDoor) s.call.doorClosing = true;
    }
  } else if ((command.flags & kNotAvailable) || !command.handler) {
    // A plain quit key has no handler either and must leave without this message.
    if (!(command.flags & kQuitsScreen)) FunctionNotAvailable(s);
  } else {
    command.handler(s);
  }
  // Set after the handler, because a nested screen run by the handler clears the shared flag on
  // its way out.
  if (command.flags & kQuitsScreen) LeaveCommandScreen(s);
  if (command.flags & kPressReturnAfter) PressReturn(s);
}

}  // namespace

const Command* FindCommand(const CommandScreen& screen, char key) {
  for (size_t i = 0; i < screen.count; ++i)
    if (screen.commands[i].key == key) return &screen.commands[i];
  return nullptr;
}

std::string CommandPrompt(DoorSession& s, const CommandScreen& screen) {
  // Both forms are built in one pass: "H Q L" for the coloured prompt and "H,Q,L" for the plain
  // one.
  std::string letters;
  std::string plain;
  for (size_t i = 0; i < screen.count; ++i) {
    const Command& command = screen.commands[i];
    if (!InPrompt(s, screen, command)) continue;
    if (!letters.empty()) letters += ' ';
    letters += command.key;
    if (!plain.empty()) plain += ',';
    plain += command.key;
  }
  if (!s.term.ansiColors) return std::string(screen.prompt_name) + " <-" + plain + screen.prompt_arrow;
  return ColourInverse(s) + screen.prompt_name + ColourNormal(s) + " <-" + AnsiColour(s, "1;33") + letters +
         ColourNormal(s) + screen.prompt_arrow;
}

void ShowCommandMenu(DoorSession& s, const CommandScreen& screen) {
  // Words still waiting were typed ahead, so the screen is not cleared and no box is drawn between
  // them; the prompt is still sent.
  const bool stacked = !s.stacked.empty();
  SendLineEol(s, " ");
  SendTextEol(s, ColourNormal(s));
  if (!stacked && !(screen.flags & kKeepsScreen)) SendText(s, AnsiClearScreen(s));
  if (!stacked && !s.expertMode) {
    // Built afresh for each printing, since title-line commands are erased from it below.
    auto columns = Columns(screen);
    const std::string title = screen.title_text ? screen.title_text(s) : std::string(screen.title);
    std::string line = ColourInverse(s) + title + ColourPanel(s);
    bool lead = false;
    for (auto& column : columns) {
      if (column.empty() || !(column.front()->flags & kOnTitleLine)) continue;
      if (!lead) line += screen.title_lead;
      lead = true;
      line += Item(s, screen, *column.front());
      // Erased so that it is not printed again; the rest of its column then starts on the first
      // row under the title.
      column.erase(column.begin());
    }
    SendLineEol(s, line);
    size_t rows = 0;
    for (const auto& column : columns) rows = std::max(rows, column.size());
    // A column that has run out adds no padding, so the alignment rests on the blanks inside the
    // labels and on the column lengths.
    for (size_t r = 0; r < rows; ++r) {
      line = "  ";
      for (const auto& column : columns)
        if (r < column.size()) line += Item(s, screen, *column[r]);
      SendLineEol(s, line);
    }
    SendLine(s, ColourNormal(s));
  }
  SendTextEol(s, CommandPrompt(s, screen));
}

void ShowCommandHelp(DoorSession& s, const CommandScreen& screen) {
  std::vector<const Command*> lines;
  for (size_t i = 0; i < screen.count; ++i)
    if (!(screen.commands[i].flags & kNotInHelp) && screen.commands[i].help) lines.push_back(&screen.commands[i]);
  // Only the pointers are sorted; the table keeps its prompt order.
  std::stable_sort(lines.begin(), lines.end(), [](const Command* a, const Command* b) { return a->key < b->key; });
  SendLineEol(s, "");
  SendLineEol(s, "");
  SendLineEol(s, ColourInverse(s) + screen.help_title);
  SendTextEol(s, AnsiColour(s, "43;33;1"));
  for (const Command* command : lines)
    SendLineEol(s, std::string(command->help) + (command->flags & kHelpEndsWithReturnName ? ReturnName() : ""));
  SendLineEol(s, ColourNormal(s));
}

const CommandScreen* CommandScreenFor(MenuKind kind) {
  switch (kind) {
    case MenuKind::kFirstTime: return &FirstTimeCommandScreen();
    case MenuKind::kMain: return &MainCommandScreen();
    case MenuKind::kPlanet: return &PlanetCommandScreen();
    case MenuKind::kFleet: return &FleetCommandScreen();
    case MenuKind::kStarbase: return &StarbaseCommandScreen();
    default: return nullptr;
  }
}

void LeaveCommandScreen(DoorSession& s) { s.leaveCommandScreen = true; }

void RunCommandScreen(DoorSession& s, const CommandScreen& screen) {
  SendLine(s, "");
  SendLine(s, "");
  s.leaveCommandScreen = false;
  while (!s.call.doorClosing && !s.leaveCommandScreen) {
    ShowCommandMenu(s, screen);
    const std::string word = NextCommand(s);
    // The door can close during the wait for a word, which must then not be run.
    if (s.call.doorClosing) break;
    if (word.empty()) continue;
    // A command is a single letter, so "be" is refused as a whole instead of being read as B and
    // then E.
    if (word.size() > 1) {
      IllegalStackedCommands(s);
      continue;
    }
    // The cast keeps toupper defined for bytes above 127, which are negative where char is signed.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    const Command* command = FindCommand(screen, key);
    if (!command) {
      UnrecognisedCommand(s, word);
      if (screen.flags & kUnknownWaits) PressReturn(s);
      continue;
    }
    RunCommand(s, screen, *command);
  }
  // A nested screen's leaving must not end the screen that called it.
  s.leaveCommandScreen = false;
}

void FunctionNotAvailable(DoorSession& s) {
  SendLine(s, "");
  SendLine(s, "That function is not available yet.");
}

void ToggleAnsiColours(DoorSession& s) {
  // Taken before the switch, so the status line is redrawn with colours already off.
  const bool was_on = s.term.ansiColors;
  s.term.ansiColors = !s.term.ansiColors;
  if (was_on) DrawStatusLine(s);
}

}  // namespace va
