/*
 * Turns the command-line arguments into a SwitchParse: the settings, the lines that acknowledge
 * them, and a help, version or bad-argument result. ParseSwitches matches an upper-cased copy of
 * each argument and stops at the first help, version or bad one, so the settings made before it
 * stay in the result. The numeric switches go through ParsePositive, which writes a setting only
 * once the number is accepted. HelpLines keeps the help text apart from the parsing.
 */
#include "maint/switches.h"

#include <cctype>

namespace va {
namespace {

// Used by both /C and /F, so giving both adds the line twice.
constexpr const char* kCheckingFilesOnly = "Checking files only - orders will not be processed...";

std::string Upper(const std::string& s) {
  std::string u = s;
  // toupper is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A whole number of at least 1 written in digits only; limit caps it.
bool ParsePositive(const std::string& text, long limit, int& out) {
  if (text.empty()) return false;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    // Tested after each digit: with limit 65535, 65536 is refused when 6553 takes its last 6. A
    // refusal leaves out as it was, so the caller's default survives.
    if (n > limit) return false;
  }
  if (n < 1) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

const std::vector<std::string>& HelpLines() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const std::vector<std::string> lines = {
      "Help with Vorathi Ascendra's maintenance syntax:",
      "",
      "     VAMaint [/B /C /I /R /S=n /Y=n /? /HELP]",
      "",
      "      /B    ->  supress database auto-<B>ackup feature",
      "      /C    ->  close the present game to new players",
      "      /F    ->  check <F>iles but do not process orders",
      "      /I    ->  <I>gnore maintenance schedule and run anyway",
      "      /R    ->  generates player <R>anking text file",
      "      /S=n  ->  {n = 1,2,3...}, set minimum disk <S>ize to n Kbytes",
      "      /Y=n  ->  {n = 1,2,3...}, runs maintenance \"n\" <Y>ears",
      "      /?    ->  help with maintenance switches",
      "      /HELP ->  same as \"/?\"",
      "",
  };
  return lines;
}

SwitchParse ParseSwitches(const std::vector<std::string>& args) {
  SwitchParse p;
  Switches& s = p.switches;
  for (const std::string& arg : args) {
    std::string u = Upper(arg);
    if (u == "/?" || u == "/HELP" || u == "--HELP" || u == "-H") {
      p.help = true;
      return p;
    }
    if (u == "--VERSION") {
      p.version = true;
      return p;
    }
    // The length comes first because u[1] is read below; a lone "/" is bad.
    bool ok = u.size() >= 2 && u[0] == '/';
    if (ok) {
      char letter = u[1];
      bool two = u.size() == 2;
      if (letter == 'B' && two) {
        s.backup = false;
        p.acknowledged.push_back("Supressing autobackup feature...");
      } else if ((letter == 'C' || letter == 'F') && two) {
        if (letter == 'C') s.close_game = true;
        // A later /Y overwrites this 0: "/C /Y=1" ends with 1 year and the game closed, "/Y=3 /F"
        // with 0.
        s.years = 0;
        p.acknowledged.push_back(kCheckingFilesOnly);
      } else if (letter == 'I' && two) {
        s.ignore_schedule = true;
        p.acknowledged.push_back("Ignoring maintenance schedule...");
      } else if (letter == 'R' && two) {
        s.rankings = true;
        p.acknowledged.push_back("Enabling player-ranking text file generation...");
      } else if (letter == 'S' && u.size() > 3 && u[2] == '=') {
        // Kilobytes that still fit a 64-bit byte count comfortably.
        ok = ParsePositive(u.substr(3), 1L << 30, s.min_disk_kb);
        if (ok) p.acknowledged.push_back("Requiring minimum disk space of " + std::to_string(s.min_disk_kb) + " Kbytes...");
      } else if (letter == 'Y' && u.size() > 3 && u[2] == '=') {
        // The year is a 16-bit number.
        ok = ParsePositive(u.substr(3), 65535, s.years);
        if (ok) p.acknowledged.push_back("Repeating maintenance for " + std::to_string(s.years) + " year(s)...");
      } else {
        ok = false;
      }
    }
    if (!ok) {
      // Kept as typed, not upper-cased.
      p.bad = arg;
      return p;
    }
  }
  return p;
}

}  // namespace va
