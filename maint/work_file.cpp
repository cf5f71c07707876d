#include "maint/work_file.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "gamedb/file_names.h"

namespace va {

bool WorkFile::Create(int records) {
  out_.Show("Creating main work file...");
  Reset(records);
  file_.Close();
  // A file left by a killed run goes first, so the new one starts empty.
  if (ctx_.dir.Exists(kWorkFile)) {
    if (!ctx_.dir.Remove(kWorkFile)) return false;
    ctx_.FileChanged();
  }
  file_ = ctx_.dir.OpenForUpdate(kWorkFile);
  if (!file_.is_open()) return false;
  const int64_t bytes = static_cast<int64_t>(Size()) * WorkRecord::kSize;
  // Writing the last byte sizes the file; the bytes before it read as zeros.
  const uint8_t zero = 0;
  if ((bytes > 0 && !file_.WriteAt(bytes - 1, std::span<const uint8_t>(&zero, 1))) || file_.Size() != bytes) {
    file_.Close();
    ctx_.dir.Remove(kWorkFile);
    return false;
  }
  ctx_.FileChanged();
  written_.assign(static_cast<size_t>(bytes), 0);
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
  file_.Close();
  written_.clear();
  if (ctx_.dir.Remove(kWorkFile)) ctx_.FileChanged();
}

bool WorkFile::Differs(int record) const {
  const size_t at = static_cast<size_t>(record - 1) * WorkRecord::kSize;
  // Records added since the last write extend the file.
  if (at + WorkRecord::kSize > written_.size()) return true;
  return std::memcmp(Image(record), written_.data() + at, WorkRecord::kSize) != 0;
}

// One write from the first to the last of changed_[from..to]; the records
// between them are unchanged, so the file's copy is brought up to date for
// the changed ones alone. Records that failed to go out are tried again at
// the next flush.
bool WorkFile::WriteRun(size_t from, size_t to) {
  const int first = changed_[from], last = changed_[to];
  const size_t at = static_cast<size_t>(first - 1) * WorkRecord::kSize;
  const size_t length = static_cast<size_t>(last - first + 1) * WorkRecord::kSize;
  if (!file_.WriteAt(static_cast<int64_t>(at), std::span<const uint8_t>(Image(first), length))) {
    for (size_t k = from; k <= to; ++k) MarkChangedAgain(changed_[k]);
    return false;
  }
  if (written_.size() < at + length) written_.resize(at + length, 0);
  for (size_t k = from; k <= to; ++k) {
    const int r = changed_[k];
    std::memcpy(written_.data() + static_cast<size_t>(r - 1) * WorkRecord::kSize, Image(r), WorkRecord::kSize);
  }
  ctx_.FileChanged();
  return true;
}

void WorkFile::Flush() {
  if (!open_) return;
  TakeChanged(changed_);
  // A record may hold again what it held at the last write: only those that
  // really differ are written, runs about a page apart in one write.
  size_t n = 0;
  for (int r : changed_)
    if (Differs(r)) changed_[n++] = r;
  changed_.resize(n);
  bool ok = true;
  size_t run = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n && changed_[i + 1] - changed_[i] - 1 < kMergeGap) continue;
    ok = WriteRun(run, i) && ok;
    run = i + 1;
  }
  if (ok) return;
  // The marks in memory are the ones the run reads, so the run goes on.
  if (!write_error_reported_) out_.ShowAndLog("I/O error writing file \"Main.Tem\"");
  write_error_reported_ = true;
}

}  // namespace va
