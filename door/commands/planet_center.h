// The Planet Command Center's own commands: the planet lists, a planet's
// review, the empire's tax rate and a planet's scorch-earth order.
#pragma once

#include "door/door_session.h"

namespace va {

void ListPlanetsBrief(DoorSession& s);
void ListPlanetsDetailed(DoorSession& s);
// R: the review of an own planet the caller chooses.
void ReviewChosenPlanet(DoorSession& s);
// T: the empire's tax rate, 0..100.
void SetTaxRate(DoorSession& s);
// S: orders a chosen planet to scorch its earth, or rescinds the order.
void SetScorchEarth(DoorSession& s);
// The scorch-earth question for planet n, once it is chosen.
void ScorchEarthOrder(DoorSession& s, int n);

}  // namespace va
