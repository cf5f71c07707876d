// A game data file as a flat array of fixed-size records: record k (from 1)
// at byte (k - 1) x size. A trailing partial record is not a record.
#pragma once

#include <string>
#include <vector>

#include "platform/game_dir.h"

namespace va {

template <class Record>
class RecordFile {
 public:
  RecordFile(GameDir& dir, std::string name) : dir_(dir), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool Exists() const { return dir_.Exists(name_); }
  // Whole records in the file; 0 when absent.
  int Count() const {
    int64_t size = dir_.Size(name_);
    return size <= 0 ? 0 : static_cast<int>(size / static_cast<int64_t>(Record::kSize));
  }
  // True when the size is not a whole number of records.
  bool HasPartialRecord() const {
    int64_t size = dir_.Size(name_);
    return size > 0 && size % static_cast<int64_t>(Record::kSize) != 0;
  }
  bool Read(int k, Record& out) const {
    if (k < 1) return false;
    std::vector<uint8_t> bytes(Record::kSize);
    if (!dir_.ReadAt(name_, Offset(k), bytes)) return false;
    out = Record::Decode(bytes);
    return true;
  }
  bool Write(int k, const Record& record) {
    if (k < 1) return false;
    auto bytes = record.Encode();
    return dir_.WriteAt(name_, Offset(k), bytes);
  }
  // Appends at the end; returns the new record number, 0 on failure.
  int Append(const Record& record) {
    int64_t size = dir_.Size(name_);
    int k = size <= 0 ? 1 : static_cast<int>(size / static_cast<int64_t>(Record::kSize)) + 1;
    return Write(k, record) ? k : 0;
  }
  // Every whole record; false when the file is absent or unreadable.
  bool ReadAll(std::vector<Record>& out) const {
    out.clear();
    std::vector<uint8_t> bytes;
    if (!dir_.ReadAll(name_, bytes)) return false;
    out = DecodeAll(bytes);
    return true;
  }
  // Every whole record of bytes read from such a file.
  static std::vector<Record> DecodeAll(const std::vector<uint8_t>& bytes) {
    std::vector<Record> out;
    size_t n = bytes.size() / Record::kSize;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
      out.push_back(Record::Decode(Bytes(bytes.data() + i * Record::kSize, Record::kSize)));
    return out;
  }
  static int64_t Offset(int k) { return static_cast<int64_t>(k - 1) * static_cast<int64_t>(Record::kSize); }
  // Replaces the whole file atomically.
  bool ReplaceAll(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * Record::kSize);
    for (const Record& r : records) {
      auto b = r.Encode();
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return dir_.ReplaceAll(name_, bytes);
  }

 private:
  GameDir& dir_;
  std::string name_;
};

}  // namespace va
