/*
 * Feeds byte strings to KeyDecoder and compares the keys that come out, then checks the CP437
 * table in both directions. Each string gets a fresh decoder, and a pause in the input is imitated
 * by calling Flush().
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace va {
namespace {

// Without the pause, an unfinished escape sequence stays held and is missing from the result.
// Next() returns -1 when the queue is empty, which ends the loop.
std::vector<int> Decode(const std::string& bytes, bool pause_after = true) {
  KeyDecoder d;
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c));
  if (pause_after) d.Flush();
  std::vector<int> keys;
  for (int k = d.Next(); k >= 0; k = d.Next()) keys.push_back(k);
  return keys;
}

TEST(KeyDecoder, TerminalSequences) {
  const std::pair<const char*, int> cases[] = {
      {"\x1bOP", kScanF1},    {"\x1b[11~", kScanF1},  {"\x1b[[A", kScanF1},   // xterm, VT220, Linux
      {"\x1bOQ", kScanF2},    {"\x1b[[B", kScanF2},   {"\x1b[19~", kScanF8},
      {"\x1b[21~", kScanF10}, {"\x1b[20~", kScanF9},  {"\x1b[[E", kScanF5},
      {"\x1b[A", kScanUp},    {"\x1bOB", kScanDown},  {"\x1b[C", kScanRight},
      {"\x1b[D", kScanLeft},  {"\x1b[H", kScanHome},  {"\x1b[1~", kScanHome},
      {"\x1b[F", kScanEnd},   {"\x1b[4~", kScanEnd},  {"\x1b[5~", kScanPgUp},
      {"\x1b[6~", kScanPgDn}, {"\x1b[2~", kScanIns},  {"\x1b[3~", kScanDel},
      {"\x1b[1;5A", kScanUp}, {"\x1b[15;2~", kScanF5},
      // Ctrl with arrows and editing keys: xterm's modifier 5, rxvt's own forms
      {"\x1b[1;5D", kScanCtrlLeft}, {"\x1b[1;5C", kScanCtrlRight}, {"\x1b[1;5H", kScanCtrlHome},
      {"\x1b[1;5F", kScanCtrlEnd},  {"\x1b[5;5~", kScanCtrlPgUp},  {"\x1b[6;5~", kScanCtrlPgDn},
      {"\x1bOd", kScanCtrlLeft},    {"\x1bOc", kScanCtrlRight},    {"\x1b[7^", kScanCtrlHome},
      {"\x1b[8^", kScanCtrlEnd},    {"\x1b[1;2D", kScanLeft},      {"\x1b[1;3H", kScanHome},
      // F1 to F4 with a modifier come in CSI form
      {"\x1b[1;2P", kScanF1}, {"\x1b[1;5S", kScanF4},
      // xterm's keypad Home and End in application mode, F1 to F4 in VT220 form
      {"\x1bOH", kScanHome}, {"\x1bOF", kScanEnd}, {"\x1b[14~", kScanF4},
  };
  // No Flush here: a sequence must yield its key on its own last byte. The message prints from
  // bytes + 1 to leave out the ESC.
  for (const auto& [bytes, scan] : cases) {
    EXPECT_EQ(Decode(bytes, false), std::vector<int>{ExtendedKey(scan)}) << bytes + 1;
  }
}

TEST(KeyDecoder, LoneEscAfterAPauseAndPlainKeys) {
  EXPECT_EQ(Decode("\x1b", false), std::vector<int>{});  // still waiting
  EXPECT_EQ(Decode("\x1b"), std::vector<int>{27});
  // The second Esc releases the first and is itself held as the start of the Up sequence.
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<int>{27, ExtendedKey(kScanUp)}));
  EXPECT_EQ(Decode("\x1bx"), (std::vector<int>{27, 'x'}));
  EXPECT_EQ(Decode("\x1b["), (std::vector<int>{27, '['}));
  EXPECT_EQ(Decode("a\r\x7f"), (std::vector<int>{'a', 13, 8}));
  // E2 94 80 assembles to 0x2500, code 196; C3 A9 to 0xE9, code 130.
  EXPECT_EQ(Decode("\xe2\x94\x80\xc3\xa9"), (std::vector<int>{196, 130}));  // box line, e acute
}

// Starts at 128 because lower codes do not all round-trip: 1 is shown as 0x263A, for which the
// reverse lookup gives -1.
TEST(Cp437, RoundTripsEveryHighCode) {
  for (int c = 128; c < 256; ++c) {
    EXPECT_EQ(Cp437FromUnicode(UnicodeFromCp437(static_cast<uint8_t>(c))), c) << c;
  }
  EXPECT_EQ(UnicodeFromCp437(179), 0x2502u);
  EXPECT_EQ(UnicodeFromCp437(219), 0x2588u);
}

}  // namespace
}  // namespace va
