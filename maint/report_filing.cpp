#include "maint/report_filing.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gamedb/chains.h"
#include "gamedb/file_names.h"

namespace va {
namespace {

constexpr size_t kMaxItemLines = 255;  // the line count is a byte

// The text field of a record and what follows up to the year: the line's
// `length` characters (at most kTextLineCap), then zeros. `from` can be read
// for kSpan characters (see ReportLines::kReadableFromLine).
constexpr size_t kSpan = ReportRecord::kYearAt - (ReportRecord::kTextAt + 1);
static_assert(kSpan <= ReportLines::kReadableFromLine);

#if defined(__SSE2__)
// Ones over the first kSpan bytes, zeros over the next: the kSpan bytes from
// kSpan - length on keep a line's `length` characters and clear the rest.
constexpr std::array<uint8_t, 2 * kSpan> kKeepMask = [] {
  std::array<uint8_t, 2 * kSpan> mask{};
  for (size_t i = 0; i < kSpan; ++i) mask[i] = 0xff;
  return mask;
}();

// A whole span at once: the lines come in every length, and a copy of the
// length asked for branches on it.
void PutTextSpan(uint8_t* to, const char* from, size_t length) {
  static_assert(kSpan % 16 == 0);
  const uint8_t* keep = kKeepMask.data() + kSpan - length;
#pragma GCC unroll 5
  for (size_t k = 0; k < kSpan; k += 16) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_and_si128(text, mask));
  }
}
#else
void PutTextSpan(uint8_t* to, const char* from, size_t length) {
  std::memset(to, 0, kSpan);
  if (length) std::memcpy(to, from, length);
}
#endif

}  // namespace

void ReportFiler::Fail() {
  failed_ = true;
  block_used_ = 0;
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
  if (!block_) block_ = std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes + kMaxItemLines * ReportRecord::kSize);
  return true;
}

// Looks up the empire's last report: the first time it is needed, or when
// its link no longer names the record known.
void ReportFiler::LearnTail(int empire, Tail& tail) {
  const EmpireRecord& e = game_.Empire(empire);
  int last = e.last_report;
  tail = Tail{};
  tail.number = last;
  if (e.first_report == 0 || last < 1 || last > RecordCount()) return;
  // One in the block is linked there.
  tail.exists = last > on_disk_ || file_.ReadAt(static_cast<int64_t>(last - 1) * ReportRecord::kSize, tail.bytes);
}

// Each line becomes a record written straight into the block: the line count,
// the text (at most 72 characters), the link back to the chain's last report
// and the year; the bytes past the text stay zero.
void ReportFiler::Deliver(int empire, const ReportLines& lines) {
  if (failed_ || empire < 1 || empire > game_.EmpireCount() || lines.empty()) return;
  if (game_.Empire(empire).ownership != kPlayer) return;
  if (!file_.is_open() && !Open()) return Fail();
  size_t count = std::min(lines.size(), kMaxItemLines);
  Tail& tail = tails_[empire];
  if (tail.number == 0 || tail.number != game_.Empire(empire).last_report) LearnTail(empire, tail);

  EmpireRecord& addressee = game_.Empire(empire);
  const int k = RecordCount() + 1;
  const int32_t prev = tail.exists ? tail.number : 0;
  const uint16_t year = game_.header.year;
  uint8_t* r = block_.get() + block_used_;
  for (size_t i = 0; i < count; ++i, r += ReportRecord::kSize) {
    // An overlong report keeps its closing line.
    std::string_view text = i + 1 == count ? lines.back() : lines[i];
    size_t length = std::min(text.size(), kTextLineCap);
    MutableBytes record(r, ReportRecord::kSize);
    PutU8(record, ReportRecord::kLinesAt, static_cast<uint8_t>(count));
    PutU8(record, ReportRecord::kTextAt, static_cast<uint8_t>(length));
    // Also zeroes the link forward.
    PutTextSpan(r + ReportRecord::kTextAt + 1, text.data(), length);
    PutI32(record, ReportRecord::kPrevAt, prev);
    PutU16(record, ReportRecord::kYearAt, year);
  }
  block_used_ += count * ReportRecord::kSize;
  if (tail.exists) {
    if (tail.number > on_disk_) {
      PutI32(MutableBytes(BlockRecord(tail.number), ReportRecord::kSize), ReportRecord::kNextAt, k);
    } else {
      PutI32(tail.bytes, ReportRecord::kNextAt, k);
      relinks_.push_back({tail.number, tail.bytes});
    }
  } else {
    addressee.first_report = k;
  }
  addressee.last_report = k;
  tail.number = k;
  tail.exists = true;
  ++filed_;
  if (block_used_ >= kBlockBytes) Flush();
}

bool ReportFiler::Flush() {
  if (failed_) return false;
  if (!file_.is_open()) return true;
  if (block_used_ != 0) {
    if (!file_.WriteAt(static_cast<int64_t>(on_disk_) * ReportRecord::kSize,
                       std::span<const uint8_t>(block_.get(), block_used_))) {
      Fail();
      return false;
    }
    ctx_.FileChanged();
    // The last reports written keep their records, to be linked on disk.
    for (Tail& tail : tails_)
      if (tail.exists && tail.number > on_disk_)
        std::memcpy(tail.bytes.data(), BlockRecord(tail.number), ReportRecord::kSize);
    on_disk_ = RecordCount();
    block_used_ = 0;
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
