/*
 * Checks the door-file code from the bottom up: single field parsers, line splitting, kind names
 * and argument splitting, then whole files written to a scratch directory and read back. The event
 * clamp and the error screens follow, on values built in memory. Where a rule has many cases they
 * stand in a table that one loop runs, so a new case is a new row.
 */
#include "door/door_files.h"

#include <gtest/gtest.h>

#include "door/session_test_fixture.h"

namespace va {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(DoorFileFields, PortRule) {
  struct Case {
    const char* line;
    bool valid;
    int port;
  };
  // Only a line with nothing but blanks or a colon is refused. A number above 4 or mixed with
  // other characters is accepted as port 0, so COM5 and 1X2 name no line, while the zeros before
  // the 4 in the last row do no harm.
  const Case cases[] = {
      {"COM1:", true, 1}, {"  COM2  ", true, 2}, {"COM0:", true, 0}, {"3", true, 3},
      {"COM5", true, 0},  {"COM10:", true, 0},   {"COMX", true, 0},  {"1X2", true, 0},
      {"", false, 0},     {"   ", false, 0},     {":", false, 0},    {"COM000000000000004", true, 4},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a parser that accepts a line without setting the port fails; after a
    // refusal the port is not checked.
    uint8_t port = 99;
    EXPECT_EQ(ParsePortField(c.line, port), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(port, c.port) << c.line;
    }
  }
}

TEST(DoorFileFields, SpeedRule) {
  struct Case {
    const char* line;
    int32_t speed;
  };
  // Text after a blank is ignored, but a letter joined to the digits spoils the number: 14400N
  // gives 2400, as do zero, a negative speed and 99999999999, which does not fit 32 bits. This
  // fallback differs from the 9600 that DoorFileData starts with.
  const Case cases[] = {
      {"9600", 9600},  {" 2400 BAUD,N,8,1", 2400}, {"9600 BAUD", 9600}, {"fast", 2400},
      {"0", 2400},     {"-300", 2400},             {"", 2400},          {"99999999999", 2400},
      {"38400", 38400}, {"14400N", 2400},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSpeedField(c.line), c.speed) << c.line;
}

TEST(DoorFileFields, MinutesRule) {
  struct Case {
    const char* line;
    bool seconds;
    int16_t minutes;
  };
  // Fractions are cut, not rounded: 45.9 gives 45, and 119 seconds give 1 minute. A finite number
  // too big for int16_t stops at 32767, while infinity, negatives and text give 0.
  const Case cases[] = {
      {"45", false, 45},   {" 45.9 ", false, 45}, {"4.5E1", false, 45}, {"x", false, 0},
      {"", false, 0},      {"-5", false, 0},      {"119", true, 1},     {"7200", true, 120},
      {"1e30", false, 32767}, {"inf", false, 0},  {"nan", false, 0},    {"12abc", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMinutesField(c.line, c.seconds), c.minutes) << c.line;
}

TEST(DoorFileFields, NameRule) {
  struct Case {
    std::string line;
    const char* first;
    const char* full;
  };
  // The full name is padded with blanks or cut to 25 characters, so the 26-letter first name loses
  // its last letter there but stays whole in first. An escape byte becomes a blank and therefore
  // also ends the first name, as in Bad.
  const Case cases[] = {
      {"  Jane Q Roe ", "Jane", "JANE Q ROE               "},
      {"Sysop", "Sysop", "SYSOP                    "},  // a handle is the first name too
      {"Averyveryverylongfirstname Smith-Jones", "Averyveryverylongfirstname", "AVERYVERYVERYLONGFIRSTNAM"},
      {"Bad\x1b[2JName", "Bad", "BAD [2JNAME              "},
      {"   ", "", "                         "},
  };
  for (const Case& c : cases) {
    std::string first, full;
    ParseNameField(c.line, first, full);
    EXPECT_EQ(first, c.first) << c.line;
    EXPECT_EQ(full, c.full) << c.line;
  }
}

TEST(SplitDoorFileLines, LineEndsCtrlZAndCapacity) {
  EXPECT_EQ(SplitDoorFileLines(Bytes("a\r\nb\nc\rd")), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Blank lines are kept because fields are found by line number, but the final line end adds no
  // empty line.
  EXPECT_EQ(SplitDoorFileLines(Bytes("a\r\n\r\nb\r\n")), (std::vector<std::string>{"a", "", "b"}));
  // Ctrl-Z ends the file even in mid-line: b before it is kept and c is dropped.
  EXPECT_EQ(SplitDoorFileLines(Bytes("a\r\nb\x1a\r\nc\r\n")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitDoorFileLines(Bytes(std::string(400, 'x') + "\nb"))[0].size(), 255u);
  EXPECT_TRUE(SplitDoorFileLines({}).empty());
}

TEST(DoorFileKinds, NamesAndSearchPatterns) {
  EXPECT_EQ(DoorFileKindFromName("door.sys"), DoorFileKind::kDoorSys);
  EXPECT_EQ(DoorFileKindFromName("DORINFO1.DEF"), DoorFileKind::kDorinfo);
  EXPECT_EQ(DoorFileKindFromName("mydorinfo.txt"), DoorFileKind::kDorinfo);
  EXPECT_EQ(DoorFileKindFromName("Door32.Sys"), DoorFileKind::kDoor32);
  EXPECT_EQ(DoorFileKindFromName("LASTUSER.BBS"), DoorFileKind::kLastuser);
  EXPECT_EQ(DoorFileKindFromName("user.dat"), DoorFileKind::kUnknown);
  EXPECT_TRUE(MatchesDoorFilePattern("dorinfo3.sys", "DORINFO?.SYS"));
  EXPECT_FALSE(MatchesDoorFilePattern("dorinfo1.def", "DORINFO?.SYS"));
  EXPECT_FALSE(MatchesDoorFilePattern("dorinfo12.sys", "DORINFO?.SYS"));
}

TEST(LocateDoorFile, DirectoryByStatNotByDot) {
  ScratchDir tmp;
  std::filesystem::create_directory(tmp.File("node.2"));
  std::filesystem::create_directory(tmp.File("node3"));
  struct Case {
    std::string arg;
    std::string directory;
    std::string name;
  };
  // node.2 has a dot yet is searched as a directory; nodoor does not exist, so it is split into
  // directory and file name. The last row needs a working directory that holds no directory called
  // DOOR.SYS.
  const Case cases[] = {
      {"", "./", ""},
      {tmp.File("node.2"), tmp.File("node.2") + "/", ""},
      {tmp.File("node3") + "/", tmp.File("node3") + "/", ""},
      {tmp.File("node3/door.sys"), tmp.File("node3") + "/", "door.sys"},
      {tmp.File("nodoor"), tmp.path() + "/", "nodoor"},
      {"DOOR.SYS", "./", "DOOR.SYS"},
  };
  for (const Case& c : cases) {
    const DoorFileLocation where = LocateDoorFile(c.arg);
    EXPECT_EQ(where.directory, c.directory) << c.arg;
    EXPECT_EQ(where.name, c.name) << c.arg;
  }
}

TEST(ReadDoorFile, SearchOrderAndCaseInsensitiveNames) {
  ScratchDir tmp;
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += (i == 1 ? "COM2:" : i == 10 ? "Ann Lee" : "5") + std::string("\r\n");
  tmp.Write("door.sys", lines);
  tmp.Write("DORINFO1.DEF", "x\r\n");
  DoorFileResult r = ReadDoorFile({tmp.path() + "/", ""});
  EXPECT_EQ(r.status, DoorFileStatus::kOk);
  EXPECT_EQ(r.kind, DoorFileKind::kDoorSys);
  EXPECT_EQ(r.where.name, "door.sys");

  std::string pcboard(128, ' ');
  pcboard.replace(18, 5, "LOCAL");
  pcboard.replace(84, 3, "BOB");
  tmp.Write("PCBoard.Sys", pcboard);
  // door.sys is still there, so picking the new file shows that PCBOARD.SYS comes earlier in the
  // search.
  r = ReadDoorFile({tmp.path() + "/", ""});
  EXPECT_EQ(r.kind, DoorFileKind::kPcboard);
  EXPECT_EQ(r.where.name, "PCBoard.Sys");

  r = ReadDoorFile({tmp.path() + "/", "Door.SYS"});  // named in another case
  EXPECT_EQ(r.status, DoorFileStatus::kOk);
  EXPECT_EQ(r.where.name, "door.sys");
}

TEST(ReadDoorFile, FailuresByStatus) {
  ScratchDir tmp;
  tmp.Write("lastuser.bbs", "x\r\n");
  tmp.Write("users.lst", "x\r\n");
  tmp.Write("door.sys", "COM1:\r\n2\r\n");
  tmp.Write("chain.txt", "1\r\nAnn Lee\r\n");
  // At 100 bytes this is shorter than one 128-byte record, which has its own status instead of the
  // kEndOfFile of the text kinds.
  std::string pcboard(100, ' ');
  tmp.Write("pcboard.sys", pcboard);
  std::filesystem::create_directory(tmp.File("empty.dir"));
  struct Case {
    std::string directory;
    std::string name;
    DoorFileStatus status;
  };
  const Case cases[] = {
      {tmp.path() + "/", "lastuser.bbs", DoorFileStatus::kNotSupported},
      {tmp.path() + "/", "users.lst", DoorFileStatus::kNotSupported},
      {tmp.path() + "/", "missing.sys", DoorFileStatus::kNotFound},
      {tmp.path() + "/", "door.sys", DoorFileStatus::kEndOfFile},
      {tmp.path() + "/", "chain.txt", DoorFileStatus::kEndOfFile},
      {tmp.path() + "/", "pcboard.sys", DoorFileStatus::kPcboardUnreadable},
      {tmp.File("empty.dir") + "/", "", DoorFileStatus::kNoDoorFile},
      {tmp.File("no such dir") + "/", "", DoorFileStatus::kNoDoorFile},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDoorFile({c.directory, c.name}).status, c.status) << c.name;
}

TEST(EventClamp, PcboardEventRules) {
  struct Case {
    int start;
    int16_t allowed;
    int minimum;
    bool goes_on;
    int16_t left;
    int to_event;
  };
  // In minutes of the day 23:30 is 1410 and the event at 120 falls after midnight: 120 + 1440 -
  // 1410 = 150, so 200 allowed minutes are cut to 150 and 90 stay. A start at 02:00 itself is 0
  // minutes away, not a day, and a refused call keeps its 60.
  const Case cases[] = {
      {1 * 60 + 57, 60, 0, false, 60, 3},   // 3 minutes to the event at 02:00
      {23 * 60 + 30, 200, 0, true, 150, 150},
      {23 * 60 + 30, 90, 0, true, 90, 150},
      {23 * 60 + 30, 10, 30, true, 30, 150},  // the minimum time is granted first
      {2 * 60, 60, 0, false, 60, 0},
  };
  for (const Case& c : cases) {
    DoorFileData data;
    data.eventFixed = true;
    data.eventMinute = 2 * 60;
    int16_t left = c.allowed;
    int to_event = -1;
    EXPECT_EQ(ApplyEventClamp(data, c.start, c.minimum, left, to_event), c.goes_on) << c.start;
    EXPECT_EQ(left, c.left) << c.start;
    EXPECT_EQ(to_event, c.to_event) << c.start;
  }
}

TEST(DoorFileError, ScreensAndLogLines) {
  const DoorFileLocation where{"/bbs/node1/", "door.sys"};
  struct Case {
    DoorFileStatus status;
    std::string first_problem;
    std::string log;
    std::string last;
  };
  const Case cases[] = {
      {DoorFileStatus::kNotFound, "PROBLEM: Door File: /bbs/node1/door.sys",
       "VAGAME: Could not find File: /bbs/node1/door.sys", ""},
      {DoorFileStatus::kCannotOpen, "PROBLEM: Door File: /bbs/node1/door.sys",
       "VAGAME: Could not open Door File: /bbs/node1/door.sys", ""},
      {DoorFileStatus::kNotSupported, "PROBLEM: Door File: /bbs/node1/door.sys",
       "VAGAME: File: /bbs/node1/door.sys is not supported by this game.", ""},
      {DoorFileStatus::kNoDoorFile, "PROBLEM: Cannot Find a Door File in path: /bbs/node1/",
       "VAGAME: could not find a Door File in path: /bbs/node1/", "          exists."},
      {DoorFileStatus::kInvalid, "PROBLEM: Door File: /bbs/node1/door.sys",
       "VAGAME: found invalid data in file: /bbs/node1/door.sys", ""},
      {DoorFileStatus::kEndOfFile, "PROBLEM: An abnormal End Of File was encountered while reading",
       "VAGAME: found an unexpected End Of File in File: /bbs/node1/door.sys", ""},
      {DoorFileStatus::kNoCallerName, "PROBLEM: Door File: /bbs/node1/door.sys",
       "VAGAME: no caller name in File: /bbs/node1/door.sys - call refused.", ""},
  };
  for (const Case& c : cases) {
    const DoorFileErrorScreen screen = DoorFileError(c.status, where);
    ASSERT_GE(screen.lines.size(), 4u);
    EXPECT_EQ(screen.lines[0], "");
    EXPECT_EQ(screen.lines[1], "");
    EXPECT_EQ(screen.lines[2], c.first_problem);
    EXPECT_EQ(screen.lines.back(), c.last);
    EXPECT_EQ(screen.log, c.log);
  }
  // An unreadable PCBOARD.SYS is only logged; the local screen gets no lines.
  EXPECT_TRUE(DoorFileError(DoorFileStatus::kPcboardUnreadable, where).lines.empty());
  EXPECT_EQ(DoorFileError(DoorFileStatus::kPcboardUnreadable, where).log, "Error reading PCBOARD.SYS file.");
  EXPECT_EQ(DoorFileError(DoorFileStatus::kPcboardCannotOpen, where).log,
            "Unable to open file \"/bbs/node1/door.sys\".");
}

}  // namespace
}  // namespace va
