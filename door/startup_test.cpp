/*
 * Drives StartUp and RunDoor from door files written into a scratch directory, with a fake clock,
 * a headless console and an in-memory line. StartupFixture writes a default setup.dat, and Start
 * calls the real StartUp; a test then checks door.call, the text the caller was sent, the local
 * screen, the exit notes or errors.txt. TextFile and Pcboard build the door files. Each fixture
 * has its own directory, so a test that needs a second situation builds a second fixture.
 * ChooseLine and ParseDoorArgs are tested directly, without a fixture.
 */
#include "door/startup.h"

#include <gtest/gtest.h>

#include <map>

#include "door/door_main.h"
#include "door/session_test_fixture.h"
#include "gamedb/setup_record.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Hands out in-memory lines and remembers what was asked for.
class MemoryLineOpener : public LineOpener {
 public:
  // Records the choice before it may refuse, so a test can see what was asked for even when no
  // line results. The links handed out share one MemoryLine, which the opener keeps, so the
  // traffic can still be read after a link has been closed or destroyed.
  std::unique_ptr<Link> Open(const LineChoice& choice, Clock&, std::string& error) override {
    chosen.push_back(choice);
    if (refuse) {
      error = "no such device";
      return nullptr;
    }
    return std::make_unique<MemoryLink>(line, true);
  }
  std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
  std::vector<LineChoice> chosen;
  bool refuse = false;
};

struct StartupFixture {
  // Members are built in the order they are declared, not in the order written here: tmp has to
  // come before dir, and opener before chosen, which keeps a reference to it. Destruction runs the
  // other way, so the opener and its MemoryLine outlive the chosen link.
  explicit StartupFixture(LocalTime now = LocalTime{2024, 3, 5, 14, 0, 0, 2})
      : clock(now), rng(3), dir(tmp.path()), chosen(opener), s(clock, rng, dir, console, chosen) {
    const auto setup = SetupRecord::Defaults().Encode();
    tmp.Write("setup.dat", std::string(setup.begin(), setup.end()));
  }
  // Passes an empty EnvLookup, so VA_COMn variables of the machine running the tests cannot change
  // the chosen line. No command line is parsed here; args.ok keeps its default.
  bool Start(const std::string& target, bool stdio = false) {
    DoorArgs args;
    args.target = target;
    args.stdio = stdio;
    return StartUp(s, args, chosen, nullptr, result);
  }
  std::string CallerSaw() const { return std::string(opener.line->to_caller.begin(), opener.line->to_caller.end()); }
  std::string LocalText() const {
    std::string all;
    for (int row = 1; row <= Screen::kHeight; ++row) {
      const auto text = console.screen().RowText(row);
      all += std::string(text.begin(), text.end()) + "\n";
    }
    return all;
  }
  std::string Log() const { return tmp.Read("errors.txt"); }
  // What stays on the sysop's terminal after the door exits.
  std::string ExitNotes() const {
    std::string all;
    for (const std::string& line : console.exit_notes()) all += line + "\n";
    return all;
  }
  std::string Row(int row) const {
    const auto text = console.screen().RowText(row);
    std::string r(text.begin(), text.end());
    const size_t end = r.find_last_not_of(' ');
    return end == std::string::npos ? "" : r.substr(0, end + 1);
  }

  ScratchDir tmp;
  FakeClock clock;
  Rng rng;
  GameDir dir;
  HeadlessConsole console;
  MemoryLineOpener opener;
  ChosenLink chosen;
  DoorSession s;
  StartupResult result;
};

// Text lines 1..n, each "-" unless given.
std::string TextFile(int count, std::map<int, std::string> lines) {
  std::string out;
  // count alone sets the length: a key above count is ignored, and a low count cuts a file short
  // on purpose. A line given as "" is written empty, not as "-". The map is taken by value because
  // operator[] is not const.
  for (int i = 1; i <= count; ++i) out += (lines.count(i) ? lines[i] : std::string("-")) + "\r\n";
  return out;
}

