#include "rules/sightings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/report_composer.h"

namespace va {
namespace {

// The lines a composer makes of `text`, given whole or cut at `cuts`.
std::vector<std::string> Composed(const std::string& text, const std::vector<size_t>& cuts) {
  ReportComposer r(1, 3000);
  r.Start();
  size_t from = 0;
  for (size_t cut : cuts) {
    r.Append(std::string_view(text).substr(from, cut - from));
    from = cut;
  }
  r.Append(std::string_view(text).substr(from));
  r.EndParagraph();
  return r.lines().ToStrings();
}

// Sighting reports go into the composer piece by piece: every way of cutting
// a text around the wrap column must wrap it as the whole text would.
TEST(SightingsTest, PiecesWrapAsTheWholeText) {
  const std::string words70 = std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(8, 'c');
  const std::vector<std::string> texts = {
      std::string(71, 'x'),                                  // one short of the width
      std::string(72, 'x'),                                  // exactly the width, no blank
      std::string(73, 'x'),                                  // one over, no blank
      words70 + "d",                                         // 71 with blanks
      words70 + "de",                                        // 72
      words70 + " e",                                        // blank at column 71
      words70 + "d efgh",                                    // blank at column 72
      words70 + "de fgh",                                    // blank just past the width
      std::string(71, 'y') + " z",                           // blank at the cut
      "the 7th Fleet of \"Empire2\", (Empire #2). Their fleet contains 3 large, 2 medium, and 1 small vessel(s) "
      "of unknown type. We are alerting all fleets in the area.",
      std::string(1990, 'w') + " and the rest runs past the paragraph limit",
  };
  for (const std::string& text : texts) {
    const std::vector<std::string> whole = Composed(text, {});
    ASSERT_FALSE(whole.empty());
    for (size_t cut = 1; cut < text.size(); ++cut) {
      EXPECT_EQ(Composed(text, {cut}), whole) << text.size() << " cut at " << cut;
      if (cut + 1 < text.size()) {
        EXPECT_EQ(Composed(text, {cut, cut + 1}), whole) << text.size() << " at " << cut;
      }
    }
  }
}

TEST(SightingsTest, SizeClassesNameOnlyTheClassesPresent) {
  struct Case {
    uint16_t battleships, etacs, cruisers, empty_transports, loaded_transports, destroyers, scouts;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, "0"},
      {3, 0, 0, 0, 0, 0, 0, "3 large"},
      {1, 2, 0, 0, 0, 0, 0, "3 large"},
      {0, 0, 1, 1, 1, 0, 0, "3 medium"},
      {0, 0, 0, 0, 0, 4, 5, "9 small"},
      {2, 0, 0, 0, 0, 0, 1, "2 large and 1 small"},
      {0, 0, 0, 2, 0, 1, 0, "2 medium and 1 small"},
      {1, 0, 0, 0, 7, 0, 0, "1 large and 7 medium"},
      {1, 0, 2, 0, 0, 3, 0, "1 large, 2 medium, and 3 small"},
      {65535, 65535, 10, 0, 0, 0, 12, "131070 large, 10 medium, and 12 small"},
  };
  for (const Case& c : cases) {
    FleetRecord f;
    f.battleships = c.battleships;
    f.etacs = c.etacs;
    f.cruisers = c.cruisers;
    f.empty_transports = c.empty_transports;
    f.loaded_transports = c.loaded_transports;
    f.destroyers = c.destroyers;
    f.scouts = c.scouts;
    EXPECT_EQ(SizeClassesText(f), c.text);
  }
}

TEST(SightingsTest, DesignationsCountFromOne) {
  EXPECT_EQ(FleetDesignation(0), "FS-1");
  EXPECT_EQ(FleetDesignation(15999), "FS-16000");
  EXPECT_EQ(BaseDesignation(41), "BS-42");
}

}  // namespace
}  // namespace va
