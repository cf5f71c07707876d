// Test fixture: a fresh game directory under /tmp, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/game_dir.h"

namespace va::testing_dir {

class TempGameDir {
 public:
  TempGameDir() {
    char pattern[] = "/tmp/va_util_test_XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    path_ = mkdtemp(pattern);
  }
  ~TempGameDir() { std::filesystem::remove_all(path_); }
  // A copy would hold the same path, and the first destructor to run would delete the directory
  // under the other.
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  const std::string& path() const { return path_; }
  void Put(const std::string& name, const std::string& bytes = "x") const {
    // The temporary stream closes at the end of the statement, so the bytes can be read back once
    // Put returns.
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    // A missing file reads as "", just like an empty one; Has tells them apart.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int64_t Size(const std::string& name) const {
    std::error_code ec;
    auto size = std::filesystem::file_size(path_ + "/" + name, ec);
    return ec ? -1 : static_cast<int64_t>(size);
  }

 private:
  std::string path_;
};

}  // namespace va::testing_dir
