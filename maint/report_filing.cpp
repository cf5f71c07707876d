#include "maint/report_filing.h"

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

// results.dat as one report is filed: the new item's records are collected
// and written in one go, before the old last report is linked to them (so a
// crash never leaves a link to records that are not there). Every write is
// counted as a change of the file.
class ReportStore {
 public:
  explicit ReportStore(MaintContext& ctx) : ctx_(ctx), file_(ctx.dir, kReportFile), on_disk_(file_.Count()) {}
  int Count() const { return on_disk_ + static_cast<int>(pending_.size()); }
  bool Read(int k, ReportRecord& r) const {
    if (k > on_disk_ && k <= Count()) {
      r = pending_[k - on_disk_ - 1];
      return true;
    }
    return file_.Read(k, r);
  }
  bool Write(int k, const ReportRecord& r) {
    if (k == Count() + 1) {
      pending_.push_back(r);
      return true;
    }
    if (k > on_disk_ && k <= Count()) {
      pending_[k - on_disk_ - 1] = r;
      return true;
    }
    if (!Flush() || !file_.Write(k, r)) return false;
    ctx_.FileChanged();
    return true;
  }
  bool Flush() {
    if (pending_.empty()) return true;
    std::vector<uint8_t> bytes;
    bytes.reserve(pending_.size() * ReportRecord::kSize);
    for (const ReportRecord& r : pending_) {
      auto b = r.Encode();
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    if (!ctx_.dir.WriteAt(kReportFile, static_cast<int64_t>(on_disk_) * ReportRecord::kSize, bytes)) return false;
    ctx_.FileChanged();
    on_disk_ += static_cast<int>(pending_.size());
    pending_.clear();
    return true;
  }

 private:
  MaintContext& ctx_;
  RecordFile<ReportRecord> file_;
  int on_disk_;
  std::vector<ReportRecord> pending_;
};

constexpr size_t kMaxItemLines = 255;  // the line count is a byte

}  // namespace

void ReportFiler::Deliver(int empire, const std::vector<std::string>& lines) {
  if (failed_ || empire < 1 || empire > game_.EmpireCount() || lines.empty()) return;
  if (game_.Empire(empire).ownership != kPlayer) return;
  if (!ctx_.dir.Exists(kReportFile)) {
    bool any_chain = false;
    for (const EmpireRecord& e : game_.empires) any_chain = any_chain || e.first_report != 0;
    if (any_chain) {
      out_.ShowAndLog("Unable to open results database - reinitializing");
      for (EmpireRecord& e : game_.empires) e.first_report = e.last_report = 0;
    }
    if (ctx_.dir.ReplaceAll(kReportFile, {})) ctx_.FileChanged();
  }
  std::vector<std::string> item = lines;
  if (item.size() > kMaxItemLines) {
    // Keep the closing line of an overlong report.
    item.resize(kMaxItemLines - 1);
    item.push_back(lines.back());
  }
  ReportRecord common;
  common.year = game_.header.year;
  ReportStore store(ctx_);
  EmpireRecord& addressee = game_.Empire(empire);
  const EmpireRecord before = addressee;
  if (AppendTextItem<ReportChain>(store, addressee, item, common) != 0 && store.Flush()) {
    ++filed_;
    return;
  }
  addressee = before;
  failed_ = true;
  out_.ShowAndLog("Unable to write to disk");
  out_.ShowAndLog("Maintenance aborting");
}

std::vector<std::string> ComposeNotice(std::string_view text) {
  ReportComposer report(1, 3000);
  report.AddLine(kMaintenanceSender);
  report.Append(text);
  report.EndOfTransmission();
  return report.lines();
}

void SendNoticeToAll(GameState& game, ReportSink& sink, std::string_view text) {
  std::vector<std::string> lines = ComposeNotice(text);
  for (int e = 1; e <= game.EmpireCount(); ++e)
    if (game.Empire(e).ownership == kPlayer) sink.Deliver(e, lines);
}

}  // namespace va
