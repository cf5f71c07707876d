#include "gamedb/real48.h"

#include <cmath>
#include <cstring>

namespace va {

double Real48ToDouble(Bytes six) {
  int exponent = six[0];
  if (exponent == 0) return 0.0;
  uint64_t mantissa = 0;
  for (int i = 5; i >= 1; --i) mantissa = (mantissa << 8) | six[i];
  uint64_t sign = (mantissa >> 39) & 1;
  mantissa &= (uint64_t{1} << 39) - 1;
  // (1 + m / 2^39) * 2^(exponent - 129) is always a normal double, exactly:
  // its bits are put together instead of computed.
  uint64_t bits = (sign << 63) | (static_cast<uint64_t>(exponent - 129 + 1023) << 52) | (mantissa << 13);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Real48Bytes DoubleToReal48(double value) {
  Real48Bytes out{};
  if (value == 0.0 || std::isnan(value)) return out;
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  int e2 = 0;
  double fraction = std::frexp(magnitude, &e2);  // magnitude = fraction * 2^e2, fraction in [0.5, 1)
  // (1 + m/2^39) * 2^(E-129) with 1 + m/2^39 = 2 * fraction.
  int exponent = e2 - 1 + 129;
  uint64_t mantissa = 0;
  if (std::isinf(magnitude) || exponent > 255) {
    exponent = 255;
    mantissa = (uint64_t{1} << 39) - 1;
  } else {
    double scaled = (2.0 * fraction - 1.0) * std::ldexp(1.0, 39);
    mantissa = static_cast<uint64_t>(std::llround(scaled));
    if (mantissa >> 39) {  // rounding carried into the hidden bit
      mantissa = 0;
      ++exponent;
      if (exponent > 255) {
        exponent = 255;
        mantissa = (uint64_t{1} << 39) - 1;
      }
    }
    if (exponent < 1) return out;
  }
  if (negative) mantissa |= uint64_t{1} << 39;
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<uint8_t>(mantissa & 0xFF);
    mantissa >>= 8;
  }
  return out;
}

// The same for any fraction, through the conversion itself; StorableFraction
// hands it those beyond its inline case (none, below 0, tiny or huge: only a
// damaged record or a rounding error gives them).
double StorableFractionByConversion(double fraction) {
  if (!(fraction > 0)) return 0.0;
  double stored = Real48ToDouble(DoubleToReal48(fraction));
  if (stored >= 1.0) return 1.0 - std::ldexp(1.0, -40);
  return stored;
}

void PutReal(MutableBytes b, size_t at, double value) {
  if (Real48ToDouble(Bytes(b.data() + at, 6)) == value) return;
  Real48Bytes six = DoubleToReal48(value);
  std::memcpy(b.data() + at, six.data(), 6);
}

}  // namespace va
