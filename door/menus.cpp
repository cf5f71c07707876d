/*
 * Prints menus and their prompts and reads one command word per turn. ReadMenuCommand shows the
 * menu through ShowMenu, which ends with the line from MenuPrompt, then takes the next word and
 * reduces it to one upper-case letter for the caller to dispatch. Menus with a command table are
 * passed on to it; the others are built from kMenus, with the current planet filled in for build
 * and commission. The stacked input and the expert mode flag in the session decide how much of a
 * menu is shown.
 */
#include "door/menus.h"

#include <cctype>

#include "door/ansi.h"
#include "door/commands/command_screen.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

namespace {

// The menus not yet on a command table (door/commands/command_screen.h).
// The commission menu's B and F texts end with a suffix that tells whether
// there is anything to commission; the table holds their heads.
const MenuText kMenus[] = {
    {MenuKind::kGeneral, "GENERAL COMMAND CENTER: ", "",
     {{'A', ">utopilot ON/OFF          "}, {'C', ">ommunicate (send message)"}},
     {{{'H', ">elp with commands    "}, {'S', ">tatus, your              "}, {'R', ">eview messages/results"}},
      {{'Q', ">uit to main menu     "}, {'P', ">rofile of your empire    "}, {'O', ">ther empires (rankings)"}},
      {{'X', ">pert mode ON/OFF     "}, {'M', ">ap of the galaxy         "}, {'E', ">nemies, declare or list"}}},
     "GENERAL COMMAND", "H Q X S P M C R O E", "-> ", "GENERAL COMMAND <-H,Q,X,S,P,M,C,R,O,E-> "},
    {MenuKind::kBuild, "BUILD ON CURRENT PLANET: ", "", {},
     {{{'H', ">elp with commands        "}, {'P', ">lanets, List your         "}, {'I', ">ssue Build Orders"}},
      {{'Q', ">uit to Planet Menu       "}, {'R', ">eview current planet      "}, {'A', ">bort planet's builds"}},
      {{'X', ">pert mode ON/OFF         "}, {'C', ">hange current planet      "}, {'L', ">ist builds"}},
      {{'V', ">iew partial star map     "}, {'N', ">ext planet"}}},
     "BUILD COMMAND", "H Q X V P R C N I A L", "-> ", "BUILD COMMAND <-H,Q,X,V,P,R,C,N,I,A,L-> "},
    {MenuKind::kCommission, "COMMISSION FROM CURRENT PLANET: ", "", {},
     {{{'H', ">elp with commands     "}, {'P', ">lanets, List your       "}, {'B', ">ases"}},
      {{'Q', ">uit to Planet Menu    "}, {'R', ">eview current planet    "}, {'F', ">leet"}},
      {{'X', ">pert mode toggle      "}, {'C', ">hange current planet    "}, {'L', ">ist stardock contents"}},
      {{'V', ">iew partial starmap   "}, {'N', ">ext planet"}}},
     "COMMISSION COMMAND", "", "-> ", ""},
    {MenuKind::kMessage, "MESSAGE COMMAND CENTER: ", "", {},
     {{{'H', ">elp with commands      "}, {'C', ">ontinue message                "}, {'I', ">nsert a line"}},
      {{'Q', ">uit to Main Menu       "}, {'S', ">end (transmit) message         "}, {'D', ">elete a line"}},
      {{'X', ">pert mode toggle       "}, {'N', ">ew addressee for message       "}, {'M', ">ove a line"}},
      {{'L', ">ist message            "}, {'R', ">emove message from memory      "}, {'E', ">dit a line"}}},
     "MESSAGE COMMAND", "H Q X L C S N R I D M E", "-> ", "MESSAGE COMMAND <-H,Q,X,L,C,S,N,R,I,D,M,E-> "},

};

// Stardock slot 7 holds starbases, slots 1..6 starships.
bool BasesInStardock(const PlanetRecord* planet) { return planet && planet->stardock[7] > 0; }
// Any one of the six ship slots is enough. No planet counts as an empty stardock, so the
// commission menu can be shown before a planet is chosen.
bool ShipsInStardock(const PlanetRecord* planet) {
  if (!planet) return false;
  for (int t = 1; t <= 6; ++t)
    if (planet->stardock[t] > 0) return true;
  return false;
}

// Planet "Kessa" at 4,7 gives: COMMISSION FROM CURRENT PLANET: "Kessa" IN SYSTEM (4,7): and
// without a planet the name is empty and the place is (0,0). Other menus keep their fixed title.
std::string Title(const MenuText& menu, const PlanetRecord* planet) {
  std::string title = menu.title;
  if (menu.kind == MenuKind::kBuild || menu.kind == MenuKind::kCommission) {
    const std::string name = planet ? planet->name : "";
    const int x = planet ? planet->x : 0;
    const int y = planet ? planet->y : 0;
    title += "\"" + name + "\" IN SYSTEM (" + std::to_string(x) + "," + std::to_string(y) + "): ";
  }
  return title;
}

// B and F stay on the commission menu when there is nothing to commission and say so in their
// suffix; only the prompt leaves the letters out.
std::string ItemText(const MenuText& menu, const MenuItem& item, const PlanetRecord* planet) {
  std::string text = item.text;
  if (menu.kind == MenuKind::kCommission && item.letter == 'B')
    text += BasesInStardock(planet) ? ", commission" : " (none to commission)";
  if (menu.kind == MenuKind::kCommission && item.letter == 'F')
    text += ShipsInStardock(planet) ? ", commission" : " (no starships)";
  return text;
}

}  // namespace

