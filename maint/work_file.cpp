#include "maint/work_file.h"

#include "gamedb/file_names.h"

namespace va {

bool WorkFile::Create(int records) {
  out_.Show("Creating main work file...");
  marks_.assign(records < 0 ? 0 : records, WorkRecord{});
  std::vector<uint8_t> zeros(marks_.size() * WorkRecord::kSize, 0);
  if (!ctx_.dir.ReplaceAll(kWorkFile, zeros)) return false;
  ctx_.FileChanged();
  open_ = true;
  return true;
}

void WorkFile::CloseAndDelete() {
  out_.Show("Closing main work file...");
  out_.Show("Deleting main work file...");
  Discard();
}

void WorkFile::Discard() {
  if (!open_) return;
  open_ = false;
  if (ctx_.dir.Remove(kWorkFile)) ctx_.FileChanged();
}

WorkRecord WorkFile::Read(int record) {
  return record >= 1 && record <= Size() ? marks_[record - 1] : WorkRecord{};
}

void WorkFile::Write(int record, const WorkRecord& marks) {
  if (record < 1 || record > Size()) return;
  marks_[record - 1] = marks;
  MarkChanged(record);
}

int WorkFile::Add() {
  marks_.emplace_back();
  MarkChanged(Size());
  return Size();
}

void WorkFile::MarkChanged(int record) {
  if (changed_first_ == 0 || record < changed_first_) changed_first_ = record;
  if (record > changed_last_) changed_last_ = record;
}

void WorkFile::Flush() {
  if (!open_ || changed_first_ == 0) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(changed_last_ - changed_first_ + 1) * WorkRecord::kSize);
  for (int k = changed_first_; k <= changed_last_; ++k) {
    auto record = marks_[k - 1].Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  const int64_t offset = static_cast<int64_t>(changed_first_ - 1) * WorkRecord::kSize;
  changed_first_ = changed_last_ = 0;
  if (ctx_.dir.WriteAt(kWorkFile, offset, bytes)) {
    ctx_.FileChanged();
    return;
  }
  // The marks in memory are the ones the run reads, so the run goes on.
  if (!write_error_reported_) out_.ShowAndLog("I/O error writing file \"Main.Tem\"");
  write_error_reported_ = true;
}

}  // namespace va
