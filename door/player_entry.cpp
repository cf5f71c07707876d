/*
 * Takes a caller from the name on the line to an empire in the game: it finds the empire, greets
 * the caller or offers to join, asks for names and shows the status of the year. The shared state
 * is game.playerEmpire, where 0 means that the caller has no empire. JoinGame sets it and fills in
 * the empire in memory; WriteJoinedEmpire must follow, since it checks the choice against the disk
 * and sets the number back to 0 if the empire cannot be had. Name prompts share one loop, which
 * ends early when the door is closing.
 */
#include "door/player_entry.h"

#include <cmath>

#include "door/ansi.h"
#include "door/call_control.h"
#include "door/commands/command_screen.h"
#include "door/game_load.h"
#include "door/door_tokens.h"
#include "door/main_menu.h"
#include "door/printable_text.h"
#include "door/prompts.h"
#include "door/report_reading.h"
#include "door/terminal.h"
#include "door/title_screens.h"
#include "door/token_guard.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Applies to empire and world names alike, counted after trailing blanks are cut.
constexpr size_t kNameLimit = 20;

// "Not Named" is also what AskEmpireName returns when the door closes. Reserving it means no
// caller can type it, so JoinGame can take it as a sign that no name was chosen.
const char* const kReservedEmpireNames[] = {"Not Named", "Civil Disorder", "In Civil Disorder"};
const char* const kReservedWorldNames[] = {"Unowned", "Not Named Yet"};
// Names a world of the caller's may carry that ask for a new one.
const char* const kUnnamedWorldNames[] = {"Unowned", "Not Named Yet", "Rogues"};

const char* const kIntroduction[] = {
    "   Somewhere between Andromeda and the Milky Way lies a cluster of stars",
    "containing humanoid and other life forms.  After centuries of rule, the",
    "race of Vorathis has mysteriously vanished leaving this small galaxy in a",
    "state of anarchy.  Each of the once supressed civilizations, now armed with the",
    "modern technology of the Vorathis and old fashioned greed, seeks to control",
    "the cluster of stars and rule all other civilizations.",
    "   Vorathi Ascendra is a game for 4 to 25 players.  Each player is considered",
    "to be a ruler of a young stellar empire.  The object of the game is to rule a",
    "small galaxy by colonizing and/or conquering other worlds.  Initially, each",
    "player has one world and a few small fleets of starships.  As ruler of your",
    "empire, you must decide how heavily to tax your population, order your planets",
    "to build starships, and send your fleets onto missions.",
    "   Each game turn represents one year of game time and is the time from the",
    "end of one maintenance to the end of the next.  Maintenance is typically run",
    "from one to seven times weekly, depending on how the sysop has the game set.",
    "Between each maintenance, players may give orders to their fleets and planets,",
    "send messages to each other, etc.  Players may change standing orders to any",
    "fleet or planet at any time.  However, if maintenance has run since the orders",
    "were given, he may find his fleets in new locations as they travel towards",
    "their destinations during maintenance.",
};

const char* const kCreditsBlock[] = {
    "   (c) Halvarsoft.  All rights reserved.",
    "   This program may be run on any bulletin board system; it may not be sold.",
    "   Questions and suggestions: write to Halvarsoft, attention Vorathi Ascendra.",
    "   Thanks to the sysops and players who tested the game on their boards.",
};

// The array is taken by reference so that its length N is deduced and a list can grow without a
// separate count. The comparison is exact, including case and inner blanks.
template <size_t N>
bool InList(const std::string& name, const char* const (&list)[N]) {
  for (const char* entry : list)
    if (name == entry) return true;
  return false;
}

// On ANSI terminals the character is the horizontal line of the IBM PC character set; others get a
// plain hyphen.
std::string Rule(const DoorSession& s) { return std::string(79, s.term.ansiColors ? '\xC4' : '-'); }

void EmptyLines(DoorSession& s, int n) {
  for (int i = 0; i < n; ++i) SendLine(s);
}

// Holds what differs between asking for an empire and for a world, so that AskName needs no cases
// of its own. closed_result is returned when the door closes before a name is confirmed; it should
// be a name that is_reserved refuses, so that it cannot be mistaken for an answer.
struct NamePromptTexts {
  const char* prompt;
  const char* too_long;
  const char* empty;
  const char* reserved;
  int confirm_default;
  const char* closed_result;
  bool (*is_reserved)(const std::string&);
};

