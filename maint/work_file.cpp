#include "maint/work_file.h"

#include <span>

#include "gamedb/file_names.h"

namespace va {

bool WorkFile::Create(int records) {
  out_.Show("Creating main work file...");
  Reset(records);
  std::vector<uint8_t> zeros(static_cast<size_t>(Size()) * WorkRecord::kSize, 0);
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

void WorkFile::Flush() {
  if (!open_) return;
  int first = 0, last = 0;
  TakeChanged(first, last);
  if (first == 0) return;
  std::span<const uint8_t> bytes(Image(first), static_cast<size_t>(last - first + 1) * WorkRecord::kSize);
  const int64_t offset = static_cast<int64_t>(first - 1) * WorkRecord::kSize;
  if (ctx_.dir.WriteAt(kWorkFile, offset, bytes)) {
    ctx_.FileChanged();
    return;
  }
  // The marks in memory are the ones the run reads, so the run goes on.
  if (!write_error_reported_) out_.ShowAndLog("I/O error writing file \"Main.Tem\"");
  write_error_reported_ = true;
}

}  // namespace va
