/*
 * Produces pseudo-random 64-bit words in blocks: a refill renews the kN state words in place by
 * the 64-bit Mersenne Twister recurrence and writes a tempered copy of each to the output buffer.
 * The portable, SSE2, AVX2 and AVX-512 refills must give identical words, so that a seed yields
 * the same sequence on every processor. The first refill picks the widest form the processor
 * supports and keeps it for the whole process. Seeds come from VA_SEED or, failing that, from the
 * clock.
 */
#include "platform/rng.h"

#include <cstdlib>
#include <string>

#include "platform/clock.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define VA_RNG_X86 1
#endif

namespace va {

namespace {

constexpr int kN = Mt19937_64::kWords;
constexpr int kM = 156;
constexpr uint64_t kMatrix = 0xB5026F5AA96619E9ull;
constexpr uint64_t kUpper = ~uint64_t{0} << 31;
constexpr uint64_t kLower = (uint64_t{1} << 31) - 1;
constexpr uint64_t kTemperB = 0x71D67FFFEDA60000ull;
constexpr uint64_t kTemperC = 0xFFF7EEE000000000ull;
constexpr uint64_t kTemperD = 0x5555555555555555ull;

// New word from the word it replaces (hi), its successor (lo) and the word
// kM further on (far), as the recurrence defines it.
inline uint64_t Twist(uint64_t hi, uint64_t lo, uint64_t far) {
  uint64_t y = (hi & kUpper) | (lo & kLower);
  // lo & 1 is also bit 0 of y, the bit the shift drops. An odd lo gives 0 - 1, all ones, and lets
  // the whole matrix through; an even one gives 0, so no branch is needed.
  return far ^ (y >> 1) ^ ((uint64_t{0} - (lo & 1)) & kMatrix);
}

// Applied to the output only: the state must keep the untempered words, which the next refill
// builds on.
inline uint64_t Temper(uint64_t y) {
  y ^= (y >> 29) & kTemperD;
  y ^= (y << 17) & kTemperB;
  y ^= (y << 37) & kTemperC;
  return y ^ (y >> 43);
}

// The words the vector loops leave over, and the last word, which wraps to
// the renewed first one.
inline void FinishScalar(uint64_t* __restrict x, uint64_t* __restrict out, int from) {
  // k + kM - kN points behind k: with kN at 312, word 156 takes word 0 as its far word, which must
  // already be renewed. The last word then reads words 0 and 155, both renewed.
  for (int k = from; k < kN - 1; ++k) out[k] = Temper(x[k] = Twist(x[k], x[k + 1], x[k + kM - kN]));
  x[kN - 1] = Twist(x[kN - 1], x[0], x[kM - 1]);
  out[kN - 1] = Temper(x[kN - 1]);
}

// Words below kN - kM read their far word ahead, the rest read it behind,
// already renewed; neither loop reads a word it has written, so each
// vectorizes as it stands.
void RefillPortable(uint64_t* __restrict x, uint64_t* __restrict out) {
  for (int k = 0; k < kN - kM; ++k) out[k] = Temper(x[k] = Twist(x[k], x[k + 1], x[k + kM]));
  FinishScalar(x, out, kN - kM);
}

#ifdef VA_RNG_X86

// 0 - (lo & 1) picks the matrix without a 64-bit compare, which SSE2 lacks.
inline __m128i Twist2(__m128i hi, __m128i lo, __m128i far) {
  const __m128i upper = _mm_set1_epi64x(static_cast<int64_t>(kUpper));
  const __m128i lower = _mm_set1_epi64x(static_cast<int64_t>(kLower));
  const __m128i one = _mm_set1_epi64x(1);
  const __m128i matrix = _mm_set1_epi64x(static_cast<int64_t>(kMatrix));
  __m128i y = _mm_or_si128(_mm_and_si128(hi, upper), _mm_and_si128(lo, lower));
  __m128i odd = _mm_sub_epi64(_mm_setzero_si128(), _mm_and_si128(lo, one));
  return _mm_xor_si128(_mm_xor_si128(far, _mm_srli_epi64(y, 1)), _mm_and_si128(odd, matrix));
}

inline __m128i Temper2(__m128i y) {
  y = _mm_xor_si128(y, _mm_and_si128(_mm_srli_epi64(y, 29), _mm_set1_epi64x(static_cast<int64_t>(kTemperD))));
  y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi64(y, 17), _mm_set1_epi64x(static_cast<int64_t>(kTemperB))));
  y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi64(y, 37), _mm_set1_epi64x(static_cast<int64_t>(kTemperC))));
  return _mm_xor_si128(y, _mm_srli_epi64(y, 43));
}

// Loads all three inputs before storing, because the recurrence needs the old successors: at k =
// 0, lo holds words 1 and 2 as they were. k and far must be even for the aligned accesses.
inline void Step2(uint64_t* x, uint64_t* out, int k, int far) {
  __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(x + k));
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k + 1));
  __m128i f = _mm_load_si128(reinterpret_cast<const __m128i*>(x + far));
  __m128i v = Twist2(hi, lo, f);
  _mm_store_si128(reinterpret_cast<__m128i*>(x + k), v);
  _mm_store_si128(reinterpret_cast<__m128i*>(out + k), Temper2(v));
}