// The values are matched to the fields by position, so their order must follow the struct.
const NamePromptTexts kEmpireNameTexts = {
    "Enter the name of your empire (up to 20 characters) --> ",
    "Sorry but that name exceeds 20 characters. Try again.",
    "Please enter a non-blank empire name. Try again.",
    "That is an illegal name. Please try again.",
    kDefaultYes,
    "Not Named",
    IsReservedEmpireName,
};

// Unlike the empire prompt, the confirmation defaults to no, so a world's name has to be confirmed
// on purpose.
const NamePromptTexts kWorldNameTexts = {
    "Name this world (20 characters or less) -> ",
    "Sorry but that name exceeds 20 characters. Try again.",
    "Sorry you must enter a non-blank name.  Please try again.",
    "Sorry, but that is a reserved name. Please try again.",
    kDefaultNo,
    "Not Named Yet",
    IsReservedWorldName,
};

// Repeats until a name passes the length, blank and reserved tests and is confirmed. Each refusal
// starts over with the prompt, and a closing door ends the loop with closed_result instead of a
// half-entered name.
std::string AskName(DoorSession& s, const NamePromptTexts& texts) {
  while (!s.call.doorClosing) {
    SendLine(s);
    SendText(s, texts.prompt);
    ReadLine(s);
    // The line arrives in s.stacked. Unprintable characters go first and trailing blanks second,
    // so a line of blanks counts as empty and 20 letters followed by blanks still fit.
    std::string name = TrimRight(PrintableText(s.stacked));
    // Emptied so that the name just typed is not taken as the answer to the yes/no question below.
    s.stacked.clear();
    // The door may have closed during the input, and what was read by then may be incomplete.
    if (s.call.doorClosing) break;
    if (name.size() > kNameLimit) {
      SendLine(s);
      SendLine(s, texts.too_long);
      SendLine(s);
      continue;
    }
    if (name.empty()) {
      SendLine(s);
      SendLine(s, texts.empty);
      SendLine(s);
      continue;
    }
    if (texts.is_reserved(name)) {
      SendLine(s, texts.reserved);
      SendLine(s);
      continue;
    }
    SendLine(s);
    // The door is tested again because it may close during the question, and a default answer must
    // not then count as consent.
    if (AskYesNo(s, "\"" + name + "\" <- Is this correct?", texts.confirm_default) && !s.call.doorClosing)
      return name;
  }
  return texts.closed_result;
}

bool OwnsAPlanet(const LoadedGame& game) {
  for (const PlanetRecord& p : game.planets)
    if (p.owner == game.playerEmpire) return true;
  return false;
}

void WelcomeBack(DoorSession& s) {
  EmptyLines(s, 3);
  SendLine(s, std::string("Welcome back to Vorathi Ascendra, ") + kVersionText);
  SendLine(s, Rule(s));
  SendLine(s);
  SendLine(s, Rule(s));
  SendLine(s);
  SendLine(s, "Use " + Highlight(s, "Ctrl-S") + " throughout the game to pause and resume output.");
  SendLine(s);
  SendLine(s, "Use " + Highlight(s, "Ctrl-X") + " or " + Highlight(s, "Ctrl-K") +
                  " to abort most listings including combat reports,");
  SendLine(s, "messages, empires, planets, fleets and the full map of the galaxy.");
  EmptyLines(s, 2);
  if (AskYesNo(s, "View Introduction?", kDefaultNo)) {
    ShowCredits(s);
    ShowIntroduction(s);
  }
}

// Greets a caller whose empire was set up beforehand and has no played year yet. An empire that
// already has a name may keep it; an unnamed one goes straight to the name prompt. The new name is
// set in memory, and nothing is written here.
void PreloadedFirstVisit(DoorSession& s, LoadedGame& game) {
  ShowCredits(s);
  ShowIntroduction(s);
  SendLine(s, s.call.callerFirstName + ", you are a pre-loaded player and this is your first time on.");
  EmpireRecord& empire = game.player();
  bool ask = true;
  if (empire.empire_name != "Not Named") {
    SendText(s, "Your empire has been pre-named as \"" + empire.empire_name + "\".");
    SendLine(s);
    SendLine(s);
    ask = AskYesNo(s, "Would you like to rename your empire? (This is your only chance.)", kDefaultNo);
  } else {
    SendLine(s, "Your empire has not been named.");
  }
  if (ask && !s.call.doorClosing) empire.empire_name = AskEmpireName(s).substr(0, kNameLimit);
}

void PlayersFileFailed(DoorSession& s) { ReportUnableToOpen(s, "players.dat", "Players.Dat"); }

}  // namespace

