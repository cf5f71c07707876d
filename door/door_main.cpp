/*
 * Runs one call from start-up to the last cleared screen, and settles beforehand which local
 * console it needs and whether it can be played at all. Those two checks each read the door file
 * themselves and leave a bad one for start-up to report. In RunDoor a closing call or a refused
 * player skips the steps in between, but once start-up has succeeded the game is still released.
 */
#include "door/door_main.h"

#include "door/game_session.h"
#include "door/main_menu.h"
#include "door/terminal.h"
#include "door/title_screens.h"

namespace va {

std::unique_ptr<Console> MakeDoorConsole(const DoorArgs& args, const EnvLookup& env) {
  if (args.stdio) return std::make_unique<HeadlessConsole>();
  const DoorFileResult file = ReadDoorFile(LocateDoorFile(args.target));
  if (file.status == DoorFileStatus::kOk) {
    uint8_t port = file.data.comPort;
    // Comm types 1 and 2 come over an inherited line, so the call is passed on as port 1 and not
    // as port 0, which would mean a local call.
    if (file.data.door32CommType == 1 || file.data.door32CommType == 2) port = 1;
    if (LineTakesStdio(ChooseLine(file.data, port, false, SetupRecord::Defaults(), env)))
      return std::make_unique<HeadlessConsole>();
  }
  return MakeLocalConsole();
}

void ReportExitNotes(const Console& console, std::FILE* err, bool shownOnErr) {
  if (shownOnErr) return;
  for (const std::string& line : console.exit_notes())
    if (!line.empty()) std::fprintf(err, "vagame: %s\n", line.c_str());
  std::fflush(err);
}

std::string NoTerminalForLocalCall(const DoorArgs& args, bool has_terminal) {
  if (args.stdio || has_terminal) return "";
  const DoorFileResult file = ReadDoorFile(LocateDoorFile(args.target));
  // A door file that cannot be read is start-up's to report.
  if (file.status != DoorFileStatus::kOk) return "";
  // Door files of other kinds leave the comm type at -1, so for them the port alone decides.
  if (file.data.comPort != 0 || file.data.door32CommType == 1 || file.data.door32CommType == 2) return "";
  return "VAGAME: The door file makes this a local call, but there is no terminal to play it on "
         "(standard input is not one) - no call made. A caller on standard input needs --stdio.";
}

int RunDoor(DoorSession& s, const DoorArgs& args, ChosenLink& line, const EnvLookup& env) {
  s.call.tokensBlocked = false;
  s.call.doorClosing = false;

  StartupResult started;
  if (StartUp(s, args, line, env, started)) {
    if (!s.call.doorClosing) {
      DrawStatusLine(s);
      if (s.remote() && !s.call.localDisplay) SnoopDisabledTitle(s);
      ShowStartupPanel(s, started);
      AskAnsiAndTitle(s);
      const bool admitted = LoadGameAndAdmitPlayer(s);
      if (admitted && !s.call.doorClosing) {
        PrepareLoadedGame(s);
        RunMainMenu(s);
        // Also after a time-out, carrier loss or a sysop key in the menus.
        if (!s.call.tokensBlocked) SaveGame(s);
      }
    }
    ReleaseGame(s);
    if (started.portOpened) ClosePort(s);
    // The full window and plain colour are set first, so that the clear below is not confined to a
    // window left by the menus.
    s.screen().SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
    s.screen().SetTextAttr(7);
  }
  s.screen().ClearWindow();
  s.screen().SetCursorShape(7, 7);
  s.console.Present();
  return 0;
}

}  // namespace va
