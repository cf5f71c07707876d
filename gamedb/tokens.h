// Token files: a file that exists means somebody is using the file it guards.
// Taking a token is an exclusive create; the door waits 2500 ms up to 10
// times, maintenance 1000 ms up to 20 times (VA_TOKEN_WAIT_MS shortens both
// waits for scripts; the counts stay).
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/game_dir.h"

namespace va {

// Token names as the programs spell them (created in lower case).
inline constexpr const char* kSetupTok = "Setup.Tok";
inline constexpr const char* kAscendraTok = "Ascendra.Tok";
inline constexpr const char* kPlayerTok = "Player.Tok";
inline constexpr const char* kPlanetsTok = "Planets.Tok";
inline constexpr const char* kFleetsTok = "Fleets.Tok";
inline constexpr const char* kBasesTok = "Bases.Tok";
inline constexpr const char* kDoorIpbmTok = "IPBM.Tok";
inline constexpr const char* kMaintIpbmTok = "IPBMs.Tok";
inline constexpr const char* kResultsTok = "Results.Tok";
inline constexpr const char* kDoorMessagesTok = "Messages.Tok";
inline constexpr const char* kMaintMessageTok = "Message.Tok";
inline constexpr const char* kMainTok = "Main.Tok";
inline constexpr const char* kMoveTok = "Move.Tok";
// Marker of the repair utility: it exists from before the first repaired file
// is put in place until the last is, so that a repair killed in between is
// finished by the next vafix run; nothing else runs on the game meanwhile.
inline constexpr const char* kRepairTok = "Repair.Tok";

// Where token routines report: a line on the screen (in the door, to the
// caller too), a line in Errors.Txt.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void ShowLine(std::string_view line) = 0;
  virtual void LogLine(std::string_view line) = 0;
  // Maintenance rewrites its waiting line in place; a plain sink just shows it.
  virtual void ShowWaiting(std::string_view line) { ShowLine(line); }
  // A token that could not be created: shown, logged where the log can be
  // written, and on standard error, since the screen may be nobody's.
  virtual void ErrorLine(std::string_view line);
};

// "Cannot create token file setup.tok: Permission denied" for the last
// failed operation of `dir`.
std::string CannotCreateTokenLine(const GameDir& dir, std::string_view name);

struct TokenTiming {
  int door_wait_ms = 2500;
  int maint_wait_ms = 1000;
  int door_waits = 10;
  int maint_waits = 20;
  // Defaults, with VA_TOKEN_WAIT_MS replacing both waits when set.
  static TokenTiming FromEnvironment();
};

// The door's flags that the token routines read and set.
struct DoorTokenFlags {
  bool tokensBlocked = false;
  bool doorClosing = false;
  bool checkMainTok = true;
};

// True when Main.Tok exists.
bool MaintenanceRunning(const GameDir& dir);

// The door's TakeToken. A token that cannot be created for any reason but
// its existence (a directory the door may not write, a full disk) is not
// waited for: the reason is told, and the door closes as after a timeout.
// With keep_waiting_while_closing (the save at the end
// of a call that ended by time-out or hang-up) a set doorClosing does not cut
// the waits short.
bool DoorTakeToken(GameDir& dir, Clock& clock, TokenSink& sink, DoorTokenFlags& flags, std::string_view name,
                   const TokenTiming& timing, bool keep_waiting_while_closing = false);
void DoorReleaseToken(GameDir& dir, TokenSink& sink, std::string_view name);

// Maintenance's TakeToken: also waits while the door's spelling of the same
// token exists (IPBM.Tok for IPBMs.Tok, Messages.Tok for Message.Tok). A
// token that cannot be created is kFailed at once, with the reason told.
enum class TokenTake { kTaken, kTimedOut, kFailed };
TokenTake MaintTakeToken(GameDir& dir, Clock& clock, TokenSink& sink, std::string_view name,
                         const TokenTiming& timing);
// Deletes the token when it exists; only a delete that failed is reported.
void MaintReleaseToken(GameDir& dir, TokenSink& sink, std::string_view name);

// Every token file of a game in every spelling the door and maintenance use,
// but Main.Tok and Move.Tok (the markers of a run).
inline constexpr const char* kEveryDataToken[] = {kSetupTok,     kAscendraTok,    kPlayerTok,       kPlanetsTok,
                                                  kFleetsTok,    kBasesTok,       kDoorIpbmTok,     kMaintIpbmTok,
                                                  kResultsTok,   kDoorMessagesTok, kMaintMessageTok};

}  // namespace va
