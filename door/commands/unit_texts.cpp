/*
 * Builds the wording for a unit's place, orders and state, and runs the two questions that settle
 * a fleet's rules of engagement and speed. The text functions read the record and change nothing.
 * SelectRulesOfEngagement returns its result for the caller to store, whereas SetFleetSpeed writes
 * into the fleet itself. SetFleetSpeed reads the mission and target, so these must be in place
 * before it is called.
 */
#include "door/commands/unit_texts.h"

#include <algorithm>

#include "door/ansi.h"
#include "door/commands/list_printers.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// The index is the stored value, so the order is fixed and there must be an entry for each value
// from 0 to kMaxRoe.
constexpr const char* kRoeTexts[] = {
    "Avoid all hostile fleets.",
    "Engage hostile fleets only if they are defenseless.",
    "Engage hostile fleets only if advantage is 4:1 or better.",
    "Engage hostile fleets only if advantage is 3:1 or better.",
    "Engage hostile fleets only if advantage is 2:1 or better.",
    "Engage hostile fleets only if advantage is 3:2 or better.",
    "Engage hostile fleets of equal or inferior strength.",
    "Engage hostile fleets even if outgunned 3:2.",
    "Engage hostile fleets even if outgunned 2:1.",
    "Engage hostile fleets even if outgunned 3:1.",
    "Engage hostile fleets regardless of their size.",
};

}  // namespace

std::string LocationText(const FleetRecord& f) {
  return (InSystem(f.z) ? "Solar System at " : "Sector ") + CoordText(f.x, f.y);
}

std::string ListLocationText(const FleetRecord& f) {
  // Both words have six letters, so only the coordinates vary in width. (3,4) gets three blanks
  // and (10,12) gets one, and both come out 14 characters long.
  std::string text = (InSystem(f.z) ? "Planet" : "Sector") + CoordText(f.x, f.y) + " ";
  if (f.x < 10) text += ' ';
  if (f.y < 10) text += ' ';
  return text;
}

std::string MissionText(const FleetRecord& f) {
  const std::string coords = CoordText(f.target_x, f.target_y);
  // Chosen by the target's depth, not by where the fleet is now. Only moving, guarding a starbase
  // and joining use it, since their target can lie in either kind of place; the other orders name
  // theirs outright.
  const std::string place = f.target_z != 0 ? "System " : "Sector ";
  switch (f.mission) {
    case kMissionNone: return "No standing orders";
    case kMissionMove: return "Move to " + place + coords;
    case kMissionSeekHome: return "Seek friendly world in System" + coords;
    case kMissionPatrol: return "Patrol Sector " + coords;
    case kMissionGuardStarbase: return "Guard Starbase " + std::to_string(f.target_id) + " now in " + place + coords;
    case kMissionGuardWorld: return "Guard/blockade world in System " + coords;
    case kMissionBombard: return "Bombard world in System " + coords;
    case kMissionInvade: return "Invade world in System " + coords;
    case kMissionBlitz: return "Blitz world in System " + coords;
    case kMissionView: return "View world in System " + coords;
    case kMissionScoutSector: return "Scout Sector " + coords;
    case kMissionScoutSystem: return "Scout System " + coords;
    case kMissionColonize: return "Colonize world in System " + coords;
    case kMissionJoin: return "Join " + Ordinal(f.target_id) + " Fleet now in " + place + coords;
  }
  return "";
}

std::string RulesOfEngagementText(int roe) { return roe >= 0 && roe <= kMaxRoe ? kRoeTexts[roe] : ""; }

std::string StarbaseOperationText(const StarbaseRecord& b, bool listForm) {
  // Movement is tested first, so a starbase under way shows no operation even while its depth is
  // still inside a system.
  if (b.in_transit) return listForm ? "None: Starbase being moved" : "None: Starbase is being moved";
  return InSystem(b.z) ? "Protection & Enhancement" : "Deep-Space Surveillance";
}

int SelectRulesOfEngagement(DoorSession& s, const FleetRecord& fleet, int minimum) {
  // Any minimum above 1 is treated as 1 and any negative one as 0.
  minimum = std::clamp(minimum, 0, 1);
  // This return comes before the minimum matters, so an unarmed fleet gets 0 even when the minimum
  // is 1.
  if (!fleet.HasWarships()) return 0;
  int defaultRoe = fleet.roe;
  // A stored 0 would lie below the allowed range, and it could otherwise come back as the result
  // of an aborted answer.
  if (minimum == 1 && defaultRoe == 0) defaultRoe = 6;
  // A damaged value is not offered as the answer.
  if (defaultRoe > kMaxRoe) defaultRoe = minimum == 1 ? kDefaultRoe : 0;

  SendLine(s, "");
  // Expert mode drops only the list of choices; the question is still asked.
  if (!s.expertMode) {
    SendLine(s, ColourText(s, "Select Rules of Engagement (ROE) to be used when encountering hostile fleets:"));
    SeparatorLine(s);
    // Starting at the minimum hides choice 0 when it is not allowed. The blank before one-digit
    // numbers lines them up with 10.
    for (int v = minimum; v <= kMaxRoe; ++v)
      SendLine(s, std::string(v < 10 ? " " : "") + "<" + Highlight(s, std::to_string(v)) + "> " + kRoeTexts[v]);
    SeparatorLine(s);
  }
  bool aborted = false;
  const int roe = AskNumber(s, "Enter the number that indicates the ROE for this fleet", minimum, kMaxRoe, defaultRoe,
                            true, &aborted);
  return aborted ? defaultRoe : roe;
}

void SetFleetSpeed(DoorSession& s, FleetRecord& fleet) {
  // Done even for a fleet that holds, and before the question, because the new maximum is both the
  // upper limit and the default there.
  fleet.max_speed = MaxSpeed(fleet);
  // Without a mission the target fields are not consulted, so leftover coordinates cannot bring up
  // the question.
  if (fleet.mission == kMissionNone || AtTarget(PlaceOf(fleet), fleet.target_x, fleet.target_y, FleetTargetDepth(fleet))) {
    fleet.speed = 0;
    return;
  }
  SendLine(s, "");
  SendLine(s, "The " + Ordinal(fleet.fleet_id) + " Fleet's maximum speed is " + std::to_string(fleet.max_speed) + ".");
  bool aborted = false;
  const int speed =
      AskNumber(s, "Enter current speed for this fleet", 1, fleet.max_speed, fleet.max_speed, true, &aborted);
  fleet.speed = static_cast<uint8_t>(aborted ? fleet.max_speed : speed);
}

}  // namespace va
