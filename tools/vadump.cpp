// vadump [DIR] [FILE...]: prints game files as readable records.
#include <iostream>

#include "gamedb/version.h"
#include "tools/dump.h"

// Bad arguments exit with 2, which keeps them apart from the 1 that RunVadump gives for a broken
// chain or an empty directory. When both flags are set, the version wins over the help.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  va::VadumpArgs parsed;
  std::string error;
  if (!va::ParseVadumpArgs(args, parsed, error)) {
    std::cout << "vadump: " << error << "\n" << va::VadumpHelp();
    return 2;
  }
  if (parsed.version) {
    std::cout << "vadump (Vorathi Ascendra) " << va::kGameVersion << "\n";
    return 0;
  }
  if (parsed.help) {
    std::cout << va::VadumpHelp();
    return 0;
  }
  va::GameDir dir(parsed.dir);
  return va::RunVadump(dir, parsed.files, std::cout);
}