// kM and kN - kM are even, so with the 16-byte aligned arrays every load but
// the successor's is aligned.
void RefillSse2(uint64_t* __restrict x, uint64_t* __restrict out) {
  int k = 0;
  for (; k < kN - kM; k += 2) Step2(x, out, k, k + kM);
  // The bound keeps the last word out, since its successor is word 0: with kN at 312 the final
  // pair starts at 308 and FinishScalar takes over at 310.
  for (; k + 2 <= kN - 1; k += 2) Step2(x, out, k, k + kM - kN);
  FinishScalar(x, out, k);
}

__attribute__((target("avx2"))) inline __m256i Twist4(__m256i hi, __m256i lo, __m256i far) {
  const __m256i upper = _mm256_set1_epi64x(static_cast<int64_t>(kUpper));
  const __m256i lower = _mm256_set1_epi64x(static_cast<int64_t>(kLower));
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i matrix = _mm256_set1_epi64x(static_cast<int64_t>(kMatrix));
  __m256i y = _mm256_or_si256(_mm256_and_si256(hi, upper), _mm256_and_si256(lo, lower));
  __m256i odd = _mm256_sub_epi64(_mm256_setzero_si256(), _mm256_and_si256(lo, one));
  return _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi64(y, 1)), _mm256_and_si256(odd, matrix));
}

__attribute__((target("avx2"))) inline __m256i Temper4(__m256i y) {
  y = _mm256_xor_si256(
      y, _mm256_and_si256(_mm256_srli_epi64(y, 29), _mm256_set1_epi64x(static_cast<int64_t>(kTemperD))));
  y = _mm256_xor_si256(
      y, _mm256_and_si256(_mm256_slli_epi64(y, 17), _mm256_set1_epi64x(static_cast<int64_t>(kTemperB))));
  y = _mm256_xor_si256(
      y, _mm256_and_si256(_mm256_slli_epi64(y, 37), _mm256_set1_epi64x(static_cast<int64_t>(kTemperC))));
  return _mm256_xor_si256(y, _mm256_srli_epi64(y, 43));
}

// Needs x and out aligned to 32 bytes and k a multiple of 4, for the aligned load of hi and the
// two aligned stores.
__attribute__((target("avx2"))) inline void Step4(uint64_t* x, uint64_t* out, int k, int far) {
  __m256i hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(x + k));
  __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + k + 1));
  __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + far));
  __m256i v = Twist4(hi, lo, f);
  _mm256_store_si256(reinterpret_cast<__m256i*>(x + k), v);
  _mm256_store_si256(reinterpret_cast<__m256i*>(out + k), Temper4(v));
}

// kN - kM is a multiple of 4: the first loop ends exactly where the far
// word starts to lie behind.
__attribute__((target("avx2"))) void RefillAvx2(uint64_t* __restrict x, uint64_t* __restrict out) {
  int k = 0;
  for (; k < kN - kM; k += 4) Step4(x, out, k, k + kM);
  for (; k + 4 <= kN - 1; k += 4) Step4(x, out, k, k + kM - kN);
  FinishScalar(x, out, k);
}

static_assert((kN - kM) % 4 == 0 && kM % 2 == 0);

// Shifts through the zero-masked forms: GCC 12's plain 512-bit shifts warn of
// an uninitialized value inside its own header.
template <unsigned N>
__attribute__((target("avx512f"))) inline __m512i ShiftRight8(__m512i y) {
  return _mm512_maskz_srli_epi64(0xFF, y, N);
}
template <unsigned N>
__attribute__((target("avx512f"))) inline __m512i ShiftLeft8(__m512i y) {
  return _mm512_maskz_slli_epi64(0xFF, y, N);
}

__attribute__((target("avx512f"))) inline __m512i Twist8(__m512i hi, __m512i lo, __m512i far) {
  const __m512i upper = _mm512_set1_epi64(static_cast<int64_t>(kUpper));
  const __m512i lower = _mm512_set1_epi64(static_cast<int64_t>(kLower));
  const __m512i one = _mm512_set1_epi64(1);
  const __m512i matrix = _mm512_set1_epi64(static_cast<int64_t>(kMatrix));
  __m512i y = _mm512_or_si512(_mm512_and_si512(hi, upper), _mm512_and_si512(lo, lower));
  __m512i odd = _mm512_sub_epi64(_mm512_setzero_si512(), _mm512_and_si512(lo, one));
  return _mm512_xor_si512(_mm512_xor_si512(far, ShiftRight8<1>(y)), _mm512_and_si512(odd, matrix));
}

