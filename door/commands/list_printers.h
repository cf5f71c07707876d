// The lists of the caller's planets, fleets and starbases: their sort
// orders, the brief and detailed forms, paging, and the order questions of
// the list commands. The empire reports print the same lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/door_session.h"
#include "door/prompts.h"

namespace va {

enum class ListForm { kBrief, kDetailed };

// 79 box-drawing lines with ANSI colours, else 79 hyphens.
void SeparatorLine(DoorSession& s);
// The text in the heading colours (plain without ANSI colours).
std::string ColourText(DoorSession& s, std::string_view text);
// An empty line in the heading colours.
void ColourLine(DoorSession& s);

// --- Planets (planet numbers) ---
enum class PlanetOrder { kProduction, kLocation, kPotential };
// The caller's planets in planet-number order.
std::vector<int> OwnPlanets(const LoadedGame& game);
// Stable: planets that tie keep their order. Production and potential
// highest first; location by x, then y.
std::vector<int> SortPlanets(const LoadedGame& game, std::vector<int> planets, PlanetOrder order);
// The full review of one planet.
void ReviewPlanet(DoorSession& s, int planet);
// Brief rows with paging every page_lines - 1 lines, or one review per
// planet with "More?" between them.
void PrintPlanetList(DoorSession& s, const std::vector<int>& planets, ListForm form, PagingState& paging);
// The heading and the caller's planets by production (nothing without planets).
void ListPlanetsByProduction(DoorSession& s, ListForm form, PagingState& paging);
// Asks for the order, then lists (the planet menu's P and D).
void ListPlanets(DoorSession& s, ListForm form);

// --- Fleets (indexes into s.game.fleets, which is in fleet-number order) ---
enum class FleetOrder { kId, kLocation, kDestination, kMission };
std::vector<int> SortFleets(const LoadedGame& game, FleetOrder order);
// Completes the heading line with " (brief)" or " (detailed)", then the
// Ctrl-S/Ctrl-X notice when asked for (else an empty line), then the list.
void PrintFleetList(DoorSession& s, const std::vector<int>& fleets, ListForm form, PagingState& paging,
                    bool pauseNotice = false);
// Asks for the order, then lists (the fleet menu's B and F).
void ListFleets(DoorSession& s, ListForm form);

// --- Starbases (indexes into s.game.bases) ---
enum class StarbaseOrder { kId, kLocation, kDestination };
std::vector<int> SortStarbases(const LoadedGame& game, StarbaseOrder order);
void PrintStarbaseList(DoorSession& s, const std::vector<int>& bases, PagingState& paging);
// Asks for the order, then lists (the starbase menu's S).
void ListStarbases(DoorSession& s);

}  // namespace va
