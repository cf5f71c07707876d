/*
 * Checks ParseSwitches against a table of command lines, then checks its acknowledgement lines and
 * the help text. A table row states the expected settings together with the bad argument and the
 * help flag, so a switch that disturbs another one's setting shows up as well. The texts named
 * here are compared letter for letter, so a change of wording in the parser needs the same change
 * here.
 */
#include "maint/switches.h"

#include <gtest/gtest.h>

namespace va {
namespace {

// Rows are filled by position in this field order. A row that expects a bad argument or help still
// lists the settings, which stay at their defaults (1 year, backup on, 100 Kbytes) unless an
// earlier switch changed them, as /I does before /X.
struct SwitchCase {
  std::vector<std::string> args;
  int years;
  bool backup, close_game, ignore, rankings;
  int disk_kb;
  std::string bad;
  bool help;
};

TEST(SwitchesTest, TableOfCommandLines) {
  const SwitchCase cases[] = {
      {{}, 1, true, false, false, false, 100, "", false},
      {{"/F"}, 0, true, false, false, false, 100, "", false},
      {{"/c"}, 0, true, true, false, false, 100, "", false},
      {{"/C", "/Y=1"}, 1, true, true, false, false, 100, "", false},
      {{"/Y=3", "/F"}, 0, true, false, false, false, 100, "", false},
      {{"/b", "/i", "/r", "/s=250", "/y=2"}, 2, false, false, true, true, 250, "", false},
      {{"/S=0"}, 1, true, false, false, false, 100, "/S=0", false},
      {{"/Y=0"}, 1, true, false, false, false, 100, "/Y=0", false},
      {{"/Y=abc"}, 1, true, false, false, false, 100, "/Y=abc", false},
      {{"/Y="}, 1, true, false, false, false, 100, "/Y=", false},
      {{"/Y=-2"}, 1, true, false, false, false, 100, "/Y=-2", false},
      {{"/Y=65536"}, 1, true, false, false, false, 100, "/Y=65536", false},
      {{"/Bx"}, 1, true, false, false, false, 100, "/Bx", false},
      {{"/HELPME"}, 1, true, false, false, false, 100, "/HELPME", false},
      {{"/H"}, 1, true, false, false, false, 100, "/H", false},
      {{"F"}, 1, true, false, false, false, 100, "F", false},
      {{"/"}, 1, true, false, false, false, 100, "/", false},
      {{"/I", "/X"}, 1, true, false, true, false, 100, "/X", false},
      {{"/help"}, 1, true, false, false, false, 100, "", true},
      {{"/?", "/bad"}, 1, true, false, false, false, 100, "", true},
  };
  for (const SwitchCase& c : cases) {
    // Labels a failure with the row's first argument only.
    std::string where = c.args.empty() ? "(none)" : c.args[0] + "...";
    SwitchParse p = ParseSwitches(c.args);
    EXPECT_EQ(p.switches.years, c.years) << where;
    EXPECT_EQ(p.switches.backup, c.backup) << where;
    EXPECT_EQ(p.switches.close_game, c.close_game) << where;
    EXPECT_EQ(p.switches.ignore_schedule, c.ignore) << where;
    EXPECT_EQ(p.switches.rankings, c.rankings) << where;
    EXPECT_EQ(p.switches.min_disk_kb, c.disk_kb) << where;
    EXPECT_EQ(p.bad, c.bad) << where;
    EXPECT_EQ(p.help, c.help) << where;
  }
}

TEST(SwitchesTest, AcknowledgementsInOrder) {
  // /C sets years to 0 and /Y=4 then sets it to 4, but a line is added as its switch is read, so
  // both lines stay.
  SwitchParse p = ParseSwitches({"/B", "/C", "/I", "/R", "/S=7", "/Y=4"});
  const std::vector<std::string> expected = {
      "Supressing autobackup feature...",
      "Checking files only - orders will not be processed...",
      "Ignoring maintenance schedule...",
      "Enabling player-ranking text file generation...",
      "Requiring minimum disk space of 7 Kbytes...",
      "Repeating maintenance for 4 year(s)...",
  };
  EXPECT_EQ(p.acknowledged, expected);
}

TEST(SwitchesTest, HelpText) {
  const auto& lines = HelpLines();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[10], "      /Y=n  ->  {n = 1,2,3...}, runs maintenance \"n\" <Y>ears");
  EXPECT_EQ(lines[12], "      /HELP ->  same as \"/?\"");
  EXPECT_EQ(lines[13], "");
}

}  // namespace
}  // namespace va
