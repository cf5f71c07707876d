// Stands for a door sending a message: appends a message from empire FROM to
// empire TO's chain with the gamedb calls the door uses, under the door's
// tokens. Usage: va_send_message DIR FROM TO LINE...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/record_file.h"
#include "gamedb/text_records.h"
#include "gamedb/tokens.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: va_send_message DIR FROM TO LINE...\n");
    return 2;
  }
  va::GameDir dir(argv[1]);
  const int from = std::atoi(argv[2]);
  const int to = std::atoi(argv[3]);
  std::vector<std::string> lines(argv + 4, argv + argc);
  lines.push_back("<end of transmission>");
  if (dir.CreateExclusive(va::kDoorMessagesTok, std::vector<uint8_t>{0}) != va::GameDir::CreateResult::kCreated ||
      dir.CreateExclusive(va::kPlayerTok, std::vector<uint8_t>{0}) != va::GameDir::CreateResult::kCreated) {
    std::fprintf(stderr, "va_send_message: the tokens are taken\n");
    return 1;
  }
  va::GameHeader header;
  va::RecordFile<va::GameHeader>(dir, va::kHeaderFile).Read(1, header);
  va::RecordFile<va::EmpireRecord> empires(dir, va::kEmpireFile);
  va::RecordFile<va::MessageRecord> messages(dir, va::kMessageFile);
  va::EmpireRecord empire;
  int k = 0;
  if (empires.Read(to, empire)) {
    va::MessageRecord common;
    common.year = header.year;
    common.sender = static_cast<uint8_t>(from);
    k = va::AppendTextItem<va::MessageChain>(messages, empire, lines, common);
    if (k != 0 && !empires.Write(to, empire)) k = 0;
  }
  dir.Remove(va::kPlayerTok);
  dir.Remove(va::kDoorMessagesTok);
  if (k == 0) {
    std::fprintf(stderr, "va_send_message: not sent\n");
    return 1;
  }
  std::printf("%d\n", k);
  return 0;
}
