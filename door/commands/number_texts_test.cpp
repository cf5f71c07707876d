/*
 * Checks the shared number texts against tables of inputs and the exact strings a caller would
 * see, so that rounding and the efficiency rules are tested through the final text.
 */
#include "door/commands/number_texts.h"

#include <gtest/gtest.h>

namespace va {
namespace {

TEST(OneDecimal, RoundsTheWholeFigure) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {45.96, "46.0"}, {45.94, "45.9"}, {45.95, "46.0"}, {7.25, "7.3"}, {0, "0.0"},
      {99.99, "100.0"}, {100, "100.0"}, {0.04, "0.0"}, {-0.04, "0.0"}, {-2.36, "-2.4"},
      {65, "65.0"}, {33.333333, "33.3"},
  };
  // OneDecimal returns a std::string, so EXPECT_EQ compares the characters and not the pointer
  // held in text.
  for (const Case& c : cases) EXPECT_EQ(OneDecimal(c.value), c.text) << c.value;
  EXPECT_EQ(PercentText(45.96), "46.0%");
}

TEST(EfficiencyPercent, ByStatusAndWithoutPotential) {
  struct Case {
    int status;
    double production;
    int potential;
    const char* shown;
  };
  // The last row checks a quotient that does not end: 100 x 2 / 3 = 66.66..., shown as 66.7%.
  const Case cases[] = {
      {2, 45.96, 100, "46.0%"},
      {1, 50, 100, "25.0%"},  // half while the factories are converted
      {0, 80, 100, "0.0%"},   // nothing in the year of capture
      {2, 0, 0, "0.0%"},      // no potential: no figure to divide by
      {2, 2, 3, "66.7%"},
  };
  for (const Case& c : cases) {
    PlanetRecord p;
    p.status = static_cast<uint8_t>(c.status);
    p.production = c.production;
    p.potential = static_cast<uint8_t>(c.potential);
    EXPECT_EQ(PercentText(EfficiencyPercent(p)), c.shown) << c.status << " " << c.production;
  }
}

}  // namespace
}  // namespace va
