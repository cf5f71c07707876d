// How long one cache line read at random takes on this machine, for working
// sets of growing size: a chase through a random cycle of lines, so that
// each read waits for the one before. Shows where the caches end and how
// much of the shared cache the host leaves at the moment.
//   build/bin/line_latency
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct alignas(64) Line {
  size_t next;
};

double NanosecondsPerRead(size_t bytes) {
  const size_t n = bytes / sizeof(Line);
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937_64(1));
  std::vector<Line> lines(n);
  for (size_t i = 0; i < n; ++i) lines[order[i]].next = order[(i + 1) % n];
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) at = lines[at].next;  // once round, to warm up
  constexpr size_t kReads = 4'000'000;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < kReads; ++i) at = lines[at].next;
  const auto end = std::chrono::steady_clock::now();
  // The chase's end is used, so that the loop stays.
  if (at == n) std::puts("");
  return std::chrono::duration<double, std::nano>(end - start).count() / kReads;
}

}  // namespace

int main() {
  std::printf("working set   ns per read\n");
  for (size_t kib : {256, 768, 2048, 4096, 8192, 16384, 32768, 131072})
    std::printf("%8zu KiB   %8.1f\n", kib, NanosecondsPerRead(kib * 1024));
}
