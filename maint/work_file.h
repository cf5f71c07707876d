// The work file Main.Tem: one 25-byte WorkRecord of sighting marks per
// work-list object. The marks are read from the table in memory; once a year
// the records whose bytes differ from what the file holds are written, so
// that marking a sighting or a move costs no file operation of its own.
//
// The file is scratch for one run: nothing reads it after a crash (a killed
// run is restored from the backups), so it is made and written without
// fsyncs, and held open from its creation to its deletion.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedb/text_records.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "platform/game_dir.h"
#include "rules/rules_context.h"

namespace va {

class WorkFile : public SeenMarks {
 public:
  // Changed records closer than this many unchanged records (about a page)
  // go out in one write: the scratch file is deleted within the run, so its
  // bytes are copies into the page cache, cheaper than more system calls.
  static constexpr int kMergeGap = 164;

  WorkFile(MaintContext& ctx, MaintOutput& out) : ctx_(ctx), out_(out) {}

  // "Creating main work file...": `records` all-zero records. False when the
  // file cannot be created.
  bool Create(int records);
  // "Closing main work file...", "Deleting main work file...".
  void CloseAndDelete();
  // Deletes the file without the progress lines (a run that aborts).
  void Discard();

  void Flush() override;

 private:
  // Whether record r's bytes in memory differ from the file's.
  bool Differs(int record) const;
  bool WriteRun(size_t from, size_t to);

  MaintContext& ctx_;
  MaintOutput& out_;
  GameFile file_;
  // The file's bytes as last written (its size is the file's size).
  std::vector<uint8_t> written_;
  std::vector<int> changed_;  // kept between flushes for its storage
  bool open_ = false;
  bool write_error_reported_ = false;
};

}  // namespace va
