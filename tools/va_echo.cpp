// vaecho: tries the door's terminal layer by hand before the door exists. It
// opens a call on the chosen line, draws the status line and echoes what the
// caller types through SendChar, with the sysop keys working. Ctrl-D ends it.
//
//   vaecho --local            the console is the caller's screen and keyboard
//   vaecho --stdio            the caller is on standard input and output
//   vaecho --tcp HOST:PORT    connect to a BBS that bridges the caller there
//   vaecho --fd N             an inherited socket
//   vaecho --port N           the line of COMn (VA_COMn or /dev/ttyS(n-1))
// Options: --minutes M (60), --ansi, --no-snoop, --name "FULL NAME".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "door/ansi.h"
#include "door/call_control.h"
#include "door/door_context.h"
#include "door/signals.h"
#include "door/startup.h"
#include "door/terminal.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/game_dir.h"
#include "platform/link.h"
#include "platform/rng.h"

namespace va {
namespace {

struct EchoOptions {
  enum class Line { kLocal, kStdio, kTcp, kFd, kPort } line = Line::kLocal;
  std::string tcp;
  int fd = -1;
  int port = 1;
  int minutes = 60;
  bool ansi = false;
  bool snoop = true;
  std::string name = "SYSOP TEST CALLER";
};

bool ParseArgs(int argc, char** argv, EchoOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--local") {
      o.line = EchoOptions::Line::kLocal;
    } else if (a == "--stdio") {
      o.line = EchoOptions::Line::kStdio;
    } else if (a == "--tcp" && has_value) {
      o.line = EchoOptions::Line::kTcp;
      o.tcp = argv[++i];
    } else if (a == "--fd" && has_value) {
      o.line = EchoOptions::Line::kFd;
      o.fd = std::atoi(argv[++i]);
    } else if (a == "--port" && has_value) {
      o.line = EchoOptions::Line::kPort;
      o.port = std::atoi(argv[++i]);
    } else if (a == "--minutes" && has_value) {
      o.minutes = std::atoi(argv[++i]);
    } else if (a == "--name" && has_value) {
      o.name = argv[++i];
    } else if (a == "--ansi") {
      o.ansi = true;
    } else if (a == "--no-snoop") {
      o.snoop = false;
    } else {
      return false;
    }
  }
  return o.port >= 1 && o.port <= 4;
}

void Greet(DoorContext& door) {
  const std::string rule(30, static_cast<char>(196));
  SendText(door, AnsiClearScreen(door));
  SendLine(door, ColourPanelBright(door) + "\xda" + rule + "\xbf" + ColourNormal(door));
  SendLine(door, ColourPanelBright(door) + "\xb3" + "  Terminal echo test          " + "\xb3" +
                     ColourNormal(door));
  SendLine(door, ColourPanelBright(door) + "\xc0" + rule + "\xd9" + ColourNormal(door));
  SendLine(door, "Type away. " + Highlight(door, "Ctrl-S") + " pauses, " +
                     Highlight(door, "Ctrl-D") + " ends.");
  SendLine(door);
  SendText(door, Echo(door, "> "));
}

int RunEcho(DoorContext& door) {
  InstallDoorSignals();
  OpenPort(door);
  if (!door.call.doorClosing) {
    DrawStatusLine(door);
    Greet(door);
  }
  while (!door.call.doorClosing) {
    const uint8_t c = GetKey(door);
    if (door.call.doorClosing) break;
    if (c == 4) {
      SendLine(door);
      SendLine(door, "Goodbye.");
      break;
    }
    if (c == 13) {
      SendChar(door, 13);
      SendText(door, Echo(door, "> "));
    } else if (c == 8) {
      if (!door.term.currentLine.empty()) SendText(door, "\b \b");
    } else if (c >= 32) {
      SendChar(door, c);
    }
  }
  ClosePort(door);
  Screen& screen = door.screen();
  screen.SetWindow(1, 1, 80, 25);
  screen.SetTextAttr(7);
  screen.ClearWindow();
  ShowLocalCursor(door, true);
  door.console.Present();
  return 0;
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  using namespace va;
  EchoOptions o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: vaecho [--local | --stdio | --tcp HOST:PORT | --fd N | --port N]\n"
                 "              [--minutes M] [--ansi] [--no-snoop] [--name NAME]\n");
    return 2;
  }
  std::unique_ptr<Clock> clock = MakeSystemClock();
  Rng rng = MakeRng(*clock);
  GameDir dir(".");
  ForwardingLink link;
  std::string error;
  std::unique_ptr<Link> line;
  switch (o.line) {
    case EchoOptions::Line::kLocal:
      break;
    case EchoOptions::Line::kStdio:
      line = OpenLinkByName(*clock, "stdio", false, error);
      break;
    case EchoOptions::Line::kTcp:
      line = OpenLinkByName(*clock, "tcp:" + o.tcp, false, error);
      break;
    case EchoOptions::Line::kFd: {
      auto stream = std::make_unique<StreamLink>();
      if (stream->Open(o.fd, o.fd, true)) {
        line = std::move(stream);
      } else {
        error = stream->error();
      }
      break;
    }
    case EchoOptions::Line::kPort: {
      // The door's own choice: VA_COMn when set, else /dev/ttyS(n-1).
      const EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
      const LineChoice choice = ChooseLine(DoorFileData{}, static_cast<uint8_t>(o.port), false,
                                           SetupRecord::Defaults(), env);
      const bool stdio = choice.kind == LineChoice::Kind::kStdio;
      line = OpenLinkByName(*clock, stdio ? "stdio" : choice.name, true, error);
      break;
    }
  }
  if (o.line != EchoOptions::Line::kLocal && line == nullptr) {
    std::fprintf(stderr, "vaecho: %s\n", error.c_str());
    return 1;
  }
  link.Attach(std::move(line));
  // With the caller on standard I/O the local screen has no terminal.
  std::unique_ptr<Console> console;
  if (o.line == EchoOptions::Line::kStdio) {
    console = std::make_unique<HeadlessConsole>();
  } else {
    console = MakeLocalConsole();
  }
  DoorContext door(*clock, rng, dir, *console, link);
  door.call.comPort = o.line == EchoOptions::Line::kLocal ? 0 : static_cast<uint8_t>(o.port);
  door.call.lineSpeed = 38400;
  SetSpeedText(door.call);
  std::string name = o.name;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  name.resize(25, ' ');
  door.call.callerFullName = name;
  door.call.localDisplay = o.snoop || door.call.comPort == 0;
  door.call.minutesLeft = ClampMinutesLeft(o.minutes);
  int minute = 0, weekday = 0;
  ReadMinuteAndWeekday(door, minute, weekday);
  door.call.startMinute = static_cast<uint16_t>(minute);
  SetCallEnd(door.call, weekday);
  door.term.ansiColors = o.ansi;
  return RunEcho(door);
}
