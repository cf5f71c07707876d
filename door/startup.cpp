/*
 * Takes a call from the parsed command line to an open port. StartUp reads the clock, setup.dat
 * and the door file, has ChooseLine pick a line and ChosenLink open it, then looks for reasons to
 * refuse. Problems that keep the line from being used go through RefuseLocally; reasons told after
 * the port is open go through RefusalLine, which also sends them to the caller. Both kinds share
 * door.call.doorClosing, and once it is set the later checks are skipped, so a caller reads one
 * reason. The port must be final before OpenPort, and minutesLeft before SetCallEnd.
 */
#include "door/startup.h"

#include <cstdio>
#include <vector>

#include "door/door_tokens.h"
#include "door/terminal.h"
#include "gamedb/file_names.h"
#include "gamedb/setup_record.h"
#include "gamedb/tokens.h"
#include "gamedb/vocabulary.h"

namespace va {

// Scans to the end even after an error, so the last problem found is the one reported, and the
// usage line is appended just once, after the loop. Only --help has a short form; another
// single-dash word such as "-x" counts as a target.
DoorArgs ParseDoorArgs(int argc, const char* const* argv) {
  DoorArgs args;
  int targets = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stdio") {
      args.stdio = true;
    } else if (arg == "--help" || arg == "-h") {
      args.help = true;
    } else if (arg == "--version") {
      args.version = true;
    } else if (arg.rfind("--", 0) == 0) {
      args.ok = false;
      args.error = "vagame: unknown option " + arg;
    } else if (++targets > 1) {
      args.ok = false;
      args.error = "vagame: only one door file or directory may be given";
    } else {
      args.target = arg;
    }
  }
  if (!args.ok) args.error += "\nusage: vagame [--stdio] [door file or directory]";
  return args;
}

const char* DoorUsage() {
  return "usage: vagame [--stdio] [door file or directory]\n"
         "\n"
         "The player door. Run it with the game directory as the current directory.\n"
         "The argument is the BBS's door file (DOOR.SYS, DOOR32.SYS, DORINFO1.DEF,\n"
         "CHAIN.TXT, ...) or the node directory that holds one; without it the current\n"
         "directory is searched.\n"
         "  --stdio    the caller is on standard input and output (most Linux BBS\n"
         "             software starts doors so)\n"
         "  --help     this text\n"
         "  --version  the version\n"
         "\n"
         "Environment: VA_COM1..VA_COM4 (the line of a port: a device, stdio or\n"
         "tcp:HOST:PORT), VA_NOW, VA_SEED, VA_TOKEN_WAIT_MS.\n"
         "Problems are written to errors.txt in the game directory and to standard\n"
         "error. The exit code is always 0, as BBS software expects of a door.\n";
}

// Picks the line by precedence: the stdio switch, then an inherited DOOR32.SYS descriptor, then
// port 0 as local, then VA_COMn, and last the serial device. The order matters because --stdio has
// to win over whatever the door file names.
LineChoice ChooseLine(const DoorFileData& file, uint8_t comPort, bool stdio, const SetupRecord& setup,
                      const EnvLookup& env) {
  LineChoice choice;
  const bool configured = setup.signature.rfind("VA", 0) == 0;
  // Keeps the index within 1 to 4 for com_flow_control and the variable name: port 0 or 5 becomes
  // 1. The test for a local call below therefore looks at comPort, not at port.
  const int port = comPort >= 1 && comPort <= 4 ? comPort : 1;
  choice.ctsFlow = configured ? setup.com_flow_control[port] : true;
  if (stdio) {
    choice.kind = LineChoice::Kind::kStdio;
    return choice;
  }
  if (file.door32CommType == 2 || file.door32CommType == 1) {
    choice.kind = file.door32CommType == 2 ? LineChoice::Kind::kInheritedSocket
                                           : LineChoice::Kind::kInheritedSerial;
    choice.fd = file.door32Handle;
    choice.name = "/dev/fd/" + std::to_string(file.door32Handle);
    return choice;
  }
  if (comPort == 0) {
    choice.kind = LineChoice::Kind::kLocal;
    return choice;
  }
  const std::string var = "VA_COM" + std::to_string(port);
  // An empty EnvLookup counts as no variables set. A variable that is set but empty also falls
  // through to the device, so an empty VA_COM4 gives /dev/ttyS3: ports count from 1, devices from
  // 0.
  const char* named = env ? env(var.c_str()) : nullptr;
  if (named && std::string(named) == "stdio") {
    choice.kind = LineChoice::Kind::kStdio;
    return choice;
  }
  choice.kind = LineChoice::Kind::kNamed;
  choice.name = named && *named ? std::string(named) : "/dev/ttyS" + std::to_string(port - 1);
  return choice;
}

