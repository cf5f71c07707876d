/*
 * Parses vautil's arguments and carries out the mode they ask for: help, version, a new game
 * without screens, or the interactive utility. Parsing only fills VautilOptions and touches no
 * file, so the caller can parse the same arguments beforehand. The new-game command makes its
 * refusal checks first, then prepares the setup, clears leftovers and writes the game, and reports
 * success only at the end. The return values are the exit codes scripts rely on.
 */
#include "util/vautil.h"

#include <charconv>

#include "gamedb/file_names.h"
#include "gamedb/version.h"
#include "util/game_files.h"
#include "util/sysop_utility.h"

namespace va {
namespace {

// Index 0 is a filler so that days 1 to 7, Sunday first, index the table directly.
constexpr const char* kDayNames[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string DaysText(const Schedule& days) {
  std::string text;
  // The flags of "0111110" set days 2 to 6, which gives "Mon Tue Wed Thu Fri".
  for (int d = 1; d <= 7; ++d)
    if (days[d]) text += (text.empty() ? "" : " ") + std::string(kDayNames[d]);
  return text.empty() ? "none" : text;
}

bool ParseCount(const std::string& text, int& n) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a number: "16x" stops at the x and fails, as do an empty text and one
  // too large for int. n may have been set even so, as it is to 16 for "16x".
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseDays(const std::string& text, Schedule& days) {
  if (text.size() != 7) return false;
  // The digits go into a local copy first, so a bad character in the middle leaves the caller's
  // days unchanged.
  Schedule parsed{};
  for (int d = 1; d <= 7; ++d) {
    char c = text[d - 1];
    if (c != '0' && c != '1') return false;
    parsed[d] = c == '1';
  }
  days = parsed;
  return true;
}

bool ParseVautilArgs(const std::vector<std::string>& args, VautilOptions& o, std::string& error) {
  bool days_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it as an
    // option. The value is taken whatever it looks like: "--dir --force" names a directory called
    // --force.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h" || a == "-?") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--new-game") {
      if (!value(v)) return false;
      if (!ParseCount(v, o.new_game) || !ValidGameSize(o.new_game)) {
        error = "the game size must be 4, 9, 16 or 25 empires, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--days") {
      if (!value(v)) return false;
      days_given = true;
      if (!ParseDays(v, o.days)) {
        error = "--days takes seven 0/1 digits, Sunday first (e.g. 0111110), not \"" + v + "\"";
        return false;
      }
    } else if (a == "--dir") {
      if (!value(o.dir)) return false;
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // Checked after the loop so that the options may come in any order, as in "--force --new-game
  // 4". --help lifts the rule, --version does not.
  if (o.new_game == 0 && !o.help && (o.force || days_given)) {
    error = "--days and --force go with --new-game N";
    return false;
  }
  return true;
}

std::string VautilHelp() {
  return "vautil - the sysop's utility\n"
         "\n"
         "  vautil [--dir DIR]          the interactive utility (screens, in a terminal)\n"
         "  vautil --new-game N [--days FLAGS] [--force] [--dir DIR]\n"
         "                              create a new game of N empires (4, 9, 16 or 25)\n"
         "  vautil --help               this text\n"
         "  vautil --version            the version\n"
         "\n"
         "--new-game works in the current directory, or in DIR. It writes setup.dat with\n"
         "the default options when there is none, generates a random galaxy (VA_SEED=n\n"
         "replays one), writes ascendra.dat, player.dat, planets.dat, fleets.dat, empty\n"
         "bases.dat, ipbm.dat, messages.dat and results.dat, and the printable galaxy.map,\n"
         "and deletes Errors.Txt. It removes what an old game left behind (*.Sav, Main.Tem,\n"
         "*.new, *.Tmp), so that maintenance cannot restore the old game.\n"
         "  --days FLAGS  maintenance days: seven 0/1 digits, Sunday first (e.g. 0111110);\n"
         "                every day when not given\n"
         "  --force       replace a game that exists, and remove token files (*.Tok); use\n"
         "                it only when no door or maintenance is running\n"
         "Exit code 0 when the game was created, 1 when refused or a write failed, 2 on\n"
         "bad arguments.\n";
}

int RunNewGameCommand(VautilContext& ctx, const VautilOptions& o) {
  GameDir& dir = ctx.dir;
  std::ostream& out = ctx.out;
  // The three refusals come before the first write, so a refused run leaves the directory as it
  // was. --force lifts the token and existing-game checks but not this one.
  std::vector<std::string> twice = dir.DuplicateSpellings();
  if (!twice.empty()) {
    out << "vautil: " << dir.path() << " holds two spellings of " << JoinNames(twice)
        << "; remove one of each first. No game created.\n";
    return kVautilRefused;
  }
  std::vector<std::string> tokens = TokenFiles(dir);
  if (!tokens.empty() && !o.force) {
    out << "vautil: token files exist in " << dir.path() << ": " << JoinNames(tokens)
        << ".\nA door or maintenance may be running. When none is, give --force. No game created.\n";
    return kVautilRefused;
  }
  std::vector<std::string> existing = ExistingGameFiles(dir);
  if (!existing.empty() && !o.force) {
    out << "vautil: a game already exists in " << dir.path() << " (" << JoinNames(existing)
        << ").\nGive --force to replace it with a new one. No game created.\n";
    return kVautilRefused;
  }

  std::string error;
  bool setup_created = false, setup_adopted = false;
  // From here on the directory may change. The setup is settled while the old game is still in
  // place, so a failure here does not cost the sysop that game.
  if (!EnsureSetup(dir, setup_created, setup_adopted, error)) {
    out << "vautil: " << error << ". No game created.\n";
    return kVautilRefused;
  }
  std::vector<std::string> leftovers = OldGameLeftovers(dir);
  // The leftovers must go before the new files are written: maintenance could otherwise restore
  // the old game over the new one.
  if (!RemoveFiles(dir, leftovers, error)) {
    out << "vautil: " << error << ". No game created.\n";
    return kVautilRefused;
  }

  NewGame game = CreateNewGame(o.new_game, ctx.rng, {}, o.days);
  // A failure here can leave some files new and others old or absent, which is why the message
  // calls the game incomplete.
  if (!WriteNewGameFiles(dir, game, error)) {
    out << "vautil: " << error << ". The game in " << dir.path() << " is incomplete; run vautil --new-game again.\n";
    return kVautilRefused;
  }

  // The setup and leftover lines wait until the game is written, so after a failure the output
  // holds only the error.
  if (setup_created) out << "Wrote " << kSetupFile << " with the default options.\n";
  if (setup_adopted) out << "Rebuilt " << kSetupFile << " of another program: default COM settings, its options kept.\n";
  if (!leftovers.empty()) out << "Removed the old game's leftovers: " << JoinNames(leftovers) << ".\n";
  if (!existing.empty()) out << "Replaced the old game.\n";
  int s = game.galaxy.map_size;
  // The counts and the year come from the game in memory, which has just been written. The seed is
  // printed so that the same galaxy can be generated again.
  out << "Created a new game of " << o.new_game << " empires in " << dir.path() << ": year " << game.header.year
      << ", " << s << " x " << s << " sectors, " << game.planets.size() << " planets, " << game.fleets.size()
      << " fleets.\n"
      << "Maintenance days: " << DaysText(game.header.maintenance_days) << ".\n"
      << "Files: " << kGalaxyMapFile << ", " << kPlanetFile << ", " << kFleetFile << ", " << kEmpireFile << ", "
      << kReportFile << ", " << kStarbaseFile << ", " << kIpbmFile << ", " << kMessageFile << ", " << kHeaderFile
      << ".\n"
      << "Random seed: " << ctx.rng.seed() << " (VA_SEED=" << ctx.rng.seed() << " gives the same galaxy).\n";
  return kVautilOk;
}

int RunVautil(VautilContext& ctx, const std::vector<std::string>& args) {
  VautilOptions options;
  std::string error;
  if (!ParseVautilArgs(args, options, error)) {
    ctx.out << "vautil: " << error << ". See vautil --help.\n";
    return kVautilUsage;
  }
  // Help wins over version, and both win over a new game: "--help --new-game 4" prints the text
  // and creates nothing.
  if (options.help) {
    ctx.out << VautilHelp();
    return kVautilOk;
  }
  if (options.version) {
    ctx.out << "vautil (Vorathi Ascendra) " << kGameVersion << "\n";
    return kVautilOk;
  }
  // 0 stands for a game size not asked for, and that leads to the screens.
  if (options.new_game != 0) return RunNewGameCommand(ctx, options);
  return RunSysopUtility(ctx);
}

}  // namespace va
