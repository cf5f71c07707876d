/*
 * Builds the player rankings as text and replaces the rankings file with it. One list of rows is
 * gathered from the game, then printed as it stands and as two sorted copies. The rows point into
 * game.empires, so sorting moves only the rows, and that vector must not change while they are in
 * use.
 */
#include "maint/rankings.h"

#include <algorithm>

#include "gamedb/file_names.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Keeps the 1-based empire number with the row, since sorting loses the position it came from.
struct RankRow {
  int number;
  const EmpireRecord* empire;
};

// Any one holding is enough: an empire with no planets but a nonzero first fleet link still counts
// as alive.
bool Alive(const EmpireRecord& e) { return e.planet_count != 0 || e.first_fleet != 0 || e.first_base != 0; }

void AppendTable(std::string& text, const char* title, const std::vector<RankRow>& rows) {
  const std::string rule(79, '-');
  text += "\n\n";
  text += std::string(title) + "\n";
  text += rule + "\n";
  text += "Empire Name             ID     Planets Owned     Current Production     Status\n";
  text += rule + "\n";
  for (const RankRow& r : rows) {
    // The widths 24, 7, 18 and 23 match the heading's column starts; change them together.
    text += PadRight(r.empire->empire_name, 24) + PadRight(std::to_string(r.number), 7) +
            PadRight(std::to_string(r.empire->planet_count), 18) +
            PadRight(std::to_string(r.empire->total_production), 23) + (Alive(*r.empire) ? "Alive" : "*Dead*") + "\n";
  }
  text += rule + "\n";
}

}  // namespace

std::string RankingsText(const GameState& game, const LocalTime& now) {
  std::vector<RankRow> rows;
  for (int e = 1; e <= game.EmpireCount(); ++e)
    if (game.empires[e - 1].ownership == kPlayer) rows.push_back({e, &game.empires[e - 1]});

  std::string text = "Vorathi Ascendra: Player Rankings\n\n";
  text += "Creation Date: " + DateTimeStamp(now) + "\n\n";
  text += "Stardate: " + std::to_string(game.header.year) + " A.D.\n";
  AppendTable(text, "by ID:", rows);
  std::vector<RankRow> by_production = rows;
  // Stable, so equal producers stay in ID order: with 50, 80, 50 for empires 1 to 3 the rows run
  // 2, 1, 3.
  std::stable_sort(by_production.begin(), by_production.end(), [](const RankRow& a, const RankRow& b) {
    return a.empire->total_production > b.empire->total_production;
  });
  AppendTable(text, "by Current Production:", by_production);
  std::vector<RankRow> by_planets = rows;
  std::stable_sort(by_planets.begin(), by_planets.end(), [](const RankRow& a, const RankRow& b) {
    return a.empire->planet_count > b.empire->planet_count;
  });
  AppendTable(text, "by Number of Planets:", by_planets);
  return text;
}

void WriteRankings(MaintContext& ctx, MaintOutput& out, const GameState& game) {
  std::string text = RankingsText(game, ctx.clock.Now());
  // The file is created and written in one step, so the progress line
  // follows the creation.
  if (!ctx.dir.ReplaceAll(kRankingsFile, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                                                                  text.size()))) {
    // A failure is only reported: nothing is returned to the caller, and FileChanged is skipped.
    out.Show("Unable to create file: Rankings.Txt");
    out.Log("Unable to create file: Rankings.Txt");
    return;
  }
  ctx.FileChanged();
  out.Show("Creating player-ranking file: \"Rankings.Txt\"...");
}

}  // namespace va
