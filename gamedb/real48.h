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

// The fraction of a position as a record must hold it, in [0, 1) once
// stored: rounded to what the 6-byte real keeps, a value the format would
// round up to 1 becomes the largest real below 1, and anything below 0 (a
// rounding error of a subtraction) becomes 0.
double StorableFraction(double fraction);

// Record helpers: PutReal leaves the stored bytes alone when they already
// decode to `value`, so a zero whose mantissa bytes are not zero, or any real
// that did not change, is written back exactly as read.
inline double GetReal(Bytes b, size_t at) { return Real48ToDouble(b.subspan(at, 6)); }
void PutReal(MutableBytes b, size_t at, double value);

}  // namespace va
