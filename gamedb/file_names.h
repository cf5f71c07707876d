// The game's file names. Files are matched without regard to case; the mixed
// spellings are the ones messages show.
#pragma once

namespace va {

inline constexpr const char* kHeaderFile = "ascendra.dat";
inline constexpr const char* kSetupFile = "setup.dat";
inline constexpr const char* kEmpireFile = "player.dat";
inline constexpr const char* kPlanetFile = "planets.dat";
inline constexpr const char* kFleetFile = "fleets.dat";
inline constexpr const char* kStarbaseFile = "bases.dat";
inline constexpr const char* kIpbmFile = "ipbm.dat";
inline constexpr const char* kMessageFile = "messages.dat";
inline constexpr const char* kReportFile = "results.dat";
inline constexpr const char* kWorkFile = "Main.Tem";
inline constexpr const char* kErrorLogFile = "Errors.Txt";
inline constexpr const char* kRankingsFile = "Rankings.Txt";
inline constexpr const char* kGalaxyMapFile = "galaxy.map";

}  // namespace va
