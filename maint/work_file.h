// The work file Main.Tem: one 25-byte WorkRecord of sighting marks per
// work-list object. The marks are read from a copy in memory; every change is
// written through to the file.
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
  void Write(int record, const WorkRecord& marks) override;
  int Add() override;
  int Size() const { return static_cast<int>(marks_.size()); }

 private:
  void WriteRecord(int record);
  MaintContext& ctx_;
  MaintOutput& out_;
  std::vector<WorkRecord> marks_;
  bool open_ = false;
  bool write_error_reported_ = false;
};

}  // namespace va
