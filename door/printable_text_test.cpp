#include "door/printable_text.h"

#include <gtest/gtest.h>

#include "door/prompts.h"
#include "door/session_test_fixture.h"

namespace va {
namespace {

TEST(PrintableText, DropsWhatWouldDriveAnotherTerminal) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Star Lords", "Star Lords"},
      {"\x1b[2J\x1b[1;31mRed\x1b[0m", "Red"},      // clear screen and colours
      {"\x1b[12;40HAt", "At"},                     // cursor placement
      {"up\x1bOAdown", "updown"},                  // a cursor key in keypad mode
      {"lone\x1b!", "lone!"},                      // ESC alone: only the ESC goes
      {"half\x1b[12", "half"},                     // a sequence cut off at the end
      {"bell\x07\x07", "bell"},
      {"\x01" "cRed", "cRed"},                     // Ctrl-A codes
      {"tab\there", "tabhere"},
      {"del\x7f", "del"},
      {"\x1b[31\rnext", "next"},                   // a control ends a broken sequence and goes too
      {"Caf\x82 \xb3", "Caf\x82 \xb3"},            // the PC's own characters stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.in;
}

TEST(ReadLine, TypedEscapeSequencesAreNotText) {
  struct Case {
    std::string typed;
    std::string line;
  };
  const Case cases[] = {
      {"Jo\x1b[A\x1b[Dhn\x07\x01!\r", "John!"},   // arrows, BEL and Ctrl-A dropped
      {"Jox\bhn\x7f\x7fhn\r", "John"},            // backspace and DEL erase
      {"\x1b[11~F1\r", "F1"},                     // a function key's sequence
      {"ab\x1b[\r", "ab"},                        // Return ends a broken sequence and the line
      {"a\x1b" "b\r", "ab"},                      // a lone ESC
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type(c.typed);
    ReadLine(f.s);
    EXPECT_EQ(f.s.stacked, c.line) << c.typed;
    EXPECT_EQ(f.s.stacked, PrintableText(f.s.stacked)) << c.typed;
    EXPECT_EQ(f.Sent().find('\x1b'), std::string::npos) << c.typed;  // nothing of it echoed
  }
}

}  // namespace
}  // namespace va
