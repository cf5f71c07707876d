// The landed armies against the defenders, and what the winner of an
// invasion or blitz takes over.
#include <algorithm>
#include <cmath>

#include "rules/assault_steps.h"

namespace va {

namespace {

// Percent chance per landed army in each pass. The defenders' chance is drawn once per battle,
// from 40 to 49, so they hold the edge at equal numbers.
constexpr double kAttackerKillChance = 30;
constexpr int kMaxGroundPasses = 100000;

// A random fraction of the form (Below(n) / 1000 + base).
double Share(Rng& rng, uint32_t n, double base) { return rng.Below(n) / 1000.0 + base; }

// Each stocked type takes its own draw and empty types take none, so the stock decides how far the
// random stream advances. Fractions are dropped: 5 ships at factor 0.5 and share 0.5 leave 1.
void ScaleStardock(PlanetRecord& w, Rng& rng, double factor, uint32_t n, double base) {
  for (int t = 1; t <= 8; ++t) {
    if (w.stardock[t] <= 0) continue;
    w.stardock[t] = static_cast<int32_t>(w.stardock[t] * factor * Share(rng, n, base));
  }
}

}  // namespace

void GroundCombat(AssaultRun& run) {
  PlanetRecord& w = run.World();
  Rng& rng = run.ctx.rng;
  int attackers = run.landed;
  int defenders = w.armies;
  if (attackers > 0 && defenders > 0) {
    double kill_chance = 40 + rng.Below(10);
    for (int pass = 0; attackers > 0 && defenders > 0; ++pass) {
      // Every pass kills with high odds; should it ever drag on this long,
      // the defenders hold and the landed armies are lost.
      if (pass == kMaxGroundPasses) {
        attackers = 0;
        break;
      }
      // The defenders strike first, and only the attackers still standing strike back in the same
      // pass.
      for (int i = defenders; i > 0 && attackers > 0; --i)
        if (rng.PercentTest(kill_chance)) --attackers;
      for (int i = attackers; i > 0 && defenders > 0; --i)
        if (rng.PercentTest(kAttackerKillChance)) --defenders;
    }
  }
  // Must come before the next line overwrites the world's original army count.
  run.defenders_killed_ground = w.armies - defenders;
  w.armies = static_cast<uint16_t>(defenders);
  run.survivors = attackers;
  run.captured = attackers > 0;
}

void CaptureWorld(AssaultRun& run) {
  GameState& g = run.ctx.game;
  PlanetRecord& w = run.World();
  Rng& rng = run.ctx.rng;
  // An owner number outside the empire table has no planet count to lower, and a count of zero
  // must not go below zero.
  if (run.defender >= 1 && run.defender <= g.EmpireCount() && g.Empire(run.defender).planet_count > 0)
    --g.Empire(run.defender).planet_count;
  ++g.Empire(run.attacker).planet_count;
  w.status = 0;
  w.owner = static_cast<uint8_t>(run.attacker);
  w.build.fill(0);
  w.armies = static_cast<uint16_t>(run.survivors);

  if (run.kind == kInvade) {
    // 100 points shrink to 10; a store of 1 or less becomes exactly 1.
    w.stored_points = w.stored_points <= 1.0 ? 1.0 : std::sqrt(w.stored_points);
    w.production *= Share(rng, 200, 0.2);
    w.ground_batteries = 0;
    double u = rng.Fraction();
    ScaleStardock(w, rng, u, 800, 0.2);
  } else {
    int defenders = run.world_before.armies;
    // Few defenders against many survivors mean a smaller share: 10 against 80 give sqrt(20 / 80)
    // = 0.5. The division needs survivors above zero, which a capture guarantees.
    double f = defenders == 0 ? 1.0 : std::min(1.0, std::sqrt(2.0 * defenders / run.survivors));
    w.production *= f * Share(rng, 150, 0.85);
    w.stored_points *= f * Share(rng, 450, 0.55);
    w.ground_batteries = static_cast<uint16_t>(w.ground_batteries * f * Share(rng, 650, 0.35));
    ScaleStardock(w, rng, f, 800, 0.2);
  }
  if (w.scorch_earth) {
    w.production /= 2;
    w.stored_points /= 2;
    for (int t = 1; t <= 8; ++t) w.stardock[t] = 0;
    w.scorch_earth = false;
  }
  // The floor comes before the cap, so a world whose potential is below 1 ends at its potential.
  if (w.production < 1.0) w.production = 1.0;
  w.production = std::min<double>(w.production, w.potential);
}

}  // namespace va
