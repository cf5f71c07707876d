// The work file Main.Tem: one 25-byte WorkRecord of sighting marks per
// work-list object. The marks are read from a copy in memory; the records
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

  WorkRecord Read(int record) override;
  uint8_t Mark(int record, int empire) override {
    return record >= 1 && record <= Size() ? marks_[record - 1].seen_by[empire] : 0;
  }
  void Write(int record, const WorkRecord& marks) override;
  int Add() override;
  void Flush() override;
  int Size() const { return static_cast<int>(marks_.size()); }

 private:
  void MarkChanged(int record);
  MaintContext& ctx_;
  MaintOutput& out_;
  std::vector<WorkRecord> marks_;
  bool open_ = false;
  bool write_error_reported_ = false;
  int changed_first_ = 0;  // records changed since the last flush, 0 = none
  int changed_last_ = 0;
};

}  // namespace va
