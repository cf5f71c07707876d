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
  WriteRecord(record);
}

int WorkFile::Add() {
  marks_.emplace_back();
  WriteRecord(Size());
  return Size();
}

void WorkFile::WriteRecord(int record) {
  if (!open_) return;
  auto bytes = marks_[record - 1].Encode();
  if (ctx_.dir.WriteAt(kWorkFile, static_cast<int64_t>(record - 1) * WorkRecord::kSize, bytes)) {
    ctx_.FileChanged();
    return;
  }
  // The marks in memory are the ones the run reads, so the run goes on.
  if (!write_error_reported_) out_.ShowAndLog("I/O error writing file \"Main.Tem\"");
  write_error_reported_ = true;
}

}  // namespace va
