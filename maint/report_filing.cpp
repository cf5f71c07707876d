#include "maint/report_filing.h"

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

// results.dat, with every write counted as a change of the file.
class ReportStore {
 public:
  ReportStore(MaintContext& ctx) : ctx_(ctx), file_(ctx.dir, kReportFile) {}
  int Count() const { return file_.Count(); }
  bool Read(int k, ReportRecord& r) const { return file_.Read(k, r); }
  bool Write(int k, const ReportRecord& r) {
    bool ok = file_.Write(k, r);
    if (ok) ctx_.FileChanged();
    return ok;
  }

 private:
  MaintContext& ctx_;
  RecordFile<ReportRecord> file_;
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
  if (AppendTextItem<ReportChain>(store, game_.Empire(empire), item, common) != 0) return;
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
