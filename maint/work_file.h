// The work file Main.Tem: one 25-byte WorkRecord of sighting marks per
// work-list object. The marks are read from the table in memory; the records
// changed since the last flush go to the file in one write (once a week), so
// that marking a sighting or a move costs no file operation of its own.
#pragma once

#include <vector>

#include "gamedb/text_records.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "rules/rules_context.h"

namespace va {

class WorkFile : public SeenMarks {
 public:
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
  MaintContext& ctx_;
  MaintOutput& out_;
  bool open_ = false;
  bool write_error_reported_ = false;
};

}  // namespace va