// A kind that is not in the table gets the General entry, so callers look for a command table
// first.
const MenuText& MenuTextFor(MenuKind kind) {
  for (const MenuText& m : kMenus)
    if (m.kind == kind) return m;
  return kMenus[0];
}

// The plain and the coloured prompt list the same letters, with commas in the plain one and blanks
// in the coloured one.
std::string MenuPrompt(DoorSession& s, MenuKind kind, const PlanetRecord* planet) {
  if (const CommandScreen* screen = CommandScreenFor(kind)) return CommandPrompt(s, *screen);
  const MenuText& menu = MenuTextFor(kind);
  std::string letters = menu.prompt_letters;
  std::string plain = menu.plain_prompt;
  // Built afresh each time because the stardock changes during the call; this is why the table
  // leaves both commission prompts empty. Two bases and no ships give COMMISSION COMMAND
  // <-H,Q,X,V,P,R,C,N,B,L-> with B offered and F left out.
  if (kind == MenuKind::kCommission) {
    const bool bases = BasesInStardock(planet);
    const bool ships = ShipsInStardock(planet);
    letters = std::string("H Q X V P R C N ") + (bases ? "B " : "") + (ships ? "F " : "") + "L";
    plain = std::string("COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,") + (bases ? "B," : "") + (ships ? "F," : "") +
            "L-> ";
  }
  if (!s.term.ansiColors) return plain;
  return ColourInverse(s) + menu.prompt_name + ColourNormal(s) + " <-" + AnsiColour(s, "1;33") + letters +
         ColourNormal(s) + menu.prompt_arrow;
}

void ShowMenu(DoorSession& s, MenuKind kind, const PlanetRecord* planet) {
  if (const CommandScreen* screen = CommandScreenFor(kind)) {
    ShowCommandMenu(s, *screen);
    return;
  }
  const MenuText& menu = MenuTextFor(kind);
  // Stacked words are answered without a box, since the caller has already typed past this menu.
  // The prompt is still printed at the end.
  const bool stacked = !s.stacked.empty();
  SendLineEol(s, " ");
  SendTextEol(s, ColourNormal(s));
  // Expert mode does not stop the clearing, only stacked input does. The build menu leaves the
  // screen as it is, so what was printed before it stays readable.
  if (!stacked && kind != MenuKind::kBuild) SendText(s, AnsiClearScreen(s));
  if (!stacked && !s.expertMode) {
    std::string title = ColourInverse(s) + Title(menu, planet) + ColourPanel(s);
    if (menu.title_items[0].letter) title += menu.title_lead;
    for (const MenuItem& item : menu.title_items)
      if (item.letter) title += HighlightOnPanel(s, std::string(1, item.letter)) + ItemText(menu, item, planet);
    SendLineEol(s, title);
    for (const auto& row : menu.rows) {
      // Rows that the table does not fill have letter 0 in their first item, and the first such
      // row ends the box. A short row, such as the one with only V and N, just skips its empty
      // items.
      if (!row[0].letter) break;
      std::string line = "  ";
      for (const MenuItem& item : row)
        if (item.letter) line += HighlightOnPanel(s, std::string(1, item.letter)) + ItemText(menu, item, planet);
      SendLineEol(s, line);
    }
    SendLine(s, ColourNormal(s));
  }
  SendTextEol(s, MenuPrompt(s, kind, planet));
}

void ToggleExpertMode(DoorSession& s) {
  s.expertMode = !s.expertMode;
  SendLine(s, "");
  SendLine(s, s.expertMode ? "Expert mode ON." : "Expert mode OFF.");
}

// The word is echoed as typed, not upper-cased. The hint appears only in expert mode, where the
// caller has no box to look the letters up in.
void UnrecognisedCommand(DoorSession& s, std::string_view word) {
  SendLine(s, "");
  SendLine(s, "");
  SendChar(s, '"');
  SendText(s, word);
  SendLine(s, "\" is not an option");
  if (s.expertMode) SendLine(s, "<X> will re-enable menus...");
}

// Drops the rest of the stacked input before the pause, so that words typed after the bad one do
// not run as commands in a menu the caller did not expect.
void IllegalStackedCommands(DoorSession& s) {
  SendLine(s, "");
  SendText(s, "Illegal stacked commands. Try <H> for help with commands.");
  DiscardStacked(s);
  SendLine(s, "");
  PressReturn(s);
}

char ReadMenuCommand(DoorSession& s, MenuKind kind, const PlanetRecord* planet, std::string* typed) {
  ShowMenu(s, kind, planet);
  const std::string word = NextCommand(s);
  // Filled before the checks below, so the caller has the word even when 0 is returned.
  if (typed) *typed = word;
  // A closing door is tested first, so that no answer or pause follows once the call is ending.
  if (s.call.doorClosing || word.empty()) return 0;
  if (word.size() > 1) {
    IllegalStackedCommands(s);
    return 0;
  }
  // The cast matters for bytes above 127: toupper is undefined for negative values, which a signed
  // char would give.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
}

}  // namespace va
