// Sets fields of one planet record in a game directory, for end-to-end tests
// that need a planet in a given state.
//   va_planet_edit DIR PLANET field=value...
// fields: stored_points, production, potential, status, armies, owner.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamedb/file_names.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "platform/game_dir.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: va_planet_edit DIR PLANET field=value...\n");
    return 2;
  }
  va::GameDir dir(argv[1]);
  va::RecordFile<va::PlanetRecord> planets(dir, va::kPlanetFile);
  const int n = std::atoi(argv[2]);
  va::PlanetRecord p;
  if (!planets.Read(n, p)) {
    std::fprintf(stderr, "no planet %d\n", n);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) return 2;
    const std::string field = arg.substr(0, eq);
    const double value = std::atof(arg.c_str() + eq + 1);
    if (field == "stored_points") p.stored_points = value;
    else if (field == "production") p.production = value;
    else if (field == "potential") p.potential = static_cast<uint8_t>(value);
    else if (field == "status") p.status = static_cast<uint8_t>(value);
    else if (field == "armies") p.armies = static_cast<uint16_t>(value);
    else if (field == "owner") p.owner = static_cast<uint8_t>(value);
    else {
      std::fprintf(stderr, "unknown field %s\n", field.c_str());
      return 2;
    }
  }
  return planets.Write(n, p) ? 0 : 1;
}
