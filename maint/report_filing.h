// Filing reports into the players' report chains in results.dat: each
// report is appended as an item with year = the current game year, and the
// empire's links are kept in memory (written to player.dat at the end of the
// run). Only player-controlled empires receive reports. A write error is
// fatal to the run: the filer stops filing and the driver ends with exit
// code 1.
//
// results.dat is opened once per run (maintenance holds Main.Tok, so no other
// program writes it meanwhile); its record count and each empire's last
// report are kept in memory, and the new records are composed in memory and
// written in large blocks. A block goes to the file before the old last
// reports on disk are linked to it, so every link on disk points at records
// that are there. Whatever is in memory when a run dies is covered by the
// backups taken before Move.Tok.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/text_records.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "platform/game_dir.h"
#include "rules/game_state.h"
#include "rules/report_composer.h"

namespace va {

class ReportFiler : public ReportSink {
 public:
  ReportFiler(MaintContext& ctx, MaintOutput& out, GameState& game) : ctx_(ctx), out_(out), game_(game) {}
  void Deliver(int empire, const ReportLines& lines) override;
  // Writes the reports held in memory and links them on disk. False (and
  // failed()) when a write failed.
  bool Flush();
  // Flushes and closes results.dat; the next report opens it again.
  bool Close();
  // A report could not be written ("Unable to write to disk" was logged).
  bool failed() const { return failed_; }
  // Reports filed so far in this run.
  int filed() const { return filed_; }

  // Bytes of new records held before they are written.
  static constexpr size_t kBlockBytes = 1 << 20;

 private:
  using RecordBytes = std::array<uint8_t, ReportRecord::kSize>;
  // The last report of an empire's chain as this run knows it.
  struct Tail {
    int number = 0;         // its record number; 0 = not looked at yet
    bool exists = false;    // the chain has a readable last report there
    RecordBytes bytes{};    // its record, when it is on disk
  };
  struct Relink {
    int number;             // a record on disk
    RecordBytes bytes;      // with its new link
  };
  bool Open();
  void LearnTail(int empire, Tail& tail);
  void Fail();
  // Records in the file and in the block.
  int RecordCount() const { return on_disk_ + static_cast<int>(block_used_ / ReportRecord::kSize); }
  uint8_t* BlockRecord(int number) {
    return block_.get() + static_cast<size_t>(number - on_disk_ - 1) * ReportRecord::kSize;
  }

  MaintContext& ctx_;
  MaintOutput& out_;
  GameState& game_;
  GameFile file_;
  int on_disk_ = 0;              // records in the file
  // Records on_disk_ + 1 ... not yet written: the first block_used_ bytes.
  // The block has room for a whole report past kBlockBytes, so that a
  // report's records are written straight into it.
  // Its room is left uninitialised: only written bytes are ever read.
  std::unique_ptr<uint8_t[]> block_;
  size_t block_used_ = 0;
  std::vector<Tail> tails_;      // [empire]
  std::vector<Relink> relinks_;  // old last reports on disk to link to the block
  bool failed_ = false;
  int filed_ = 0;
};

// A notice from the maintenance program: its sender line, the text as one
// paragraph, and "<end of transmission>".
std::vector<std::string> ComposeNotice(std::string_view text);

// Sends the notice to every empire in order (only players receive it).
void SendNoticeToAll(GameState& game, ReportSink& sink, std::string_view text);

}  // namespace va
