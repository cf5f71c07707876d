// The BBS door files (drop files) the door reads: their kinds in search
// order, where each keeps the caller's name, line, speed and minutes, the
// field rules they share, and the error screens of a bad door file.
//
// A door file is outside input: every field is capped to its capacity, CRLF,
// LF and CR line ends and a closing Ctrl-Z are accepted, and a file that
// stops early gives an error screen, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace va {

enum class DoorFileKind {
  kPcboard,
  kCallinfo,
  kInfo,
  kChain,
  kSfdoors,
  kDorinfo,
  kDoorSys,
  kDoor32,
  kLastuser,
  kUnknown,
};

// Where a text kind keeps its fields (line numbers from 1; 0 = not used).
struct TextLayout {
  int name_line;
  int last_name_line;       // DORINFO: the name is first name, blank, last name
  int port_line;
  int word_line;            // a line whose word decides local or remote
  const char* word;         // "REMOTE", "LOCAL" or "KB"
  bool word_means_remote;   // true: the word makes the call remote; false: local
  int speed_line;
  int minutes_line;
  bool minutes_in_seconds;
  bool port_begins_com;     // DOOR.SYS: line 1 must begin with "COM"
  int last_required_line;   // read and ignored, yet it must be there
};

struct DoorFileKindEntry {
  DoorFileKind kind;
  const char* name;            // as the kind is spelled and shown
  const char* search_pattern;  // '?' matches one character; "" = never searched
  TextLayout layout;           // text kinds only
};

// Every kind in the order in which a directory is searched.
extern const DoorFileKindEntry kDoorFileKinds[];
extern const int kDoorFileKindCount;
const DoorFileKindEntry& DoorFileKindInfo(DoorFileKind kind);

// The kind of a door file by its name: the kind names compared in upper
// case, any name containing "DORINFO" a DORINFO file.
DoorFileKind DoorFileKindFromName(std::string_view name);

// What a door file says about the call.
struct DoorFileData {
  uint8_t comPort = 0;
  int32_t lineSpeed = 9600;
  std::string callerFirstName;                        // up to 255 characters
  std::string callerFullName = std::string(25, ' ');  // upper case, 25 characters
  int16_t minutesLeft = 0;
  // PCBOARD.SYS: an event that is active and does not slide.
  bool eventFixed = false;
  int eventMinute = 0;  // hour * 60 + minute
  // DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet) and the inherited
  // descriptor; -1 when the file is of another kind.
  int door32CommType = -1;
  int door32Handle = -1;
};

enum class DoorFileStatus {
  kOk,
  kNotFound,            // the named file is not in the directory
  kCannotOpen,
  kNotSupported,        // LASTUSER.BBS or a name of no kind
  kNoDoorFile,          // the search found none
  kInvalid,
  kEndOfFile,           // a required line is missing
  kPcboardCannotOpen,
  kPcboardUnreadable,
  kNoCallerName,        // the name is empty: it would match unowned empires
};

// Directory (ending in "/", "./" for the current one) and file name; an
// empty name means the directory is searched.
struct DoorFileLocation {
  std::string directory = "./";
  std::string name;
};

// The command-line argument: a directory (decided by stat) is searched,
// anything else names the file (directory part and name).
DoorFileLocation LocateDoorFile(std::string_view argument);

struct DoorFileResult {
  DoorFileStatus status = DoorFileStatus::kOk;
  DoorFileKind kind = DoorFileKind::kUnknown;
  DoorFileLocation where;  // name filled in by the search, as spelled on disk
  DoorFileData data;
};

// Finds (case-insensitively) and reads the door file.
DoorFileResult ReadDoorFile(const DoorFileLocation& where);

// The pieces, for tests and for the line choice made before start-up.
std::vector<std::string> SplitDoorFileLines(std::span<const uint8_t> bytes);
DoorFileStatus ParseTextDoorFile(DoorFileKind kind, const std::vector<std::string>& lines,
                                 DoorFileData& data);
// The first 128-byte record of a PCBOARD.SYS.
DoorFileStatus ParsePcboardRecord(std::span<const uint8_t> record, DoorFileData& data);
// True when `name` matches `pattern` without regard to case ('?' = one character).
bool MatchesDoorFilePattern(std::string_view name, std::string_view pattern);

// Field rules shared by the text kinds.
// False when the line gives no port at all (the "is invalid" screen).
bool ParsePortField(std::string_view line, uint8_t& port);
int32_t ParseSpeedField(std::string_view line);
void ParseNameField(std::string_view line, std::string& firstName, std::string& fullName);
int16_t ParseMinutesField(std::string_view line, bool seconds = false);
std::string TrimBlanks(std::string_view text);

// The PCBOARD.SYS event clamp at start minute `startMinute`. Returns false
// when the event is less than 5 minutes away (the call is refused);
// minutesToEvent gets the distance.
bool ApplyEventClamp(const DoorFileData& data, int startMinute, int minimumTime,
                     int16_t& minutesLeft, int& minutesToEvent);

// The local screen lines of a door-file error and the line it logs.
struct DoorFileErrorScreen {
  std::vector<std::string> lines;
  std::string log;  // "" when nothing is logged
};
DoorFileErrorScreen DoorFileError(DoorFileStatus status, const DoorFileLocation& where);

}  // namespace va