bool LineTakesStdio(const LineChoice& choice) {
  return choice.kind == LineChoice::Kind::kStdio || choice.kind == LineChoice::Kind::kInheritedSocket ||
         choice.kind == LineChoice::Kind::kInheritedSerial;
}

std::string DescribeLine(const LineChoice& choice) {
  switch (choice.kind) {
    case LineChoice::Kind::kLocal: return "local";
    case LineChoice::Kind::kStdio: return "stdio";
    case LineChoice::Kind::kInheritedSocket: return "socket " + std::to_string(choice.fd);
    case LineChoice::Kind::kInheritedSerial:
    case LineChoice::Kind::kNamed: return choice.name;
  }
  return "";
}

std::unique_ptr<Link> SystemLineOpener::Open(const LineChoice& choice, Clock& clock, std::string& error) {
  switch (choice.kind) {
    case LineChoice::Kind::kLocal:
      return std::make_unique<NullLink>();
    case LineChoice::Kind::kStdio:
      return OpenLinkByName(clock, "stdio", choice.ctsFlow, error);
    case LineChoice::Kind::kInheritedSocket: {
      auto link = std::make_unique<StreamLink>();
      // The BBS owns the socket; closing it is its business.
      if (!link->Open(choice.fd, choice.fd, false)) {
        error = link->error();
        return nullptr;
      }
      return link;
    }
    case LineChoice::Kind::kInheritedSerial:
    case LineChoice::Kind::kNamed:
      return OpenLinkByName(clock, choice.name, choice.ctsFlow, error);
  }
  error = "no such line";
  return nullptr;
}

// The old line is closed before the new one is opened. If opening fails, inner_ is null and the
// ChosenLink methods fall back to the NullLink, so the object can still be called.
bool ChosenLink::Choose(const LineChoice& choice, Clock& clock, std::string& error) {
  if (inner_) inner_->Close();
  inner_ = opener_.Open(choice, clock, error);
  return inner_ != nullptr;
}

void LocalLine(DoorContext& door, std::string_view text) {
  Screen& screen = door.screen();
  for (char c : text) screen.Write(static_cast<uint8_t>(c));
  screen.Write('\r');
  screen.Write('\n');
  door.console.Present();
}

