#include "platform/keyboard.h"

#include <array>
#include <string_view>

namespace va {
namespace {

// The PC's glyphs for codes 0..255 (control codes shown as their symbols).
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0,
};

// Escape sequences of xterm, VT220 and the Linux console, and their keys.
struct KeySequence {
  std::string_view bytes;  // after the ESC
  int scan;
};
constexpr KeySequence kSequences[] = {
    // xterm and VT100 application mode
    {"OP", kScanF1}, {"OQ", kScanF2}, {"OR", kScanF3}, {"OS", kScanF4},
    {"[A", kScanUp}, {"[B", kScanDown}, {"[C", kScanRight}, {"[D", kScanLeft},
    {"OA", kScanUp}, {"OB", kScanDown}, {"OC", kScanRight}, {"OD", kScanLeft},
    {"[H", kScanHome}, {"[F", kScanEnd}, {"OH", kScanHome}, {"OF", kScanEnd},
    // VT220 editing keys and function keys
    {"[1~", kScanHome}, {"[2~", kScanIns}, {"[3~", kScanDel}, {"[4~", kScanEnd},
    {"[5~", kScanPgUp}, {"[6~", kScanPgDn}, {"[7~", kScanHome}, {"[8~", kScanEnd},
    {"[11~", kScanF1}, {"[12~", kScanF2}, {"[13~", kScanF3}, {"[14~", kScanF4},
    {"[15~", kScanF5}, {"[17~", kScanF6}, {"[18~", kScanF7}, {"[19~", kScanF8},
    {"[20~", kScanF9}, {"[21~", kScanF10},
    // Linux console
    {"[[A", kScanF1}, {"[[B", kScanF2}, {"[[C", kScanF3}, {"[[D", kScanF4},
    {"[[E", kScanF5},
    // rxvt: Ctrl with the arrows and editing keys
    {"Od", kScanCtrlLeft}, {"Oc", kScanCtrlRight}, {"[7^", kScanCtrlHome}, {"[8^", kScanCtrlEnd},
    {"[1^", kScanCtrlHome}, {"[4^", kScanCtrlEnd}, {"[5^", kScanCtrlPgUp}, {"[6^", kScanCtrlPgDn},
};

// Keys that xterm reports with the Ctrl modifier (ESC [ 1 ; 5 D and the
// like) and the PC has a code of their own for.
struct CtrlKey {
  int scan;
  int ctrl_scan;
};
constexpr CtrlKey kCtrlKeys[] = {
    {kScanLeft, kScanCtrlLeft}, {kScanRight, kScanCtrlRight}, {kScanHome, kScanCtrlHome},
    {kScanEnd, kScanCtrlEnd},   {kScanPgUp, kScanCtrlPgUp},   {kScanPgDn, kScanCtrlPgDn},
};

int FindSequence(std::string_view bytes) {
  for (const KeySequence& seq : kSequences)
    if (seq.bytes == bytes) return seq.scan;
  return -1;
}

// The scan of a key reported with a modifier: `plain` is the sequence with
// the modifier dropped, `modifier` xterm's number (5 = Ctrl, 2 = Shift, ...).
int ModifiedKey(std::string_view plain, int modifier) {
  int scan = FindSequence(plain);
  // ESC [ 1 ; 2 P: F1 to F4 carry a modifier in CSI form only.
  if (scan < 0 && plain.size() == 2 && plain[0] == '[') scan = FindSequence(std::string("O") + plain[1]);
  if (scan < 0) return -1;
  if (modifier == 5 || modifier == 6) {  // Ctrl, Ctrl+Shift
    for (const CtrlKey& k : kCtrlKeys)
      if (k.scan == scan) return k.ctrl_scan;
  }
  return scan;
}

bool IsFinal(uint8_t c) { return (c >= 0x40 && c <= 0x7E && c != '[') || c == '~'; }

}  // namespace

uint32_t UnicodeFromCp437(uint8_t code) { return kCp437[code]; }