bool IsReservedEmpireName(const std::string& name) { return InList(name, kReservedEmpireNames); }
bool IsReservedWorldName(const std::string& name) { return InList(name, kReservedWorldNames); }
// The name AskWorldName returns on a closing door is in this list, so a world whose naming was cut
// short is still seen as unnamed.
bool WorldNeedsName(const std::string& name) { return InList(name, kUnnamedWorldNames); }

// Returns the number of the empire, counted from 1, or 0 if the caller has none. Empires not owned
// by a player are passed over even if a name is still stored in them.
int FindCallersEmpire(const DoorSession& s, const LoadedGame& game) {
  // Both sides are brought to 25 upper-case characters before they are compared. A name of 6
  // characters gets 19 blanks, and one of 30 loses its last 5, so longer names match on their
  // first 25.
  std::string caller = UpperText(PadRight(s.call.callerFullName, 25).substr(0, 25));
  // A blank caller name would equal a blank player_name after padding, so it is turned away before
  // the search.
  if (TrimRight(caller).empty()) return 0;
  for (int e = 1; e <= game.empireCount(); ++e) {
    const EmpireRecord& empire = game.empire(e);
    if (empire.ownership != kPlayer) continue;
    if (UpperText(PadRight(empire.player_name, 25).substr(0, 25)) == caller) return e;
  }
  return 0;
}

// Chooses among three ways in: no empire leads to the first-time menu, an empire with a played
// year to the welcome, and one without to the first visit of a pre-loaded player. playerEmpire
// must be set first, because game.player() depends on it.
void IdentifyCaller(DoorSession& s, LoadedGame& game) {
  game.playerEmpire = FindCallersEmpire(s, game);
  if (game.playerEmpire == 0) {
    ShowCredits(s);
    ShowIntroduction(s);
    FirstTimeMenu(s);
  } else if (game.player().last_played_year != 0) {
    WelcomeBack(s);
  } else {
    PreloadedFirstVisit(s, game);
  }
}

void FirstTimeMenu(DoorSession& s) { RunCommandScreen(s, FirstTimeCommandScreen()); }

// Takes the lowest-numbered empire that is unowned and still has planets; one without planets
// would give the new player nothing to rule. WriteJoinedEmpire repeats this test on the stored
// record.
int FirstJoinableEmpire(const LoadedGame& game) {
  for (int e = 1; e <= game.empireCount(); ++e)
    if (game.empire(e).ownership == kUnowned && game.empire(e).planet_count != 0) return e;
  return 0;
}

// Returns true once an empire is chosen and named in the loaded game. Nothing is on disk yet, so
// another node can still take the same empire until WriteJoinedEmpire has run.
bool JoinGame(DoorSession& s, LoadedGame& game) {
  int e = FirstJoinableEmpire(game);
  if (e == 0) {
    SendLine(s);
    SendLine(s, "Sorry but the game is already full. If you are really interested");
    SendLine(s, "in playing, contact your sysop and inquire about standby positions");
    SendLine(s, "or starting another game.");
    PressReturn(s);
    return false;
  }
  SendLine(s);
  bool aborted = false;
  // There is no default answer here, and an aborted question counts as a refusal even if the call
  // returned yes.
  if (!AskYesNo(s, "Would you like to join the current game?", kNoDefault, &aborted) || aborted) {
    SendLine(s);
    SendLine(s, "Well, maybe next time.");
    SendLine(s);
    return false;
  }
  std::string name = AskEmpireName(s);
  if (name == "Not Named") return false;
  // Set before the two lines below, which reach the chosen empire through game.player().
  game.playerEmpire = e;
  game.player().empire_name = name;
  game.player().tax_rate = 50;
  return true;
}