namespace {

// Date and time of day read so that a read at midnight is consistent: the
// date before and after the time read must agree.
LocalTime ReadStartTime(Clock& clock) {
  for (;;) {
    // The middle read is returned. If the date changes between the outer reads, as from 23:59:59
    // to 00:00:00, the pass is thrown away and the next one reads within the new day.
    const LocalTime before = clock.Now();
    const LocalTime time = clock.Now();
    const LocalTime after = clock.Now();
    if (before.year == after.year && before.month == after.month && before.day == after.day) return time;
  }
}

// The local screen is cleared at exit: a refusal is left on the terminal too.
void RefusalLine(DoorSession& door, const std::string& line) {
  SendLine(door, line);
  door.console.AddExitNote(line);
}

// Shows a failure on the local screen, logs it, and makes the call local and
// closing.
void RefuseLocally(DoorSession& door, const std::vector<std::string>& lines, std::string_view log) {
  for (const std::string& line : lines) {
    LocalLine(door, line);
    door.console.AddExitNote(line);
  }
  if (!log.empty()) ErrorLog(door, log);
  // Port 0 makes StartUp skip opening a line and turns localDisplay on, whatever snoop_enabled
  // says; doorClosing silences the later refusals.
  door.call.comPort = 0;
  door.call.doorClosing = true;
}

// Returns false when the door must exit, and true when start-up goes on. That includes a token
// failure that left a tokenError: then door.setup is not read from the file, and StartUp reports
// the error once the port is open.
bool ReadSetup(DoorSession& door) {
  // StartUp makes its own maintenance check after the port is open, where the caller can read the
  // reason; the flag is put back right after this one token.
  door.call.checkMainTok = false;
  const bool taken = TakeToken(door, kSetupTok);
  door.call.checkMainTok = true;
  if (!taken && !door.call.tokenError.empty()) {
    // The caller's line is not open yet: start-up opens it to say why, with
    // the setup defaults, and then closes (tokensBlocked stays set).
    door.call.doorClosing = false;
    return true;
  }
  if (!taken) return false;
  std::string failure;
  if (door.dir.Size(kSetupFile) < 0) {
    failure = "Unable to open the setup file \"setup.dat\".";
  } else {
    std::vector<uint8_t> bytes(SetupRecord::kSize);
    if (door.dir.ReadAt(kSetupFile, 0, bytes))
      door.setup = SetupRecord::Decode(bytes);
    else
      failure = "Error reading setup data file.";
  }
  // Released before either result is handled, so a missing or unreadable setup.dat does not leave
  // the token behind.
  ReleaseToken(door, kSetupTok);
  if (failure.empty()) return true;
  RefuseLocally(door, {failure}, failure);
  return false;
}

void ApplyDoorFile(DoorSession& door, const DoorFileData& data, bool stdio) {
  door.call.comPort = data.comPort;
  door.call.lineSpeed = data.lineSpeed;
  door.call.callerFirstName = data.callerFirstName;
  door.call.callerFullName = data.callerFullName;
  door.call.minutesLeft = data.minutesLeft;
  // With --stdio or an inherited line the call is remote whatever the port.
  if (stdio || data.door32CommType == 1 || data.door32CommType == 2) door.call.comPort = 1;
}

}  // namespace

