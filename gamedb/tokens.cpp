/*
 * Guards the game's data files between the door and maintenance by token files whose existence is
 * the lock. A take tries an exclusive create, sleeps on the Clock and tries again until its waits
 * run out; a release deletes the file, and trouble is told through the TokenSink. When the door
 * gives up on a take it sets tokensBlocked and doorClosing, which makes its later takes fail at
 * once. Maintenance keeps no such state and returns a TokenTake instead.
 */
#include "gamedb/tokens.h"

#include <cstdio>
#include <cstdlib>

namespace va {
namespace {

// Content of the door's token files; maintenance creates its own empty. The take routines look
// only at whether a file exists, never at what it holds.
const uint8_t kDoorTokenByte[1] = {0};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The door's and maintenance's spellings of one token.
std::string_view DoorSpellingOf(std::string_view maint_name) {
  // These two tokens have different names on each side, so an exclusive create of one does not
  // collide with the other. An empty result means both sides share the name and the create alone
  // is enough.
  if (maint_name == kMaintIpbmTok) return kDoorIpbmTok;
  if (maint_name == kMaintMessageTok) return kDoorMessagesTok;
  return {};
}

}  // namespace

void TokenSink::ErrorLine(std::string_view line) {
  ShowLine(line);
  LogLine(line);
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

std::string CannotCreateTokenLine(const GameDir& dir, std::string_view name) {
  // Reads the last error of dir, so call this before any other operation on dir can replace it.
  std::string why = dir.last_error();
  // GameDir's text is "create: reason"; the operation goes without saying.
  if (size_t colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
  if (why.empty()) why = "unknown error";
  return "Cannot create token file " + LowerName(name) + ": " + why;
}

TokenTiming TokenTiming::FromEnvironment() {
  TokenTiming t;
  if (const char* text = std::getenv("VA_TOKEN_WAIT_MS")) {
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    // Takes a whole number from 0 to 600000 and otherwise keeps the defaults: "250" sets both
    // waits to 250 ms, while "250ms", "-1" and an empty value change nothing.
    if (end != text && *end == '\0' && ms >= 0 && ms <= 600000) {
      t.door_wait_ms = static_cast<int>(ms);
      t.maint_wait_ms = static_cast<int>(ms);
    }
  }
  return t;
}

bool MaintenanceRunning(const GameDir& dir) { return dir.Exists(kMainTok); }

bool DoorTakeToken(GameDir& dir, Clock& clock, TokenSink& sink, DoorTokenFlags& flags, std::string_view name,
                   const TokenTiming& timing, bool keep_waiting_while_closing) {
  // Fails silently, because the take that set the flag has already told the user why.
  if (flags.tokensBlocked) return false;
  // Looked at once, before the first try; maintenance starting during the waits below is not
  // noticed by this call.
  if (flags.checkMainTok && MaintenanceRunning(dir)) {
    sink.ShowLine("");
    sink.ShowLine("");
    sink.ShowLine("Uh-oh - Maintenance is now running on another node!");
    sink.ShowLine("Unable to access databases & unable to save new orders...");
    sink.ShowLine("Try again in a few minutes - closing door...");
    sink.ShowLine("");
    flags.tokensBlocked = true;
    flags.doorClosing = true;
    return false;
  }
  int waits = 0;
  for (;;) {
    GameDir::CreateResult result = dir.CreateExclusive(name, kDoorTokenByte);
    if (result == GameDir::CreateResult::kCreated) return true;
    if (result == GameDir::CreateResult::kFailed) {
      sink.ShowLine("");
      sink.ErrorLine(CannotCreateTokenLine(dir, name));
      sink.ShowLine("Closing the door...");
      flags.doorClosing = true;
      flags.tokensBlocked = true;
      return false;
    }
    sink.ShowLine("Another player is accessing the database. Please wait...");
    ++waits;
    clock.Sleep(timing.door_wait_ms);
    // Tested after the sleep, so the last wait is not followed by another try: with the defaults,
    // ten failed creates and ten sleeps take about 25 seconds. If the door is already closing, one
    // try and one sleep are the limit unless keep_waiting_while_closing is set.
    if (waits >= timing.door_waits || (flags.doorClosing && !keep_waiting_while_closing)) break;
  }
  sink.ShowLine("");
  sink.ShowLine("A timeout error has occured for deletion of token file " + Quoted(name) + ".");
  sink.ShowLine("Unable to access database(s)...");
  sink.ShowLine("Please tell your sysop to manually run maintenance with the /F switch.");
  sink.ShowLine("Closing the door...");
  sink.LogLine("Timeout error for deletion of token file " + Quoted(name) + ".");
  sink.LogLine("Suggestion: Run maintenance manually with the \"/F\" switch:");
  sink.LogLine("Syntax:    VAMaint /F (return)");
  flags.doorClosing = true;
  flags.tokensBlocked = true;
  return false;
}

void DoorReleaseToken(GameDir& dir, TokenSink& sink, std::string_view name) {
  // Any failed delete is reported, without asking whether the file exists as MaintReleaseToken
  // does. The door's flags are left alone.
  if (dir.Remove(name)) return;
  sink.ShowLine("");
  sink.ShowLine("Disk I/O error - Unable to delete token file " + std::string(name));
  sink.LogLine("I/O error deleting token file " + std::string(name));
}

TokenTake MaintTakeToken(GameDir& dir, Clock& clock, TokenSink& sink, std::string_view name,
                         const TokenTiming& timing) {
  std::string_view door_spelling = DoorSpellingOf(name);
  int waits = 0;
  for (;;) {
    // While the door's spelling exists no create is tried, but the round still counts as a wait.
    bool door_holds = !door_spelling.empty() && dir.Exists(door_spelling);
    if (!door_holds) {
      GameDir::CreateResult result = dir.CreateExclusive(name, {});
      if (result == GameDir::CreateResult::kCreated) {
        // A door may have created its spelling between the look and the create.
        if (door_spelling.empty() || !dir.Exists(door_spelling)) return TokenTake::kTaken;
        // Maintenance gives way: it removes its own token and waits for the door's to go, since
        // keeping it would leave both sides holding the same data file.
        dir.Remove(name);
      } else if (result == GameDir::CreateResult::kFailed) {
        sink.ErrorLine(CannotCreateTokenLine(dir, name));
        return TokenTake::kFailed;
      }
    }
    ++waits;
    clock.Sleep(timing.maint_wait_ms);
    // The number is the count of waits, which matches seconds at the default of 1000 ms.
    sink.ShowWaiting("Waiting for token file " + std::string(name) + " - " + std::to_string(waits) +
                     " seconds...");
    if (waits >= timing.maint_waits) break;
  }
  // Reached with no token held by this call: each round either failed to create one or removed it
  // again.
  sink.LogLine("Timeout error for tokenfile " + std::string(name));
  sink.ShowLine("Timeout error for tokenfile " + std::string(name));
  return TokenTake::kTimedOut;
}

void MaintReleaseToken(GameDir& dir, TokenSink& sink, std::string_view name) {
  // A token that timed out was never made by this run; nothing to delete.
  if (dir.Remove(name) || !dir.Exists(name)) return;
  sink.ShowLine("Disk I/O error - Unable to delete token file " + std::string(name));
  sink.LogLine("I/O error deleting token file " + std::string(name));
}

}  // namespace va
