// The 6-byte real of every game file. Byte 0: exponent biased by 129 (0 means
// the value 0). Bytes 1..5: 39 mantissa bits, least significant byte first,
// with a hidden leading 1; the top bit of byte 5 is the sign.
//   value = (-1)^sign * (1 + m / 2^39) * 2^(exponent - 129)
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
// rounding error of a subtraction) becomes 0. Movement stores every moved
// unit's fractions each week, so the usual case is done here, inline: the
// rounding of the conversion (39 of the 52 mantissa bits, halves away from
// zero, a carry into the exponent) on the bits. The rest is rare (cold).
[[gnu::cold]] double StorableFractionByConversion(double fraction);
inline double StorableFraction(double fraction) {
  uint64_t bits = std::bit_cast<uint64_t>(fraction);
  // Positive with an exponent in -120 .. 120 is one unsigned comparison of
  // the bits: sign clear, biased exponent 903 .. 1143.
  constexpr uint64_t kLowest = uint64_t{1023 - 120} << 52, kSpan = uint64_t{241} << 52;
  if (bits - kLowest >= kSpan) return StorableFractionByConversion(fraction);
  bits = (bits + (uint64_t{1} << 12)) & ~((uint64_t{1} << 13) - 1);
  // 1 - 2^-40 (the mantissa's 39 bits all set, one exponent below 1) is the
  // largest rounded value below 1, and positive doubles order as their bits:
  // the smaller of the two bit patterns is the stored fraction.
  constexpr uint64_t kBelowOne = std::bit_cast<uint64_t>(1.0 - 0x1p-40);
  return std::bit_cast<double>(bits < kBelowOne ? bits : kBelowOne);
}

// Record helpers: PutReal leaves the stored bytes alone when they already
// decode to `value`, so a zero whose mantissa bytes are not zero, or any real
// that did not change, is written back exactly as read.
inline double GetReal(Bytes b, size_t at) { return Real48ToDouble(b.subspan(at, 6)); }
void PutReal(MutableBytes b, size_t at, double value);

}  // namespace va