int Cp437FromUnicode(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
  if (code_point < 0x20) return static_cast<int>(code_point);  // control keys
  for (int i = 128; i < 256; ++i) {
    if (kCp437[i] == code_point) return i;
  }
  return -1;
}

void KeyDecoder::DeliverText(uint8_t byte) {
  if (utf8_needed_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      utf8_.push_back(static_cast<char>(byte));
      if (--utf8_needed_ == 0) {
        const auto* b = reinterpret_cast<const uint8_t*>(utf8_.data());
        uint32_t cp = 0;
        if (utf8_.size() == 2) cp = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        if (utf8_.size() == 3) cp = ((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
        if (utf8_.size() == 4) cp = 0xFFFFFFFF;  // beyond the PC's characters
        const int key = Cp437FromUnicode(cp);
        if (key > 0) keys_.push_back(key);
        utf8_.clear();
      }
      return;
    }
    utf8_.clear();  // broken sequence: start afresh with this byte
    utf8_needed_ = 0;
  }
  if (byte < 0x80) {
    keys_.push_back(byte == 127 ? 8 : byte);  // DEL is the backspace key
  } else if ((byte & 0xE0) == 0xC0) {
    utf8_.assign(1, static_cast<char>(byte));
    utf8_needed_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    utf8_.assign(1, static_cast<char>(byte));
    utf8_needed_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    utf8_.assign(1, static_cast<char>(byte));
    utf8_needed_ = 3;
  }
}

void KeyDecoder::Feed(uint8_t byte) {
  if (held_.empty()) {
    if (byte == 27) {
      held_.assign(1, '\x1b');
    } else {
      DeliverText(byte);
    }
    return;
  }
  if (byte == 27 && held_.size() == 1) {
    // Esc Esc: the first one was a lone Esc.
    keys_.push_back(kKeyEsc);
    return;
  }
  held_.push_back(static_cast<char>(byte));
  Decide();
}

void KeyDecoder::Decide() {
  const std::string_view body = std::string_view(held_).substr(1);
  bool prefix = false;
  for (const KeySequence& seq : kSequences) {
    if (seq.bytes == body) {
      keys_.push_back(ExtendedKey(seq.scan));
      held_.clear();
      return;
    }
    if (seq.bytes.substr(0, body.size()) == body) prefix = true;
  }
  if (prefix) return;
  // A CSI or SS3 sequence we do not know: swallow it whole once it ends
  // (modifier variants such as ESC [ 1 ; 5 A included).
  const uint8_t last = static_cast<uint8_t>(body.back());
  const bool csi = body[0] == '[' || body[0] == 'O';
  if (csi && body.size() > 1 && IsFinal(last)) {
    // Keep the key itself for modified arrows and function keys.
    const size_t semi = body.find(';');
    if (semi != std::string_view::npos && body[0] == '[') {
      // ESC [ 1 ; 5 A is Up, ESC [ 15 ; 2 ~ is F5: the modifier follows the ';'.
      const std::string_view stem = last == '~' ? body.substr(0, semi) : body.substr(0, 1);
      std::string plain(stem);
      plain.push_back(static_cast<char>(last));
      int modifier = 0;
      for (size_t i = semi + 1; i + 1 < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
        modifier = modifier * 10 + (body[i] - '0');
      const int scan = ModifiedKey(plain, modifier);
      if (scan >= 0) keys_.push_back(ExtendedKey(scan));
    }
    held_.clear();
    return;
  }
  if (csi && body.size() < 8 && !(body.size() > 1 && last < 0x20)) return;  // still growing
  // Not a sequence: a lone Esc followed by ordinary keys (Alt-x and the like).
  keys_.push_back(kKeyEsc);
  const std::string rest(body);
  held_.clear();
  for (char c : rest) Feed(static_cast<uint8_t>(c));
}

void KeyDecoder::Flush() {
  if (held_.empty()) return;
  const std::string rest = held_.substr(1);
  held_.clear();
  keys_.push_back(kKeyEsc);
  for (char c : rest) Feed(static_cast<uint8_t>(c));
  if (!held_.empty()) Flush();
}

int KeyDecoder::Next() {
  if (keys_.empty()) return -1;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace va
