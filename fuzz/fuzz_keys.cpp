// The key decoder and the line input. The first piece goes through the
// decoder, with a pause (Flush) after each chunk the piece marks; every key
// must be a CP437 code or an extended key. The rest is typed by a caller
// into the door's line input, yes/no and number questions until he hangs up.
#include <cstdint>
#include <cstdlib>

#include "door/prompts.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_session.h"
#include "platform/game_dir.h"
#include "platform/keyboard.h"

namespace {

void Drain(va::KeyDecoder& decoder) {
  while (decoder.HasKey()) {
    const int key = decoder.Next();
    // NUL (Ctrl-@) comes through as key 0, as on the PC.
    const bool ordinary = key >= 0 && key <= 255;
    const bool extended = va::IsExtendedKey(key) && key <= (va::kExtendedKey | 0xFF);
    if (!ordinary && !extended) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  va::fuzz::Pieces pieces(data, size);
  {
    va::KeyDecoder decoder;
    for (uint8_t b : pieces.Next()) {
      if (b == 0xFE) {
        decoder.Flush();  // a pause on the line
      } else {
        decoder.Feed(b);
      }
      Drain(decoder);
    }
    decoder.Flush();
    Drain(decoder);
    if (decoder.Holding()) std::abort();
  }

  va::GameDir dir(".");
  va::fuzz::FuzzCall call(dir);
  call.OpenRemote((pieces.Byte() & 1) != 0);
  const auto typed = pieces.Rest();
  call.Type(typed.data(), typed.size());
  // Every question a command screen asks, in turn, until the line drops.
  for (int round = 0; round < 64 && !call.s.call.doorClosing; ++round) {
    switch (round % 4) {
      case 0:
        va::ReadLine(call.s);
        // A line holds at most 255 characters, none of them a control character.
        if (call.s.stacked.size() > 255) std::abort();
        for (unsigned char c : call.s.stacked)
          if (c < 32 || c == 127) std::abort();
        break;
      case 1:
        va::NextCommand(call.s);
        break;
      case 2:
        va::AskYesNo(call.s, "Continue", round % 3 == 0 ? va::kDefaultYes : va::kNoDefault);
        break;
      case 3: {
        bool aborted = false;
        const int32_t n = va::AskNumber(call.s, "How many", -5, 30000, 7, round % 8 == 3, &aborted);
        if (!aborted && !call.s.call.doorClosing && (n < -5 || n > 30000)) std::abort();
        break;
      }
    }
  }
  return 0;
}
