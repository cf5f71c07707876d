#include "maint/report_filing.h"

#include <algorithm>
#include <cstring>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"

namespace va {
namespace {

constexpr size_t kMaxItemLines = 255;  // the line count is a byte

}  // namespace

void ReportFiler::Fail() {
  failed_ = true;
  block_.clear();
  relinks_.clear();
  file_.Close();
  out_.ShowAndLog("Unable to write to disk");
  out_.ShowAndLog("Maintenance aborting");
}

bool ReportFiler::Open() {
  if (file_.is_open()) return true;
  if (!ctx_.dir.Exists(kReportFile)) {
    bool any_chain = false;
    for (const EmpireRecord& e : game_.empires) any_chain = any_chain || e.first_report != 0;
    if (any_chain) {
      out_.ShowAndLog("Unable to open results database - reinitializing");
      for (EmpireRecord& e : game_.empires) e.first_report = e.last_report = 0;
    }
    if (ctx_.dir.ReplaceAll(kReportFile, {})) ctx_.FileChanged();
  }
  file_ = ctx_.dir.OpenForUpdate(kReportFile);
  int64_t size = file_.Size();
  if (size < 0) {
    file_.Close();
    return false;
  }
  on_disk_ = static_cast<int>(size / static_cast<int64_t>(ReportRecord::kSize));
  tails_.assign(game_.empires.size() + 1, Tail{});
  return true;
}

// The empire's last report, read from the file the first time it is needed
// (or when its link no longer names the record known).
void ReportFiler::KnowTail(int empire, Tail& tail) {
  const EmpireRecord& e = game_.Empire(empire);
  int last = e.last_report;
  if (tail.number != 0 && tail.number == last) return;
  tail = Tail{};
  tail.number = last;
  int count = on_disk_ + static_cast<int>(block_.size() / ReportRecord::kSize);
  if (e.first_report == 0 || last < 1 || last > count) return;
  if (last > on_disk_) {
    size_t at = static_cast<size_t>(last - on_disk_ - 1) * ReportRecord::kSize;
    std::copy_n(block_.begin() + static_cast<ptrdiff_t>(at), ReportRecord::kSize, tail.bytes.begin());
    tail.exists = true;
    return;
  }
  tail.exists = file_.ReadAt(static_cast<int64_t>(last - 1) * ReportRecord::kSize, tail.bytes);
}

// Each line becomes a record written straight into the block: the line count,
// the text (at most 72 characters), the link back to the chain's last report
// and the year; the bytes past the text stay zero.
void ReportFiler::Deliver(int empire, const ReportLines& lines) {
  if (failed_ || empire < 1 || empire > game_.EmpireCount() || lines.empty()) return;
  if (game_.Empire(empire).ownership != kPlayer) return;
  if (!Open()) return Fail();
  size_t count = std::min(lines.size(), kMaxItemLines);
  Tail& tail = tails_[empire];
  KnowTail(empire, tail);

  EmpireRecord& addressee = game_.Empire(empire);
  const int k = on_disk_ + static_cast<int>(block_.size() / ReportRecord::kSize) + 1;
  const int32_t prev = tail.exists ? tail.number : 0;
  const size_t at = block_.size();
  block_.resize(at + count * ReportRecord::kSize);
  for (size_t i = 0; i < count; ++i) {
    MutableBytes r(block_.data() + at + i * ReportRecord::kSize, ReportRecord::kSize);
    // An overlong report keeps its closing line.
    std::string_view text = i + 1 == count ? lines.back() : lines[i];
    size_t length = std::min(text.size(), kTextLineCap);
    PutU8(r, ReportRecord::kLinesAt, static_cast<uint8_t>(count));
    PutU8(r, ReportRecord::kTextAt, static_cast<uint8_t>(length));
    if (length) std::memcpy(r.data() + ReportRecord::kTextAt + 1, text.data(), length);
    PutI32(r, ReportRecord::kPrevAt, prev);
    PutU16(r, ReportRecord::kYearAt, game_.header.year);
  }
  if (tail.exists) {
    PutI32(tail.bytes, ReportRecord::kNextAt, k);
    if (tail.number > on_disk_) {
      std::copy(tail.bytes.begin(), tail.bytes.end(),
                block_.begin() + static_cast<ptrdiff_t>(tail.number - on_disk_ - 1) * ReportRecord::kSize);
    } else {
      relinks_.push_back({tail.number, tail.bytes});
    }
  } else {
    addressee.first_report = k;
  }
  addressee.last_report = k;
  tail.number = k;
  tail.exists = true;
  std::copy_n(block_.begin() + static_cast<ptrdiff_t>(at), ReportRecord::kSize, tail.bytes.begin());
  ++filed_;
  if (block_.size() >= kBlockBytes) Flush();
}

bool ReportFiler::Flush() {
  if (failed_) return false;
  if (!file_.is_open()) return true;
  if (!block_.empty()) {
    if (!file_.WriteAt(static_cast<int64_t>(on_disk_) * ReportRecord::kSize, block_)) {
      Fail();
      return false;
    }
    ctx_.FileChanged();
    on_disk_ += static_cast<int>(block_.size() / ReportRecord::kSize);
    block_.clear();
  }
  // Only now that the records are there do the old last reports point at them.
  for (const Relink& r : relinks_) {
    if (!file_.WriteAt(static_cast<int64_t>(r.number - 1) * ReportRecord::kSize, r.bytes)) {
      Fail();
      return false;
    }
    ctx_.FileChanged();
  }
  relinks_.clear();
  return true;
}

bool ReportFiler::Close() {
  bool ok = Flush();
  if (file_.is_open() && !file_.Close() && ok) {
    Fail();
    ok = false;
  }
  tails_.clear();
  return ok;
}

std::vector<std::string> ComposeNotice(std::string_view text) {
  ReportComposer report(1, 3000);
  report.AddLine(kMaintenanceSender);
  report.Append(text);
  report.EndOfTransmission();
  return report.lines().ToStrings();
}

void SendNoticeToAll(GameState& game, ReportSink& sink, std::string_view text) {
  ReportLines lines(ComposeNotice(text));
  for (int e = 1; e <= game.EmpireCount(); ++e)
    if (game.Empire(e).ownership == kPlayer) sink.Deliver(e, lines);
}

}  // namespace va
