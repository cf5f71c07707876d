// Shared fixtures of the end-to-end tests: a temporary game directory and a
// way to run the built programs in it as a sysop would.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace va::test {

// Directory of the built programs (vautil, vamaint, vafix, vagame, vadump).
std::string BinDir();
std::string Program(const std::string& name);

struct RunResult {
  int exit_code = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string out;     // standard output and standard error, interleaved
};

struct RunOptions {
  std::string cwd;
  std::vector<std::pair<std::string, std::string>> env;  // added to the environment
  std::string input;                                     // fed to standard input, then closed
  int timeout_ms = 60000;                                // killed with SIGKILL after this
  std::string stderr_file;  // when set, standard error goes to this file instead of `out`
};

RunResult Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options);

std::string ReadFileText(const std::string& path);
std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

}  // namespace va::test