// Claims the empire on disk for the caller. Returns true when the record is written; each way of
// failing sets playerEmpire back to 0, so the caller goes on without an empire.
bool WriteJoinedEmpire(DoorSession& s, LoadedGame& game) {
  EmpireRecord& joined = game.player();
  // The same 25-character upper-case form that FindCallersEmpire compares, so the next call finds
  // this empire again.
  joined.player_name = UpperText(PadRight(s.call.callerFullName, 25).substr(0, 25));
  joined.ownership = kPlayer;
  EmptyLines(s, 2);
  int e = game.playerEmpire;
  // Held until the function returns, so that no other node working under this token can change the
  // records between the checks and the write.
  TokenGuard guard(s, kPlayerTok);
  if (!guard.held()) {
    game.playerEmpire = 0;
    return false;
  }
  RecordFile<EmpireRecord> file(s.dir, kEmpireFile);
  // Read afresh because the loaded copy dates from before the caller chose a name.
  EmpireRecord stored;
  if (!file.Read(e, stored)) {
    game.playerEmpire = 0;
    PlayersFileFailed(s);
    return false;
  }
  // The same caller may be joining on another node at this moment: one
  // caller, one empire.
  for (int k = 1; k <= file.Count(); ++k) {
    EmpireRecord other;
    // A record that cannot be read is skipped, so it does not stop the caller from joining.
    if (!file.Read(k, other)) continue;
    if (other.ownership != kPlayer || UpperText(PadRight(other.player_name, 25).substr(0, 25)) != joined.player_name)
      continue;
    // Memory takes over what the disk says about the empire the caller already has. If that is
    // another empire than the chosen one, the chosen one also goes back to its stored state. With
    // e = 5 and the caller found at k = 3, empires 3 and 5 are both refreshed; with k = 5 the
    // first assignment is enough.
    if (k <= game.empireCount()) game.empire(k) = other;
    if (k != e) game.empire(e) = stored;
    game.playerEmpire = 0;
    SendLine(s, "Sorry, but you already rule empire #" + std::to_string(k) + ", joined on another node.");
    SendLine(s, "Call again to play it.");
    SendLine(s);
    return false;
  }
  // Another node may have taken the same empire while this caller chose a name.
  if (stored.ownership != kUnowned || stored.planet_count == 0) {
    game.empire(e) = stored;
    game.playerEmpire = 0;
    SendLine(s, "Sorry, but empire #" + std::to_string(e) + " was taken while you were choosing a name.");
    SendLine(s);
    return false;
  }
  // Everything else stays as stored (messages and reports may have arrived).
  stored.ownership = kPlayer;
  stored.player_name = joined.player_name;
  stored.empire_name = joined.empire_name;
  stored.tax_rate = joined.tax_rate;
  if (!file.Write(e, stored)) {
    game.playerEmpire = 0;
    PlayersFileFailed(s);
    return false;
  }
  // The loaded game takes the merged record, so a later save does not put back the older messages
  // or reports.
  game.empire(e) = stored;
  return true;
}

void EmpireOverview(DoorSession& s, const LoadedGame& game) {
  for (const std::string& line : ShowBanner(s, "STARDATE: " + std::to_string(game.header.year))) SendLine(s, line);
  int count = game.empireCount();
  int owned = 0;
  // The comparison adds 1 or 0, so each empire that is not unowned counts, whatever kind of owner
  // it has.
  for (const EmpireRecord& e : game.empires) owned += e.ownership != kUnowned;
  if (owned > 0) {
    EmpireListView view;
    view.empires = &game.empires;
    view.viewer = game.playerEmpire;
    // A caller who has not joined has no page length of their own, so 24 lines are used.
    view.pageLines = game.HasPlayer() ? game.player().page_lines : 24;
    PagingState paging = kPagingAsk;
    ListEmpires(s, view, 1, 5, paging);
  }
  SendLine(s);
  SendLine(s, "Space was reserved for a total of " + std::to_string(count) + " empires in this game.");
  if (owned < count) {
    // The singular is for exactly one: 1 of 10 "is owned by a player", while 0 and 2 take the
    // plural.
    SendLine(s, "Currently, " + std::to_string(owned) + " of the " + std::to_string(count) + " empires" +
                    (owned == 1 ? " is owned by a player." : " are owned by players."));
    SendLine(s, "You can join this game if you wish by picking the \"J\" option.");
  } else {
    SendLine(s, "Currently, all of the empires are owned by players.");
    SendLine(s, "Sorry, this game is full -- no empires are available.");
  }
}

std::string AskEmpireName(DoorSession& s) { return AskName(s, kEmpireNameTexts); }
std::string AskWorldName(DoorSession& s) { return AskName(s, kWorldNameTexts); }

// Asks for a name for each world of the caller's that still carries a placeholder name. The names
// are set in memory, and the loop stops as soon as the door is closing.
void NameNewWorlds(DoorSession& s, LoadedGame& game) {
  if (!game.HasPlayer()) return;
  for (int n = 1; n <= game.planetCount() && !s.call.doorClosing; ++n) {
    PlanetRecord& p = game.planet(n);
    if (p.owner != game.playerEmpire || !WorldNeedsName(p.name)) continue;
    // A potential of 0 gives 0 percent instead of a division by zero. Otherwise the result is
    // rounded to the nearest whole number: production 45 of 60 gives 75, and 50 of 60 gives 83.
    int efficiency = p.potential == 0 ? 0 : static_cast<int>(std::lround(p.production * 100.0 / p.potential));
    SendLine(s);
    SendLine(s, "You have a world in the solar system at X=" + std::to_string(p.x) + ", Y=" + std::to_string(p.y) +
                    ". Its current production ");
    SendLine(s);
    // The cast drops any fraction for display, while the percentage above is taken from the full
    // value.
    SendLine(s, "level is " + std::to_string(static_cast<int64_t>(p.production)) + " out of a possible " +
                    std::to_string(p.potential) + " points, (" + std::to_string(efficiency) + "% efficiency).");
    p.name = AskWorldName(s);
    EmptyLines(s, 4);
  }
}

