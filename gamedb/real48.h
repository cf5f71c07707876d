// The 6-byte real of every game file. Byte 0: exponent biased by 129 (0 means
// the value 0). Bytes 1..5: 39 mantissa bits, least significant byte first,
// with a hidden leading 1; the top bit of byte 5 is the sign.
//   value = (-1)^sign * (1 + m / 2^39) * 2^(exponent - 129)
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

using Real48Bytes = std::array<uint8_t, 6>;

double Real48ToDouble(Bytes six);
// Nearest 6-byte real; values too small for the format become 0, values too
// large become the largest magnitude the format holds.
Real48Bytes DoubleToReal48(double value);

// Record helpers: PutReal leaves the stored bytes alone when they already
// decode to `value`, so a zero whose mantissa bytes are not zero, or any real
// that did not change, is written back exactly as read.
inline double GetReal(Bytes b, size_t at) { return Real48ToDouble(b.subspan(at, 6)); }
void PutReal(MutableBytes b, size_t at, double value);

}  // namespace va
