#include "rules/sightings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/report_composer.h"
#include "rules/test_game.h"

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

// A unit that changed place is forgotten by every empire, in the marks
// table and in its place entry's copy, whether it moved into a list of its
// own or a crowded one, or died first; a neighbour keeps its marks.
TEST(SightingsTest, ClearingForgetsEveryMarkInTableAndPlace) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint8_t>> marks;  // empire, mark
    int to_x;                                    // where it moves before the clear
    bool killed;
  } cases[] = {
      {"known to nobody", {}, 6, false},
      {"sighted by one", {{2, kSighted}}, 6, false},
      {"known to several", {{2, kEngaged}, {3, kIdentified}, {4, kSighted}}, 6, false},
      {"joins a crowded place", {{3, kIdentified}}, 7, false},
      {"stays where it was", {{2, kSighted}, {4, kEngaged}}, 5, false},
      {"dead before the clear", {{2, kIdentified}}, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame t(4);
    const int mover = t.FleetEntry(t.AddFleet(1, 1, 5, 5, 0.0));
    const int neighbour = t.FleetEntry(t.AddFleet(2, 1, 7, 5, 0.0));
    t.AddFleet(3, 1, 7, 5, 0.0);
    t.Ready();
    RaiseSightingMark(t.ctx, neighbour, 1, kIdentified);
    for (const auto& [empire, mark] : c.marks) RaiseSightingMark(t.ctx, mover, empire, mark);
    t.game.SetWorkPlace(mover, c.to_x, 5, false);
    if (c.killed) t.game.KillWorkEntry(mover);
    ClearSightingMarks(t.ctx, mover);

    const WorkEntry& w = t.game.work[mover];
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(SightingMark(t.ctx, mover, e), kUnseen) << "empire " << e;
    EXPECT_FALSE(t.seen.AnyMark(w.seen_record));
    if (const PlaceEntry* listed = t.game.places.Listed(mover, w)) {
      EXPECT_EQ(listed->marks, 0u);
    } else {
      EXPECT_TRUE(c.killed);
    }
    EXPECT_EQ(SightingMark(t.ctx, neighbour, 1), kIdentified);
    ASSERT_NE(t.game.places.Listed(neighbour, t.game.work[neighbour]), nullptr);
    EXPECT_EQ(t.game.places.Listed(neighbour, t.game.work[neighbour])->marks,
              uint64_t{kIdentified} << SeenMarks::Shift(1));
  }
}

}  // namespace
}  // namespace va
