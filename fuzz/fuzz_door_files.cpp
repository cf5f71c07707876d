// Door-file readers: the input split into lines as every text kind and read
// by each kind's layout, read as a PCBOARD.SYS record, and read from disk
// through the search of a directory. Fields must stay within their sizes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "door/door_files.h"
#include "fuzz/fuzz_input.h"

namespace {

void CheckData(const va::DoorFileData& data) {
  if (data.callerFirstName.size() > 255 || data.callerFullName.size() != 25) std::abort();
}

va::fuzz::ScratchGameDir& Scratch() {
  static va::fuzz::ScratchGameDir dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto lines = va::SplitDoorFileLines(bytes);
  for (int i = 0; i < va::kDoorFileKindCount; ++i) {
    va::DoorFileData out;
    if (va::ParseTextDoorFile(va::kDoorFileKinds[i].kind, lines, out) == va::DoorFileStatus::kOk) CheckData(out);
  }
  {
    va::DoorFileData out;
    if (va::ParsePcboardRecord(bytes, out) == va::DoorFileStatus::kOk) CheckData(out);
    int16_t minutes = 0;
    int toEvent = 0;
    va::ApplyEventClamp(out, size % 1440, 5, minutes, toEvent);
  }
  for (const auto& line : lines) {
    uint8_t port = 0;
    va::ParsePortField(line, port);
    va::ParseSpeedField(line);
    va::ParseMinutesField(line, true);
    std::string first, full;
    va::ParseNameField(line, first, full);
  }
  // The same bytes on disk under one of the searched names, found by the search.
  const auto& scratch = Scratch();
  scratch.Clear();
  static const char* const kNames[] = {"DOOR.SYS", "door32.sys", "DORINFO1.DEF", "CHAIN.TXT", "CALLINFO.BBS",
                                       "PCBOARD.SYS", "INFO.BBS", "SFDOORS.DAT"};
  const char* name = kNames[size % std::size(kNames)];
  std::ofstream(scratch.path() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  va::DoorFileLocation where;
  where.directory = scratch.path() + "/";
  const auto result = va::ReadDoorFile(where);
  if (result.status == va::DoorFileStatus::kOk) CheckData(result.data);
  va::DoorFileError(result.status, result.where);
  return 0;
}
