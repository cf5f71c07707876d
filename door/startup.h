// The door's start-up: the consistent clock read, setup.dat under its token,
// the door file, the choice and opening of the caller's line, the refusal
// while maintenance runs, and the start-up information panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "door/door_files.h"
#include "door/door_session.h"
#include "platform/link.h"

namespace va {

// The command line: `vagame [--stdio] [door file or directory]`.
struct DoorArgs {
  bool stdio = false;
  bool help = false;     // --help: print the usage and start no call
  bool version = false;  // --version
  std::string target;  // "" = search the current directory
  bool ok = true;
  std::string error;   // why the command line was refused
};
DoorArgs ParseDoorArgs(int argc, const char* const* argv);
// What --help prints.
const char* DoorUsage();

// Which line a call uses.
struct LineChoice {
  enum class Kind {
    kLocal,            // port 0: the console is the caller's screen and keyboard
    kStdio,            // --stdio or VA_COMn=stdio
    kInheritedSocket,  // DOOR32.SYS comm type 2
    kInheritedSerial,  // DOOR32.SYS comm type 1: the descriptor of a tty
    kNamed,            // VA_COMn (a device or tcp:HOST:PORT), else /dev/ttyS(n-1)
  };
  Kind kind = Kind::kLocal;
  std::string name;  // kNamed and kInheritedSerial: what OpenLinkByName takes
  int fd = -1;       // inherited descriptor
  bool ctsFlow = true;
};

using EnvLookup = std::function<const char*(const char*)>;
// comPort must already be the call's (1 for --stdio and inherited lines).
LineChoice ChooseLine(const DoorFileData& file, uint8_t comPort, bool stdio, const SetupRecord& setup,
                      const EnvLookup& env);
// Whether the chosen line uses standard input and output or needs no local
// terminal (then the console must be headless).
bool LineTakesStdio(const LineChoice& choice);
std::string DescribeLine(const LineChoice& choice);

// Opens the chosen line. The real one opens devices, sockets and stdio;
// tests hand out in-memory lines.
class LineOpener {
 public:
  virtual ~LineOpener() = default;
  // Null, with the reason in `error`, when the line cannot be opened.
  virtual std::unique_ptr<Link> Open(const LineChoice& choice, Clock& clock, std::string& error) = 0;
};
class SystemLineOpener : public LineOpener {
 public:
  std::unique_ptr<Link> Open(const LineChoice& choice, Clock& clock, std::string& error) override;
};

// The context's Link: the line is only known once the door file has been
// read, so the context holds this one and start-up puts the chosen line into
// it. Until then it behaves as no line at all.
class ChosenLink : public Link {
 public:
  explicit ChosenLink(LineOpener& opener) : opener_(opener) {}
  ~ChosenLink() override { Close(); }
  // Opens the line; false (reason in `error`) leaves no line.
  bool Choose(const LineChoice& choice, Clock& clock, std::string& error);

  size_t Read(uint8_t* out, size_t size) override { return line().Read(out, size); }
  bool Put(uint8_t byte) override { return line().Put(byte); }
  bool Flush() override { return line().Flush(); }
  bool Carrier() override { return line().Carrier(); }
  void DropLine(Clock& clock, int ms) override { line().DropLine(clock, ms); }
  void Close() override { line().Close(); }
  int InputFd() const override { return inner_ ? inner_->InputFd() : -1; }
  int OutputFd() const override { return inner_ ? inner_->OutputFd() : -1; }

 private:
  Link& line() { return inner_ ? *inner_ : static_cast<Link&>(none_); }
  LineOpener& opener_;
  std::unique_ptr<Link> inner_;
  NullLink none_;
};

struct StartupResult {
  DoorFileLocation doorFile;  // directory and name as read
  bool portOpened = false;
};

// Start-up. False when the door must exit at once (setup.dat or its token);
// otherwise the DoorCall is complete, the port is open, and doorClosing tells
// whether the call may go on.
bool StartUp(DoorSession& door, const DoorArgs& args, ChosenLink& line, const EnvLookup& env,
             StartupResult& result);

// The start-up information panel on the local screen (when localDisplay).
void ShowStartupPanel(DoorSession& door, const StartupResult& result);

// A line on the local screen only (never to the caller).
void LocalLine(DoorContext& door, std::string_view text);

}  // namespace va