__attribute__((target("avx512f"))) inline __m512i Temper8(__m512i y) {
  y = _mm512_xor_si512(y, _mm512_and_si512(ShiftRight8<29>(y), _mm512_set1_epi64(static_cast<int64_t>(kTemperD))));
  y = _mm512_xor_si512(y, _mm512_and_si512(ShiftLeft8<17>(y), _mm512_set1_epi64(static_cast<int64_t>(kTemperB))));
  y = _mm512_xor_si512(y, _mm512_and_si512(ShiftLeft8<37>(y), _mm512_set1_epi64(static_cast<int64_t>(kTemperC))));
  return _mm512_xor_si512(y, ShiftRight8<43>(y));
}

__attribute__((target("avx512f"))) inline void Step8(uint64_t* x, uint64_t* out, int k, int far) {
  __m512i hi = _mm512_loadu_si512(x + k);
  __m512i lo = _mm512_loadu_si512(x + k + 1);
  __m512i f = _mm512_loadu_si512(x + far);
  __m512i v = Twist8(hi, lo, f);
  _mm512_storeu_si512(x + k, v);
  _mm512_storeu_si512(out + k, Temper8(v));
}

// kN - kM is 4 more than a multiple of 8: one step of 4 ends the first loop
// exactly where the far word starts to lie behind.
__attribute__((target("avx512f"))) void RefillAvx512(uint64_t* __restrict x, uint64_t* __restrict out) {
  int k = 0;
  for (; k + 8 <= kN - kM; k += 8) Step8(x, out, k, k + kM);
  // With kN at 312 the loop above stops at 152, as another step of 8 would read far words 308 to
  // 315, past the end. Step4 covers words 152 to 155 and brings its alignment needs along.
  for (; k < kN - kM; k += 4) Step4(x, out, k, k + kM);
  for (; k + 8 <= kN - 1; k += 8) Step8(x, out, k, k + kM - kN);
  FinishScalar(x, out, k);
}

#endif  // VA_RNG_X86

// Lists the widest form first, since Fill takes entry 0, and ends with a null entry; the five
// slots hold four variants plus that end mark. SSE2 goes in without a check because it is part of
// x86-64.
const rng_detail::RefillVariant* BuildVariants() {
  static rng_detail::RefillVariant list[5];
  int n = 0;
#ifdef VA_RNG_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) list[n++] = {"avx512", RefillAvx512};
  if (__builtin_cpu_supports("avx2")) list[n++] = {"avx2", RefillAvx2};
  list[n++] = {"sse2", RefillSse2};
#endif
  list[n++] = {"portable", RefillPortable};
  list[n] = {nullptr, nullptr};
  return list;
}

}  // namespace

namespace rng_detail {

// The local static runs BuildVariants once, even when several threads call; calling it directly
// would rewrite the shared list.
const RefillVariant* RefillVariants() {
  static const RefillVariant* list = BuildVariants();
  return list;
}

void SeedState(uint64_t seed, uint64_t* state) {
  state[0] = seed;
  // Arithmetic wraps modulo 2^64. Adding i keeps a zero seed from giving an all-zero state, which
  // the recurrence could never leave: seed 0 starts 0, 1, 6364136223846793007.
  for (int i = 1; i < kN; ++i) state[i] = 6364136223846793005ull * (state[i - 1] ^ (state[i - 1] >> 62)) + i;
}

}  // namespace rng_detail

Mt19937_64::Mt19937_64(uint64_t seed) { rng_detail::SeedState(seed, state_); }

namespace {
void Fill(uint64_t* state, uint64_t* out) {
  static const rng_detail::RefillFn fill = rng_detail::RefillVariants()[0].fn;
  fill(state, out);
}
}  // namespace

// Drops whatever is still unread, so the buffer should be used up first. The fresh block starts at
// kAhead; its first word is returned and next_ moves past it.
uint64_t Mt19937_64::RefillAndDraw() {
  Fill(state_, buf_ + kAhead);
  next_ = kAhead + 1;
  return buf_[kAhead];
}

// Keeps the sequence unbroken by moving the unread words to just before kAhead, where the fresh
// block begins: with 3 left they land at kAhead - 3, and next_ starts there. left must not exceed
// kAhead, and the copy has to come before Fill, which overwrites the buffer from kAhead on.
void Mt19937_64::RefillKeeping() {
  const uint32_t left = kEnd - next_;
  for (uint32_t i = 0; i < left; ++i) buf_[kAhead - left + i] = buf_[next_ + i];
  Fill(state_, buf_ + kAhead);
  next_ = kAhead - left;
}

Rng MakeRng(Clock& clock) {
  if (const char* text = std::getenv("VA_SEED")) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    // The number must run to the end of the text: an empty value or 12x falls through to the clock
    // seed, while one too large for strtoull becomes its maximum.
    if (end != text && *end == '\0') return Rng(v);
  }
  LocalTime t = clock.Now();
  // The product is formed first, then XORed with the monotonic milliseconds, so that two starts
  // within one second can still get different seeds.
  uint64_t seed = static_cast<uint64_t>(EpochSecondsFromCivil(t)) * 1000003u ^
                  static_cast<uint64_t>(clock.MonotonicMs());
  return Rng(seed);
}

}  // namespace va
