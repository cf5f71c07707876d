// The ANSI interpreter: the input sent through the door's output routine
// (which collects sequences and carries them out on the local screen) and
// each piece applied directly as one sequence. The local cursor must stay
// on the screen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "door/ansi.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_session.h"
#include "platform/game_dir.h"
#include "platform/screen.h"

namespace {

void CheckCursor(const va::DoorSession& s) {
  const va::Screen& screen = const_cast<va::DoorSession&>(s).screen();
  if (screen.CursorCol() < 1 || screen.CursorCol() > va::Screen::kWidth || screen.CursorRow() < 1 ||
      screen.CursorRow() > va::Screen::kHeight)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  va::GameDir dir(".");
  va::fuzz::FuzzCall call(dir);
  va::fuzz::Pieces pieces(data, size);
  call.OpenRemote((pieces.Byte() & 1) != 0);
  for (int i = 0; i < 8; ++i) {
    const auto piece = pieces.Next();
    if (piece.empty()) break;
    std::string sequence = "\x1b[";
    sequence.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    va::ApplyAnsiLocally(call.s, sequence);
    CheckCursor(call.s);
  }
  const auto rest = pieces.Rest();
  va::SendText(call.s, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  CheckCursor(call.s);
  va::AttributeToAnsi(call.s, size & 0xFF);
  return 0;
}
