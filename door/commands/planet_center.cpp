/*
 * Carries out planet commands by asking the caller and writing the answers straight into the
 * records of the loaded game. Commands that concern one planet get its number from SelectPlanet,
 * where 0 means that nothing was chosen and the reason is already on the screen. A record changes
 * only after a question was answered without an abort, so a broken-off dialogue leaves the game as
 * it was.
 */
#include "door/commands/planet_center.h"

#include <string>

#include "door/commands/list_printers.h"
#include "door/commands/planet_selection.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

void ListPlanetsBrief(DoorSession& s) { ListPlanets(s, ListForm::kBrief); }
void ListPlanetsDetailed(DoorSession& s) { ListPlanets(s, ListForm::kDetailed); }

void ReviewChosenPlanet(DoorSession& s) {
  if (const int n = SelectPlanet(s, "Reviewing a Planet:", PlanetMode::kOwn, 0)) ReviewPlanet(s, n);
}

void SetTaxRate(DoorSession& s) {
  // player() is used below, so a session without a player's empire has to leave here.
  if (!s.game.HasPlayer()) return;
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "                                  Warning:");
  SendLine(s, "");
  SendLine(s, "   Taxes in excess of 65% may actually REDUCE your planets' productivities!");
  SendLine(s, "");
  EmpireRecord& empire = s.game.player();
  bool aborted = false;
  const int32_t rate =
      AskNumber(s, "Enter your empire's tax rate as an integer value", 0, 100, empire.tax_rate, true, &aborted);
  // The old rate stays on an abort or when the door is closing. AskNumber was given the range 0 to
  // 100, which fits the uint8_t. The 65% in the warning is no limit: 100 is accepted.
  if (!aborted && !s.call.doorClosing) empire.tax_rate = static_cast<uint8_t>(rate);
}

void SetScorchEarth(DoorSession& s) {
  const int n = SelectPlanet(s, "Setting Scorch-Earth Policy:", PlanetMode::kOwn, 0);
  SendLine(s, "");
  if (n != 0) ScorchEarthOrder(s, n);
}

void ScorchEarthOrder(DoorSession& s, int n) {
  // Number and owner are checked again because this function can also be called without
  // SelectPlanet. ValidPlanet comes first, since planet(n) needs a number in range.
  if (!s.game.ValidPlanet(n) || s.game.planet(n).owner != s.game.playerEmpire) return;
  PlanetRecord& p = s.game.planet(n);
  bool aborted = false;
  if (p.scorch_earth) {
    SendLine(s, "Planet " + Quoted(p.name) + " has been ordered to Scorch-Earth.");
    SendLine(s, "This will destroy anything and everything usable by an invading fleet.");
    SendLine(s, "");
    // Return means yes here, but no in the question for a new order below, so a bare Return leaves
    // the planet without the order in both cases.
    const bool rescind = AskYesNo(s, "Do you wish to rescind this order?", kDefaultYes, &aborted);
    SendLine(s, "");
    if (rescind && !aborted) {
      SendLine(s, "Scorch-Earth orders for planet " + Quoted(p.name) + " rescinded.");
      p.scorch_earth = false;
    } else {
      SendLine(s, "Scorch-Earth orders unchanged.\"");
    }
    return;
  }
  SendLine(s, "Scorch-Earth is a drastic policy in which a planet destroys anything and");
  SendLine(s, "everything potentially usable by an invading force. Factories, warehouses,");
  SendLine(s, "etc. are destroyed causing the planet's production level to drop drastically.");
  SendLine(s, "Stored spare parts (including \"production points\") are eliminated");
  SendLine(s, "as well.");
  SendLine(s, "");
  const bool order = AskYesNo(s, "Order planet " + Quoted(p.name) + " to Scorch-Earth now?", kDefaultNo, &aborted);
  SendLine(s, "");
  // A no or an abort ends without a closing message, and the flag stays false.
  if (order && !aborted) {
    p.scorch_earth = true;
    SendLine(s, "Planet " + Quoted(p.name) + " now ordered to Scorch-Earth.");
  }
}

}  // namespace va