bool StartUp(DoorSession& door, const DoorArgs& args, ChosenLink& line, const EnvLookup& env,
             StartupResult& result) {
  const LocalTime start = ReadStartTime(door.clock);
  door.call.startMinute = static_cast<uint16_t>(MinutesOfDay(start));
  const int weekday = start.day_of_week;

  // Two spellings of one game file leave it unclear which one is the game.
  const std::vector<std::string> twice = door.dir.DuplicateSpellings();
  // Runs before ReadSetup, so a refused call takes no token in a directory whose files are in
  // doubt.
  if (!twice.empty()) {
    for (const std::string& name : twice)
      RefuseLocally(door, {"", "PROBLEM: Two files named \"" + name + "\" differ only in case; remove one."},
                    "VAGAME: two files named \"" + name + "\" differ only in case - call refused.");
    return false;
  }

  if (!ReadSetup(door)) return false;

  const DoorFileResult file = ReadDoorFile(LocateDoorFile(args.target));
  result.doorFile = file.where;
  bool refuse_event = false;
  int minutes_to_event = 0;
  // A bad door file does not end start-up: the call becomes local and closing, and StartUp still
  // opens the port and returns true.
  if (file.status != DoorFileStatus::kOk) {
    const DoorFileErrorScreen screen = DoorFileError(file.status, file.where);
    RefuseLocally(door, screen.lines, screen.log);
  } else {
    ApplyDoorFile(door, file.data, args.stdio);
    // Only PCBoard files go through the event clamp, which may shorten minutesLeft. With a start
    // at 23:30, an event at 02:00 and 200 minutes granted, 150 remain. A false result means the
    // call is refused.
    if (file.kind == DoorFileKind::kPcboard)
      refuse_event = !ApplyEventClamp(file.data, door.call.startMinute, door.setup.minimum_time,
                                      door.call.minutesLeft, minutes_to_event);
  }

  if (door.call.comPort != 0) {
    const LineChoice choice = ChooseLine(file.data, door.call.comPort, args.stdio, door.setup, env);
    std::string error;
    if (!line.Choose(choice, door.clock, error)) {
      const std::string text = "VAGAME: Could not open the caller's line " + DescribeLine(choice) + ": " + error;
      RefuseLocally(door, {"", text}, text);
    }
  }
  OpenPort(door);
  result.portOpened = true;

  // Told after the port is open, so that a caller on the line reads it too.
  if (!door.call.tokenError.empty() && !door.call.doorClosing) {
    RefusalLine(door, "");
    RefusalLine(door, door.call.tokenError);
    RefusalLine(door, "Please tell your sysop - closing the door...");
    door.call.doorClosing = true;
  }
  if (refuse_event && !door.call.doorClosing) {
    RefusalLine(door, "Sorry but you do not have time to play.");
    RefusalLine(door, "Maintenance is scheduled to run in " + std::to_string(minutes_to_event) + " minute(s).");
    RefusalLine(door, "Please try again later.");
    door.call.doorClosing = true;
  }

  if (!door.call.doorClosing && door.dir.Exists(kRepairTok)) {
    RefusalLine(door, "The game files are being repaired - closing door...");
    door.call.doorClosing = true;
    door.call.tokensBlocked = true;
  }
  if (!door.call.doorClosing && MaintenanceRunning(door.dir)) {
    RefusalLine(door, "Maintenance is still running or was halted prematurely - closing door...");
    door.call.doorClosing = true;
    door.call.tokensBlocked = true;
  }

  // These need the final comPort and minutesLeft, after the event clamp and a failed line have had
  // their effect, and they run for refused calls too.
  SetSpeedText(door.call);
  SetCallEnd(door.call, weekday);
  door.call.localDisplay = door.setup.snoop_enabled || door.call.comPort == 0;
  return true;
}

void ShowStartupPanel(DoorSession& door, const StartupResult& result) {
  if (!door.call.localDisplay) return;
  const std::string rule(79, static_cast<char>(196));
  const LocalTime now = door.clock.Now();
  // Works across midnight: with an end at minute 20 (00:20) and now at 1435 (23:55) the difference
  // is -1415, which % leaves negative in C++; adding 1440 gives 25. The last % brings a difference
  // that was already positive back into 0 to 1439.
  const int left = ((door.call.callEndMinute - MinutesOfDay(now)) % 1440 + 1440) % 1440;
  Screen& screen = door.screen();
  LocalLine(door, "VORATHI ASCENDRA ");
  LocalLine(door, rule);
  LocalLine(door, "INITIAL DOORGAME INFORMATION:");
  LocalLine(door, rule);
  LocalLine(door, "   Door File.....: " + result.doorFile.directory + result.doorFile.name);
  // Written by hand because ClearEol has to come between the name and the line end, which
  // LocalLine cannot do; the next LocalLine calls Present for it.
  for (char c : "   User Name.....: " + door.call.callerFullName) screen.Write(static_cast<uint8_t>(c));
  screen.ClearEol();
  screen.Write('\r');
  screen.Write('\n');
  LocalLine(door, "   Com Port......: COM" + std::to_string(door.call.comPort) + ":");
  LocalLine(door, "   Baud Rate.....: " +
                      (door.call.comPort == 0 ? std::string("LOCAL") : std::to_string(door.call.lineSpeed)));
  LocalLine(door, "   Minutes Left..: " + std::to_string(left));
  const int dv = DesqviewVersion();
  if (dv == 0) {
    LocalLine(door, "   DESQview......: NOT PRESENT ON YOUR SYSTEM.");
  } else {
    char version[16];
    std::snprintf(version, sizeof version, "%4.2f", dv / 100.0);
    LocalLine(door, std::string("   DESQview......: VERSION ") + version + " IS ACTIVE.");
  }
  LocalLine(door, rule);
}

}  // namespace va
