// What the command centers remember from one command to the next for the
// rest of the call: the planet each planet-selection mode last settled on.
#pragma once

#include "door/commands/pending_message.h"

namespace va {

struct CommandState {
  // Planet numbers; 0 = none yet.
  int ownPlanet = 0;
  int foreignPlanet = 0;
  int anyPlanet = 1;
  int stardockPlanet = 0;
  int buildingPlanet = 0;
  // The star map's remembered centre; 0 = not chosen yet.
  int mapCentreX = 0;
  int mapCentreY = 0;
  // The message being written, kept between visits to the editor.
  PendingMessage message;
};

}  // namespace va
