/*
 * Checks the map text at two levels: one small page character by character, then the page division
 * and line layout for four map sizes. The grids are built by hand, without the generator, so the
 * expected text depends on no random numbers.
 */
#include "util/galaxy_map.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

namespace va {
namespace {

Galaxy EmptyGalaxy(int map_size) {
  Galaxy g;
  g.map_size = map_size;
  g.blocks = map_size / 9;
  g.empire_count = g.blocks * g.blocks;
  g.grid.assign(static_cast<size_t>(map_size) * map_size, kEmptySector);
  return g;
}

std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  // Cuts at each form feed and drops it; the check after the loop makes sure that the text ends
  // with one.
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  EXPECT_EQ(start, text.size()) << "text after the last form feed";
  return pages;
}

std::vector<std::string> Lines(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GalaxyMapTest, PageOfThreeColumnsAndTwoRows) {
  Galaxy g = EmptyGalaxy(18);
  // Two worlds on different rows and columns show that the higher row is printed first and that x
  // runs left to right.
  g.grid[g.Cell(2, 10)] = kHomeWorld;
  g.grid[g.Cell(3, 9)] = kFreeWorld;
  EXPECT_EQ(GalaxyMapPage(g, 1, 3, 10, 9),
            " -|---|---|---|\n"
            "10|     *      \n"
            " -|- -|- -|- -|\n"
            "9 |         *  \n"
            " -|- -|- -|- -|\n"
            "    1   2   3  \n"
            "\f");
}

TEST(GalaxyMapTest, PagesPerSizeTopOfTheMapFirst) {
  struct Case {
    int map_size;
    // Each page's first column, last column, top row and bottom row.
    std::vector<std::array<int, 4>> pages;
  };
  const Case cases[] = {
      {18, {{1, 18, 18, 1}}},
      {27, {{1, 18, 27, 1}, {19, 27, 27, 1}}},
      {36, {{1, 18, 36, 7}, {1, 18, 6, 1}, {19, 36, 36, 7}, {19, 36, 6, 1}}},
      {45, {{1, 18, 45, 16}, {1, 18, 15, 1}, {19, 36, 45, 16}, {19, 36, 15, 1}, {37, 45, 45, 16}, {37, 45, 15, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map size " + std::to_string(c.map_size));
    Galaxy g = EmptyGalaxy(c.map_size);
    std::vector<std::string> pages = Pages(GalaxyMapText(g));
    // Stops the test on a wrong page count, since c.pages is indexed by page below.
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      auto [first_x, last_x, top_y, bottom_y] = c.pages[i];
      std::vector<std::string> lines = Lines(pages[i]);
      int rows = top_y - bottom_y + 1;
      // A heading, two lines per map row and a footer: 30 rows make 62 lines.
      ASSERT_EQ(lines.size(), size_t(2 + 2 * rows));
      // Three characters of margin and four per column, so 18 columns make 75.
      size_t width = 3 + 4 * (last_x - first_x + 1);
      EXPECT_EQ(lines.front().size(), width);
      EXPECT_EQ(lines[1].substr(0, std::to_string(top_y).size()), std::to_string(top_y));
      // Row lines sit at odd indexes from 1, so the last of them is at 2 * rows - 1, just before
      // its ruling and the footer.
      EXPECT_EQ(lines[2 * rows - 1].substr(0, 3), std::to_string(bottom_y) + (bottom_y < 10 ? " |" : "|"));
      for (const std::string& line : lines) EXPECT_EQ(line.size(), width) << line;
      std::string footer = lines.back();
      EXPECT_EQ(footer.substr(3, 4), (first_x < 10 ? " " : "") + std::to_string(first_x) + "  ");
    }
  }
}

}  // namespace
}  // namespace va
