/*
 * Writes the description of one world into the report under construction, a paragraph per fact,
 * and closes the transmission. Production and stored goods pass through EstimateFigure, which
 * draws from the game's generator; the other figures are given exactly.
 */
#include "rules/world_data.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace va {

namespace {

// Stardock slots 1..8 as the scan names them.
const char* const kStardockWords[9] = {
    "", " destroyer", " cruiser", " battleship", " scout", " troop transport ship", " ETAC ship", " starbase", " IPBM",
};

void Line(ReportComposer& r, const std::string& text) {
  r.Append(text);
  r.EndParagraph();
}

// Slots at zero or below are skipped. Counts of 3, 1 and 2 join as "3 destroyers, 1 scout and 2
// troop transport ships", with no comma before "and".
std::string StardockScan(const PlanetRecord& p) {
  std::vector<std::string> items;
  for (int t = 1; t <= 8; ++t) {
    int32_t n = p.stardock[t];
    if (n <= 0) continue;
    items.push_back(std::to_string(n) + kStardockWords[t] + (n > 1 ? "s" : ""));
  }
  if (items.empty()) return "  The planet's stardock appears to be empty.";
  std::string text = "Scanning the planet's stardock, we detected ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text + ".";
}

}  // namespace

// Takes two draws per call. Draws of 0.5 and 0.5 give 1.9 / 2 = 0.95, so 1000 reads as 950; once
// they sum to 1.5 or more the cap holds the factor at 1.
long EstimateFigure(Rng& rng, double truth) {
  double u1 = rng.Fraction();
  double u2 = rng.Fraction();
  double f = std::min(1.0, (1.7 + 0.2 * u1 + 0.2 * u2) / 2.0);
  return std::lround(truth * f);
}

void AppendWorldDataBlock(RulesContext& ctx, int planet) {
  GameState& game = ctx.game;
  ReportComposer& r = ctx.report;
  r.EndParagraph();
  // A number outside the planet file still ends the transmission, but takes no draws.
  if (planet < 1 || planet > game.PlanetCount()) {
    r.EndOfTransmission();
    return;
  }
  const PlanetRecord& p = game.Planet(planet);
  // An unowned world names no empire; its own name stands in.
  std::string owner = p.owner >= 1 && p.owner <= game.EmpireCount() ? EmpireNameText(game.Empire(p.owner), p.owner)
                                                                     : p.name;
  Line(r, "  Owned by: " + owner);
  Line(r, "  Potential production: " + std::to_string(p.potential) + " points");
  long production = EstimateFigure(ctx.rng, p.production);
  Line(r, "  Estimated present production: " + std::to_string(production) + " points");
  // Drawn after production: swapping the two would change both figures for a given seed.
  long stored = EstimateFigure(ctx.rng, p.stored_points);
  Line(r, "  Estimated amount of stored goods: " + std::to_string(stored) + " points");
  Line(r, "  Number of armies: " + std::to_string(p.armies));
  Line(r, "  Number of ground batteries: " + std::to_string(p.ground_batteries));
  Line(r, StardockScan(p));
  r.EndOfTransmission();
}

}  // namespace va
