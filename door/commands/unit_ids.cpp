/*
 * Turns a fleet or starbase number typed by the player into an index into the call's lists. Both
 * dialogues work out the lowest and highest number for the prompt, then loop: read an answer, deal
 * with a closing door, an abort or the default, and look the number up. A number inside the range
 * that no unit has is asked again freely, while other bad input counts towards a limit. The two
 * differ in what aborts and in how the default is held, so a change to one does not simply carry
 * over to the other.
 */
#include "door/commands/unit_ids.h"

#include <algorithm>
#include <string>

#include "door/ansi.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// The count is compared after it is raised, so three wrong answers get a message and the fourth
// ends the dialogue.
constexpr int kWrongAnswers = 4;

// Searches in list order, so the first record wins if a number occurs twice. The index is valid
// only while the list keeps its order and size.
template <class Record, class IdOf>
int FindById(const std::vector<Record>& units, int id, IdOf idOf) {
  for (size_t i = 0; i < units.size(); ++i)
    if (idOf(units[i]) == id) return static_cast<int>(i);
  return kNoUnit;
}

template <class Record, class IdOf>
std::pair<int, int> IdRange(const std::vector<Record>& units, IdOf idOf) {
  // The list must not be empty, since front() has no meaning then. Both dialogues return before
  // this point when there are no units.
  int low = idOf(units.front()), high = low;
  for (const Record& r : units) {
    low = std::min<int>(low, idOf(r));
    high = std::max<int>(high, idOf(r));
  }
  return {low, high};
}

int FleetIdOf(const FleetRecord& f) { return f.fleet_id; }
int BaseIdOf(const StarbaseRecord& b) { return b.base_id; }

}  // namespace

int FindFleetByID(const LoadedGame& game, int fleetId) { return FindById(game.fleets, fleetId, FleetIdOf); }
int FindStarbaseByID(const LoadedGame& game, int baseId) { return FindById(game.bases, baseId, BaseIdOf); }

int AskFleetID(DoorSession& s, std::string_view prompt, int defaultIndex) {
  const auto& fleets = s.game.fleets;
  if (fleets.empty()) {
    SendLine(s, "");
    SendLine(s, "You have no fleets assembled.");
    return kNoUnit;
  }
  // With a single fleet, any default other than kNoUnit becomes index 0, even one outside the
  // list.
  if (defaultIndex != kNoUnit && fleets.size() == 1) defaultIndex = 0;
  // Drops an index outside the list, so the later reads of fleets[defaultIndex] stay within
  // bounds.
  if (defaultIndex < 0 || defaultIndex >= static_cast<int>(fleets.size())) defaultIndex = kNoUnit;
  const auto [low, high] = IdRange(fleets, FleetIdOf);

  std::string question = std::string(prompt) + " (" + Highlight(s, std::to_string(low)) + " - " +
                         Highlight(s, std::to_string(high)) + ") or ";
  question += defaultIndex != kNoUnit
                  ? "<" + Highlight(s, "A") + ">bort? [" + Highlight(s, std::to_string(fleets[defaultIndex].fleet_id)) +
                        "] "
                  : "[" + Highlight(s, "A") + "]bort? ";
  question += "-> ";
  for (int wrong = 0;;) {
    SendLine(s, "");
    SendText(s, question);
    const std::string answer = UpperText(NextCommand(s));
    SendLine(s, "");
    // This comes before the answer is looked at, so an empty answer during closing is not taken as
    // consent to the default.
    if (s.call.doorClosing) return kNoUnit;
    if (answer.empty() && defaultIndex != kNoUnit) return defaultIndex;
    // Only the first character counts: "ABC" aborts, and so does "05", which never reaches the
    // number check.
    if (answer.empty() || answer[0] == '0' || answer[0] == 'A') {
      SendLine(s, "Aborted.");
      return kNoUnit;
    }
    int32_t id = 0;
    // With fleets 2, 5 and 9, the number 4 passes the range test and is merely reported as absent,
    // while 10 fails it and counts as wrong.
    if (ParseWholeNumber(answer, id) && id >= low && id <= high) {
      const int found = FindFleetByID(s.game, id);
      if (found != kNoUnit) return found;
      SendLine(s, "Sorry but there is no " + Ordinal(id) + " Fleet. Please try again.");
      continue;
    }
    if (++wrong == kWrongAnswers) {
      ExcessiveErrors(s);
      return kNoUnit;
    }
    SendLine(s, "Invalid Input - \"" + answer + "\" is not a Fleet ID number.");
    SendLine(s, "");
  }
}

int AskStarbaseID(DoorSession& s, std::string_view prompt, int defaultId) {
  const auto& bases = s.game.bases;
  if (bases.empty()) {
    SendLine(s, "");
    SendLine(s, "You have no starbases in operation.");
    return kNoUnit;
  }
  if (defaultId == 0 && bases.size() == 1) defaultId = bases.front().base_id;
  const auto [low, high] = IdRange(bases, BaseIdOf);

  std::string question = std::string(prompt) + " (" + Highlight(s, std::to_string(low)) + " - " +
                         Highlight(s, std::to_string(high)) + ") or <" + Highlight(s, "A") + ">bort? ";
  if (defaultId != 0) question += "[" + Highlight(s, std::to_string(defaultId)) + "] ";
  question += "-> ";
  for (int wrong = 0;;) {
    SendLine(s, "");
    SendText(s, question);
    std::string answer = UpperText(NextCommand(s));
    SendLine(s, "");
    if (s.call.doorClosing) return kNoUnit;
    // The whole answer must be "A". Anything longer, such as "ABC", goes on to the number check
    // and counts as wrong.
    if (answer == "A") {
      SendLine(s, "Aborted.");
      return kNoUnit;
    }
    // The default is turned into text and takes the same range test and lookup as a typed number,
    // so what is returned is again an index.
    if (answer.empty() && defaultId != 0) answer = std::to_string(defaultId);
    int32_t id = 0;
    if (ParseWholeNumber(answer, id) && id >= low && id <= high) {
      const int found = FindStarbaseByID(s.game, id);
      if (found != kNoUnit) return found;
      SendLine(s, "You do not have a StarBase number " + std::to_string(id) + ". Please try again.");
      continue;
    }
    if (++wrong == kWrongAnswers) {
      ExcessiveErrors(s);
      return kNoUnit;
    }
    SendLine(s, "Invalid Input - \"" + answer + "\" is not a starbase ID number.");
    SendLine(s, "");
  }
}

}  // namespace va