// Shows where the empire stands, waits for a key so that the screen can be read, then goes on to
// reports and messages. It also changes the game, by moving the last played year forward.
void StatusScreen(DoorSession& s, LoadedGame& game) {
  if (s.call.doorClosing || !game.HasPlayer()) return;
  EmpireRecord& empire = game.player();
  EmptyLines(s, 4);
  SendLine(s, s.call.callerFirstName + ", you are \"" + empire.empire_name + "\", (Empire #" +
                  std::to_string(game.playerEmpire) + ")");
  SendLine(s);
  SendLine(s, "The year is: " + std::to_string(game.header.year) + " A.D.");
  SendLine(s);
  SendText(s, "Last year on: ");
  // The old year is printed before this year replaces it. Zero means no earlier visit, the same
  // test by which IdentifyCaller picks the first-visit greeting.
  if (empire.last_played_year != 0) {
    SendLine(s, std::to_string(empire.last_played_year) + " A.D.");
    empire.last_played_year = game.header.year;
  } else {
    SendLine(s, "NEVER");
  }
  SendLine(s);
  SendLine(s, "You have " + std::to_string(MinutesLeft(s)) + " minutes left to play.");
  SendLine(s);
  SendLine(s, empire.autopilot ? "Autopilot is ON!" : "Autopilot is off.");
  if (!OwnsAPlanet(game)) {
    // One fleet with loaded transports or etacs is enough to keep a comeback possible, since those
    // can capture or colonize a planet.
    bool can_take_one = false;
    for (const FleetRecord& f : game.fleets) can_take_one = can_take_one || f.loaded_transports > 0 || f.etacs > 0;
    SendLine(s);
    // The dead empire is tested first, because with no fleets can_take_one is false and it would
    // otherwise get the message for empires with units left. An empire with nothing but starbases
    // falls through to that last message.
    if (game.fleets.empty() && game.bases.empty()) {
      SendLine(s, "Sorry but your empire has died.  You have no planets, fleets or starbases.");
      SendLine(s, "However, may still use the message base to talk with the living from beyond...");
    } else if (can_take_one) {
      SendLine(s, "You do not control any planets.  However, the game may not be out of reach.");
      SendLine(s, "If you can capture or colonize a planet, then you can begin rebuilding your");
      SendLine(s, "empire.");
    } else {
      SendLine(s, "The game is beyond your reach.  You control no planets and have no way of");
      SendLine(s, "taking one.  However, you can still use what you have left to harass your");
      SendLine(s, "enemies...");
    }
  }
  PressReturn(s);
  EmptyLines(s, 4);
  ReadReports(s, game);
  ReadMessages(s, game);
}

void ShowIntroduction(DoorSession& s) {
  EmptyLines(s, 6);
  std::string title = std::string("Vorathi Ascendra ") + kVersionText;
  // Centres the title in 79 columns: a title of 23 characters gets 28 blanks. The title must not
  // be longer than 79, since the subtraction is unsigned and would wrap to a huge count.
  SendLine(s, std::string((79 - title.size()) / 2, ' ') + title);
  SendLine(s);
  for (const char* line : kIntroduction) SendLine(s, line);
  PressReturn(s);
  EmptyLines(s, 4);
}

void ShowCredits(DoorSession& s) {
  EmptyLines(s, 5);
  std::string version = kVersionText;
  // Half the version's length is taken off the indent to keep the line centred: a version of 6
  // characters gets 27 blanks. It must stay below 62 characters, or the unsigned subtraction
  // wraps.
  SendLine(s, std::string(30 - version.size() / 2, ' ') + "Vorathi Ascendra " + version);
  SendLine(s, Rule(s));
  for (const char* line : kCreditsBlock) SendLine(s, line);
  SendLine(s);
  SendLine(s, "   Currently supporting: PCBoard, GAP, RBBS, QBBS, FoReM, RA, Wildcat!,");
  SendLine(s, "   SpitFire, and WWIV.  Soon to support OPUS BBS software.");
  SendLine(s);
  PressReturn(s);
}

}  // namespace va
