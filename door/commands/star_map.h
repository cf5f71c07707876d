// The partial star map: a window of the galaxy around a chosen sector, in
// which the player steps with the number keys.
#pragma once

#include "door/door_session.h"

namespace va {

// The window's size for a galaxy: the map runs 1..size on both axes and the
// window shows 2 * radius + 1 sectors each way around its centre.
struct StarMapGeometry {
  int size = 0;
  int radius = 0;
};
StarMapGeometry StarMapGeometryFor(int mapSize);

// A view centre kept inside the map, so the window never reaches past an edge.
int ClampMapCentre(int value, const StarMapGeometry& g);

// A digit 1..9 typed at the map prompt: 7 8 9 step up, 1 2 3 down, 1 4 7
// left, 3 6 9 right, 5 back to the remembered centre. The view centre stays
// clamped. False (and nothing moved) for any other reply.
bool StepMapCentre(const std::string& reply, const StarMapGeometry& g, int markX, int markY, int& cx, int& cy);

// Draws the window centred on (cx, cy), the red cross on the remembered
// centre (markX, markY).
void DrawStarMap(DoorSession& s, const StarMapGeometry& g, int cx, int cy, int markX, int markY);

// The map loop once the remembered centre is known: draws, steps with the
// digits, and on any other reply hands that reply back to the menu as
// typed-ahead input.
void ShowStarMapAt(DoorSession& s, int markX, int markY);

// The V command of every menu: asks for the centre (offering the remembered
// one, or the caller's first world), remembers it for the call and shows
// the map.
void ViewPartialStarMap(DoorSession& s);
// As ViewPartialStarMap, with the remembered centre first moved to (x, y):
// the build and commission menus open the map on their current planet.
void ViewPartialStarMapAt(DoorSession& s, int x, int y);

}  // namespace va