std::string LfOnly(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

std::string Pcboard(const std::string& speed, char port, int16_t minutes, const std::string& event = "00:00",
                    char active = '0', char sliding = '0') {
  // Each write keeps the record at 128 bytes: the names are exactly 9 and 15 characters long, and
  // event must have 5, or the fields after it would shift. Offsets count from 0.
  std::string r(128, ' ');
  r.replace(18, speed.size(), speed);
  r.replace(25, 9, "John Paul");
  r.replace(84, 15, "John Paul Jones");
  r[109] = static_cast<char>(minutes & 0xFF);
  r[110] = static_cast<char>((minutes >> 8) & 0xFF);
  r.replace(112, 5, event);
  r[117] = '-';
  r[118] = active;
  r[119] = '-';
  r[120] = sliding;
  r[125] = port;
  return r;
}

TEST(StartUp, ReadsEveryDoorFileKindIntoTheCall) {
  struct Case {
    const char* file;
    std::string content;
    int port;
    int32_t speed;
    const char* speedText;
    const char* first;
    const char* full;
    int minutes;
  };
  // The rows show the conversions. The speed text has five characters: 2400 becomes "2400 " and
  // 115200 is cut to "11520". CHAIN.TXT gives seconds, so 1800 is 30 minutes and 119 is 1. The
  // "25.5" minutes in INFO.BBS drop to 25. A local call reads "Local" whatever speed the file
  // names.
  const Case cases[] = {
      {"PCBOARD.SYS", Pcboard("14400", '2', 45), 2, 14400, "14400", "JohnPaul", "JOHN PAUL JONES", 45},
      {"PCBOARD.SYS", Pcboard("LOCAL", '2', 45), 0, 19200, "Local", "JohnPaul", "JOHN PAUL JONES", 45},
      {"CALLINFO.BBS", TextFile(29, {{1, "Ann Lee"}, {2, "2400"}, {5, "30"}, {28, "REMOTE"}, {29, "COM2"}}), 2,
       2400, "2400 ", "Ann", "ANN LEE", 30},
      {"CALLINFO.BBS", TextFile(28, {{1, "Ann Lee"}, {2, "2400"}, {5, "30"}, {28, "LOCAL"}}), 0, 9600, "Local",
       "Ann", "ANN LEE", 30},
      {"INFO.BBS", TextFile(7, {{1, "Bo Diddley"}, {2, "19200"}, {3, "3"}, {7, "25.5"}}), 3, 19200, "19200", "Bo",
       "BO DIDDLEY", 25},
      {"INFO.BBS", TextFile(7, {{1, "Bo Diddley"}, {2, " local "}, {3, "3"}, {7, "25"}}), 0, 9600, "Local", "Bo",
       "BO DIDDLEY", 25},
      {"CHAIN.TXT", TextFile(21, {{2, "Cy Young"}, {16, "1800"}, {20, "38400"}, {21, "1"}}), 1, 38400, "38400",
       "Cy", "CY YOUNG", 30},
      {"CHAIN.TXT", TextFile(20, {{2, "Cy Young"}, {16, "119"}, {20, "KB"}}), 0, 9600, "Local", "Cy", "CY YOUNG",
       1},
      {"SFDOORS.DAT", TextFile(7, {{2, "Di Ross"}, {5, "9600"}, {6, "4"}, {7, "99"}}), 4, 9600, "9600 ", "Di",
       "DI ROSS", 99},
      {"DORINFO1.DEF",
       TextFile(12, {{4, "COM1"}, {5, "2400 BAUD,N,8,1"}, {7, "ED"}, {8, "NORTON"}, {12, "15"}}), 1, 2400,
       "2400 ", "ED", "ED NORTON", 15},
      {"DOOR.SYS", TextFile(37, {{1, "COM0:"}, {5, "57600"}, {10, "Fay Wray"}, {19, "60"}}), 0, 9600, "Local",
       "Fay", "FAY WRAY", 60},
      {"door.sys", TextFile(52, {{1, "COM2:"}, {5, "57600"}, {10, "Fay Wray"}, {19, "60"}}), 2, 57600, "57600",
       "Fay", "FAY WRAY", 60},
      // LF line ends work as well as CRLF.
      {"DOOR.SYS", LfOnly(TextFile(37, {{1, "COM1:"}, {5, "115200"}, {10, "Gus Grissom"}, {19, "75"}})), 1, 115200,
       "11520", "Gus", "GUS GRISSOM", 75},
      {"DOOR32.SYS", TextFile(11, {{1, "2"}, {2, "5"}, {3, "115200"}, {6, ""}, {7, "Handle"}, {9, "45"}}), 1, 115200,
       "11520", "Handle", "HANDLE", 45},
      {"DOOR32.SYS", TextFile(9, {{1, "0"}, {2, "0"}, {3, "0"}, {6, "Ida Lupino"}, {9, "20"}}), 0, 9600, "Local",
       "Ida", "IDA LUPINO", 20},
  };
  for (const Case& c : cases) {
    StartupFixture f;
    f.tmp.Write(c.file, c.content);
    ASSERT_TRUE(f.Start(f.tmp.File(c.file))) << c.file;
    const DoorCall& call = f.s.call;
    EXPECT_FALSE(call.doorClosing) << c.file << "\n" << f.LocalText();
    EXPECT_EQ(call.comPort, c.port) << c.file;
    EXPECT_EQ(call.lineSpeed, c.speed) << c.file;
    EXPECT_EQ(call.speedText, c.speedText) << c.file;
    EXPECT_EQ(call.callerFirstName, c.first) << c.file;
    EXPECT_EQ(call.callerFullName, PadRight(c.full, 25)) << c.file;
    EXPECT_EQ(call.minutesLeft, c.minutes) << c.file;
    EXPECT_EQ(call.startMinute, 14 * 60) << c.file;
    // The start is minute 840 and the longest row has 99 minutes, so no end passes 1439 and plain
    // addition is enough; the midnight case has its own test.
    EXPECT_EQ(call.callEndMinute, 14 * 60 + c.minutes) << c.file;
    EXPECT_TRUE(call.localDisplay) << c.file;
    EXPECT_EQ(f.result.doorFile.name, c.file);
  }
}

TEST(StartUp, DoorFileErrorsShowTheirScreenLogAndCloseLocally) {
  struct Case {
    const char* file;  // "" = search the directory
    std::string content;
    std::string argument;  // file name given on the command line
    std::string screen;
    std::string log;
  };
  // The door.sys with 36 lines is one short of the 37 that its other rows use, which gives the
  // end-of-file error instead of the invalid-data one. A name of three blanks counts as no name,
  // and comm type 7 in door32.sys is refused.
  const Case cases[] = {
      {"", "", "gone.sys", "was not found in the directory", "VAGAME: Could not find File: "},
      {"lastuser.bbs", "x\r\n", "lastuser.bbs", "is not supported by this version", " is not supported by this game."},
      {"", "", "", "PROBLEM: Cannot Find a Door File in path: ", "VAGAME: could not find a Door File in path: "},
      {"door.sys", TextFile(37, {{1, "TCP"}, {10, "Al"}}), "door.sys", "is invalid (does not contain",
       "VAGAME: found invalid data in file: "},
      {"door.sys", TextFile(37, {{1, " "}, {10, "Al"}}), "door.sys", "is invalid", "found invalid data"},
      {"sfdoors.dat", TextFile(7, {{2, "Al B"}, {6, ""}}), "sfdoors.dat", "is invalid", "found invalid data"},
      {"door.sys", TextFile(36, {{1, "COM1"}, {10, "Al"}}), "door.sys", "An abnormal End Of File",
       "VAGAME: found an unexpected End Of File in File: "},
      {"dorinfo1.def", "", "dorinfo1.def", "An abnormal End Of File", "unexpected End Of File"},
      {"door.sys", TextFile(37, {{1, "COM1"}, {10, "   "}}), "door.sys", "gives no caller name",
       "VAGAME: no caller name in File: "},
      {"door32.sys", TextFile(9, {{1, "7"}}), "door32.sys", "is invalid", "found invalid data"},
  };
  for (const Case& c : cases) {
    StartupFixture f;
    if (*c.file) f.tmp.Write(c.file, c.content);
    const std::string target = c.argument.empty() ? f.tmp.path() : f.tmp.File(c.argument);
    // StartUp returns true although the call is refused: false is kept for cases where the door
    // must exit at once, while here the port is opened and doorClosing carries the refusal.
    ASSERT_TRUE(f.Start(target)) << c.argument;
    EXPECT_TRUE(f.s.call.doorClosing) << c.argument;
    EXPECT_EQ(f.s.call.comPort, 0) << c.argument;
    EXPECT_TRUE(Has(f.LocalText(), c.screen)) << c.argument << "\n" << f.LocalText();
    EXPECT_TRUE(Has(f.ExitNotes(), c.screen)) << c.argument << "\n" << f.ExitNotes();
    EXPECT_TRUE(Has(f.Log(), " -> VAGAME: ") && Has(f.Log(), c.log)) << c.argument << "\n" << f.Log();
    EXPECT_TRUE(f.opener.chosen.empty()) << c.argument;  // the error screens stay local
    EXPECT_EQ(f.CallerSaw(), "") << c.argument;
  }
}

TEST(StartUp, DirectoryArgumentIsSearchedEvenWithADotInItsName) {
  StartupFixture f;
  std::filesystem::create_directory(f.tmp.File("node.2"));
  // Both files are in the directory; the search has to take Door.Sys and keep its spelling as
  // found on disk, and the 9 minutes prove that its content was the one read.
  f.tmp.Write("node.2/Door.Sys", TextFile(37, {{1, "COM1"}, {10, "Al Bo"}, {19, "9"}}));
  f.tmp.Write("node.2/dorinfo1.def", "only when named\r\n");
  ASSERT_TRUE(f.Start(f.tmp.File("node.2")));
  EXPECT_FALSE(f.s.call.doorClosing) << f.LocalText();
  EXPECT_EQ(f.result.doorFile.directory, f.tmp.File("node.2") + "/");
  EXPECT_EQ(f.result.doorFile.name, "Door.Sys");
  EXPECT_EQ(f.s.call.minutesLeft, 9);
}

TEST(StartUp, LineChoiceAndTheStdioSwitch) {
  StartupFixture f;
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM0:"}, {5, "57600"}, {10, "Al Bo"}, {19, "9"}}));
  // ApplyDoorFile sets the port to 1 for --stdio. The speed is 9600 rather than the file's 57600
  // because COM0 in door.sys gives 9600, as in the table of door files above.
  ASSERT_TRUE(f.Start(f.tmp.File("door.sys"), true));
  EXPECT_EQ(f.s.call.comPort, 1);  // remote whatever the door file says
  EXPECT_EQ(f.s.call.speedText, "9600 ");
  ASSERT_EQ(f.opener.chosen.size(), 1u);
  EXPECT_EQ(f.opener.chosen[0].kind, LineChoice::Kind::kStdio);

  StartupFixture g;
  g.opener.refuse = true;
  g.tmp.Write("door.sys", TextFile(37, {{1, "COM3:"}, {10, "Al Bo"}, {19, "9"}}));
  ASSERT_TRUE(g.Start(g.tmp.File("door.sys")));
  EXPECT_TRUE(g.s.call.doorClosing);
  EXPECT_EQ(g.s.call.comPort, 0);
  EXPECT_TRUE(Has(g.Log(), "VAGAME: Could not open the caller's line /dev/ttyS2: no such device"));
}

TEST(ChooseLine, ByPortEnvironmentAndDoor32) {
  const SetupRecord setup = SetupRecord::Defaults();
  const EnvLookup env = [](const char* name) -> const char* {
    const std::string n = name;
    if (n == "VA_COM2") return "stdio";
    if (n == "VA_COM3") return "tcp:127.0.0.1:2323";
    if (n == "VA_COM4") return "";
    return nullptr;
  };
  DoorFileData file;
  struct Case {
    int port;
    bool stdio;
    int door32;
    LineChoice::Kind kind;
    std::string name;
  };
  // Port 3 appears twice: VA_COM3 names a TCP line, yet the stdio switch wins over it. Port 4 has
  // an empty variable and so falls back to /dev/ttyS3. A door32 value of -1 stands for no
  // inherited line, so handle 7 shows up just in the last two rows.
  const Case cases[] = {
      {0, false, -1, LineChoice::Kind::kLocal, ""},
      {1, false, -1, LineChoice::Kind::kNamed, "/dev/ttyS0"},
      {2, false, -1, LineChoice::Kind::kStdio, ""},
      {3, false, -1, LineChoice::Kind::kNamed, "tcp:127.0.0.1:2323"},
      {4, false, -1, LineChoice::Kind::kNamed, "/dev/ttyS3"},
      {3, true, -1, LineChoice::Kind::kStdio, ""},
      {1, false, 2, LineChoice::Kind::kInheritedSocket, "/dev/fd/7"},
      {1, false, 1, LineChoice::Kind::kInheritedSerial, "/dev/fd/7"},
  };
  for (const Case& c : cases) {
    file.door32CommType = c.door32;
    file.door32Handle = 7;
    const LineChoice choice = ChooseLine(file, static_cast<uint8_t>(c.port), c.stdio, setup, env);
    EXPECT_EQ(choice.kind, c.kind) << c.port;
    if (!c.name.empty()) {
      EXPECT_EQ(choice.name, c.name) << c.port;
    }
  }
}

TEST(StartUp, PcboardEventRefusesTheCallShortlyBeforeMaintenance) {
  StartupFixture f(LocalTime{2024, 3, 5, 1, 57, 0, 2});
  // Starts at 01:57 with an active, non-sliding event at 02:00. The 3 minutes left are too few, so
  // ApplyEventClamp refuses, and the port is still opened to tell the caller.
  f.tmp.Write("pcboard.sys", Pcboard("2400", '1', 60, "02:00", '1', '0'));
  ASSERT_TRUE(f.Start(f.tmp.path()));
  EXPECT_TRUE(f.s.call.doorClosing);
  EXPECT_EQ(f.CallerSaw(),
            "Sorry but you do not have time to play.\r\n"
            "Maintenance is scheduled to run in 3 minute(s).\r\n"
            "Please try again later.\r\n");
  EXPECT_EQ(f.ExitNotes(),
            "Sorry but you do not have time to play.\n"
            "Maintenance is scheduled to run in 3 minute(s).\n"
            "Please try again later.\n");

  StartupFixture h(LocalTime{2024, 3, 5, 23, 30, 0, 2});
  // The event is past midnight: 30 minutes to 24:00 plus 120 to 02:00 make 150, which cuts the 200
  // the file grants.
  h.tmp.Write("pcboard.sys", Pcboard("2400", '1', 200, "02:00", '1', '0'));
  ASSERT_TRUE(h.Start(h.tmp.path()));
  EXPECT_EQ(h.s.call.minutesLeft, 150);
  // A sliding event does not clamp.
  StartupFixture k(LocalTime{2024, 3, 5, 23, 30, 0, 2});
  k.tmp.Write("pcboard.sys", Pcboard("2400", '1', 200, "02:00", '1', '1'));
  ASSERT_TRUE(k.Start(k.tmp.path()));
  EXPECT_EQ(k.s.call.minutesLeft, 200);
}

TEST(StartUp, CallEndingAfterMidnightEndsTomorrow) {
  StartupFixture f(LocalTime{2024, 3, 9, 23, 50, 0, 6});
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM1"}, {10, "Al Bo"}, {19, "30"}}));
  ASSERT_TRUE(f.Start(f.tmp.File("door.sys")));
  // 23:50 is minute 1430; 30 more make 1460, and taking off 1440 leaves 20. Weekday 6 is the last
  // of the week, so the next day is 0.
  EXPECT_EQ(f.s.call.callEndMinute, 20);
  EXPECT_EQ(f.s.call.callEndWeekday, 0);
}

TEST(StartUp, RefusedWhileMaintenanceRunsOrARepairIsUnfinished) {
  struct Case {
    const char* marker;
    const char* line;
  };
  // The markers are written as empty files, since their presence alone counts. MAIN.TOK here and
  // main.tok in the last test are both found, so that lookup does not depend on case.
  const Case cases[] = {
      {"MAIN.TOK", "Maintenance is still running or was halted prematurely - closing door..."},
      {"repair.tok", "The game files are being repaired - closing door..."},
  };
  for (const Case& c : cases) {
    StartupFixture f;
    f.tmp.Write("door.sys", TextFile(37, {{1, "COM1"}, {10, "Al Bo"}, {19, "30"}}));
    f.tmp.Write(c.marker, "");
    ASSERT_TRUE(f.Start(f.tmp.File("door.sys")));
    EXPECT_TRUE(f.s.call.doorClosing) << c.marker;
    EXPECT_TRUE(f.s.call.tokensBlocked) << c.marker;
    EXPECT_EQ(f.CallerSaw(), std::string(c.line) + "\r\n");
    EXPECT_EQ(f.ExitNotes(), std::string(c.line) + "\n");
  }
}

TEST(StartUp, TwoSpellingsOfAGameFileRefuseTheCall) {
  StartupFixture f;
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM0"}, {10, "Al Bo"}, {19, "30"}}));
  f.tmp.Write("player.dat", "");
  f.tmp.Write("PLAYER.DAT", "");
  EXPECT_FALSE(f.Start(f.tmp.File("door.sys")));
  EXPECT_TRUE(f.s.call.doorClosing);
  EXPECT_TRUE(Has(f.ExitNotes(), "PROBLEM: Two files named \"player.dat\" differ only in case; remove one."))
      << f.ExitNotes();
  EXPECT_TRUE(Has(f.Log(), " -> VAGAME: two files named \"player.dat\" differ only in case - call refused."))
      << f.Log();
  EXPECT_FALSE(std::filesystem::exists(f.tmp.File("setup.tok")));
}

TEST(StartUp, SetupFileProblemsEndTheDoorAtOnce) {
  StartupFixture f;
  // The fixture has already written setup.dat, so it has to be removed. Start can be given an
  // empty target because StartUp returns before it looks for a door file.
  std::filesystem::remove(f.tmp.File("setup.dat"));
  EXPECT_FALSE(f.Start(""));
  EXPECT_TRUE(f.s.call.doorClosing);
  EXPECT_EQ(f.ExitNotes(), "Unable to open the setup file \"setup.dat\".\n");
  EXPECT_TRUE(Has(f.Log(), " -> Unable to open the setup file \"setup.dat\".\n")) << f.Log();
  EXPECT_FALSE(std::filesystem::exists(f.tmp.File("setup.tok")));

  StartupFixture g;
  // Five bytes are fewer than a setup record needs, so the file is found but the read fails, which
  // gives the second message.
  g.tmp.Write("setup.dat", "short");
  EXPECT_FALSE(g.Start(""));
  EXPECT_TRUE(Has(g.Log(), " -> Error reading setup data file.")) << g.Log();

  StartupFixture h;
  // A token file that is already there keeps ReadSetup from taking its own; no tokenError results,
  // so StartUp returns false instead of opening the line to explain.
  h.tmp.Write("Setup.Tok", "");
  EXPECT_FALSE(h.Start(""));
  EXPECT_TRUE(Has(h.Log(), "Timeout error for deletion of token file \"Setup.Tok\".")) << h.Log();
}

TEST(StartUp, SetupValuesReachTheCall) {
  StartupFixture f;
  SetupRecord setup = SetupRecord::Defaults();
  setup.snoop_enabled = false;
  setup.keystroke_timeout = 7;
  const auto bytes = setup.Encode();
  f.tmp.Write("setup.dat", std::string(bytes.begin(), bytes.end()));
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM1"}, {10, "Al Bo"}, {19, "30"}}));
  // With snoop off, a remote call has no local display; COM1 matters here, since port 0 would turn
  // it on regardless.
  ASSERT_TRUE(f.Start(f.tmp.File("door.sys")));
  EXPECT_FALSE(f.s.call.localDisplay);
  EXPECT_EQ(f.s.setup.keystroke_timeout, 7);
}

TEST(StartupPanel, ShowsTheCallOnTheLocalScreen) {
  StartupFixture f;
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM2"}, {5, "14400"}, {10, "Al Bo"}, {19, "30"}}));
  ASSERT_TRUE(f.Start(f.tmp.File("door.sys")));
  // Five minutes, given in milliseconds, pass between start-up and panel. The panel works out the
  // time left from the clock, so it has to show 25 and not the 30 of the door file.
  f.clock.Advance(5 * 60000);
  ShowStartupPanel(f.s, f.result);
  const std::string text = f.LocalText();
  for (const std::string& line :
       {std::string("VORATHI ASCENDRA "), std::string("INITIAL DOORGAME INFORMATION:"),
        "   Door File.....: " + f.tmp.File("door.sys"), std::string("   User Name.....: AL BO"),
        std::string("   Com Port......: COM2:"), std::string("   Baud Rate.....: 14400"),
        std::string("   Minutes Left..: 25"), std::string("   DESQview......: NOT PRESENT ON YOUR SYSTEM."),
        std::string(79, static_cast<char>(196))})
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  EXPECT_EQ(f.CallerSaw(), "");
}

TEST(ParseDoorArgs, StdioDoorFileAndRefusals) {
  const char* a1[] = {"vagame", "--stdio", "/bbs/node1"};
  DoorArgs args = ParseDoorArgs(3, a1);
  EXPECT_TRUE(args.ok);
  EXPECT_TRUE(args.stdio);
  EXPECT_EQ(args.target, "/bbs/node1");
  const char* a2[] = {"vagame", "a", "b"};
  EXPECT_FALSE(ParseDoorArgs(3, a2).ok);
  const char* a3[] = {"vagame", "--fast"};
  EXPECT_FALSE(ParseDoorArgs(2, a3).ok);
  const char* a4[] = {"vagame"};
  EXPECT_TRUE(ParseDoorArgs(1, a4).target.empty());
}

TEST(RunDoor, CallThatNeverGetsPastLoadingEndsCleanly) {
  // No game in the directory: the title is shown, loading fails, and the
  // door goes to its exit steps without the main menu.
  StartupFixture f;
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM1"}, {5, "2400"}, {10, "Al Bo"}, {19, "30"}}));
  // The keys are queued before the door runs, because RunDoor does not return until the call is
  // over. The n answers the ANSI question.
  const std::string typed = "n\r\r";
  f.opener.line->to_door.insert(f.opener.line->to_door.end(), typed.begin(), typed.end());
  DoorArgs args;
  args.target = f.tmp.File("door.sys");
  EXPECT_EQ(RunDoor(f.s, args, f.chosen, nullptr), 0);
  const std::string saw = f.CallerSaw();
  EXPECT_TRUE(Has(saw, "Display ANSI Colors Y/[N] -> n\r\n"));
  EXPECT_TRUE(Has(saw, ". Ver 1.11 "));
  EXPECT_FALSE(Has(saw, "MAIN COMMAND"));
  EXPECT_TRUE(f.opener.line->closed);
  EXPECT_TRUE(f.console.screen().CursorVisible());
  EXPECT_EQ(f.Row(1), "");
}

TEST(RunDoor, RefusedCallNeverAsksAnything) {
  StartupFixture f;
  f.tmp.Write("door.sys", TextFile(37, {{1, "COM1"}, {10, "Al Bo"}, {19, "30"}}));
  f.tmp.Write("main.tok", "");
  DoorArgs args;
  args.target = f.tmp.File("door.sys");
  EXPECT_EQ(RunDoor(f.s, args, f.chosen, nullptr), 0);
  // Compared as a whole rather than searched: a prompt, even the ANSI question, would add text and
  // fail the test. No keys are queued either, so RunDoor has to finish without input.
  EXPECT_EQ(f.CallerSaw(), "Maintenance is still running or was halted prematurely - closing door...\r\n");
}

}  // namespace
}  // namespace va
