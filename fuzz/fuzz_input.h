// Helpers shared by the fuzz targets: cutting one input into several pieces
// (one per file or per part), and a scratch directory under /dev/shm when it
// exists, so file-based targets stay fast.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace va::fuzz {

// Reads pieces off the front of the input: each a little-endian 16-bit
// length and that many bytes (fewer at the end of the input).
class Pieces {
 public:
  Pieces(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  std::vector<uint8_t> Next() {
    if (at_ + 2 > size_) {
      at_ = size_;
      return {};
    }
    size_t len = data_[at_] | (data_[at_ + 1] << 8);
    at_ += 2;
    len = std::min(len, size_ - at_);
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + len);
    at_ += len;
    return out;
  }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::span<const uint8_t> Rest() const { return {data_ + at_, size_ - at_}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A directory made once per process and emptied before each input.
class ScratchGameDir {
 public:
  ScratchGameDir() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
    std::string pattern =
        (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "va_fuzz_XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchGameDir() { std::filesystem::remove_all(path_); }
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace va::fuzz
