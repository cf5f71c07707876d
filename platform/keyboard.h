// PC key codes and the decoder that turns a terminal's input bytes into them.
// A key is an int: 1..255 is an ordinary CP437 character, kExtendedKey | scan
// is an extended key (the PC's 0 followed by its scan code).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace va {

constexpr int kExtendedKey = 0x100;
constexpr int ExtendedKey(int scan) { return kExtendedKey | scan; }
constexpr bool IsExtendedKey(int key) { return (key & kExtendedKey) != 0; }
constexpr int ScanCode(int key) { return key & 0xFF; }

// Scan codes of the extended keys the door and the utility know.
enum ScanCodes : int {
  kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63,
  kScanF6 = 64, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68,
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75,
  kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
  kScanIns = 82, kScanDel = 83,
  kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118, kScanCtrlHome = 119, kScanCtrlPgUp = 132,
};

constexpr int kKeyEsc = 27;

// Decodes xterm, VT220 and Linux-console input. Feed bytes as they arrive;
// complete keys come out of Next(). An Esc that starts no known sequence is
// held until Flush() says no more bytes came within a short pause, and is then
// delivered as a lone Esc (followed by whatever was held after it).
class KeyDecoder {
 public:
  void Feed(uint8_t byte);
  // No byte arrived during the pause: release what is held.
  void Flush();
  // True while a started escape sequence waits for more bytes.
  bool Holding() const { return !held_.empty(); }
  bool HasKey() const { return !keys_.empty(); }
  // Next decoded key, or -1.
  int Next();

 private:
  void Decide();
  void DeliverText(uint8_t byte);

  std::string held_;        // bytes of an escape sequence being matched
  std::string utf8_;        // bytes of a UTF-8 character being assembled
  int utf8_needed_ = 0;
  std::deque<int> keys_;
};

// CP437 code for a Unicode code point, or -1 when it has none.
int Cp437FromUnicode(uint32_t code_point);
// Unicode code point shown for a CP437 code (the PC's glyphs, 0..31 included).
uint32_t UnicodeFromCp437(uint8_t code);

}  // namespace va
