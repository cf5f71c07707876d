// Runs a fuzz target without libFuzzer: every corpus file once, then a
// bounded, seeded loop of mutations of them, so the same targets run in CTest
// on any compiler and a failure can be replayed from the seed.
//   fuzz_x --iterations N --seed S [--max-len L] DIR_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Input = std::vector<uint8_t>;

void AddFile(const std::filesystem::path& path, std::vector<Input>& corpus) {
  std::ifstream in(path, std::ios::binary);
  corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte flips, inserts, erases, copies within the input and splices with
// another corpus entry: the simple mutations that still reach deep code.
Input Mutate(const Input& base, const std::vector<Input>& corpus, std::mt19937& rng, size_t max_len) {
  Input out = base;
  const int steps = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < steps; ++i) {
    const size_t size = out.size();
    switch (rng() % 7) {
      case 0:
        if (size) out[rng() % size] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (size) out[rng() % size] = static_cast<uint8_t>(rng());
        break;
      case 2:
        if (out.size() < max_len) out.insert(out.begin() + (size ? rng() % (size + 1) : 0), static_cast<uint8_t>(rng()));
        break;
      case 3:
        if (size) {
          const size_t at = rng() % size;
          out.erase(out.begin() + at, out.begin() + std::min(size, at + 1 + rng() % 16));
        }
        break;
      case 4:
        if (size > 1 && out.size() < max_len) {
          const size_t from = rng() % size, len = 1 + rng() % std::min<size_t>(size - from, 32);
          Input piece(out.begin() + from, out.begin() + from + len);
          out.insert(out.begin() + rng() % (size + 1), piece.begin(), piece.end());
        }
        break;
      case 5: {
        const Input& other = corpus[rng() % corpus.size()];
        if (!other.empty()) {
          const size_t cut = size ? rng() % (size + 1) : 0;
          const size_t from = rng() % other.size();
          out.resize(cut);
          out.insert(out.end(), other.begin() + from, other.end());
        }
        break;
      }
      case 6: {
        // Interesting bytes: the ones parsers turn on.
        static const uint8_t kBytes[] = {0, 0xFF, 0x7F, 0x80, 27, '[', ';', '\r', '\n', 26, '0', '9', 'O', '~'};
        if (size) out[rng() % size] = kBytes[rng() % sizeof kBytes];
        break;
      }
    }
  }
  if (out.size() > max_len) out.resize(max_len);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long iterations = 1000;
  unsigned seed = 1;
  size_t max_len = 4096;
  std::vector<Input> corpus;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc) {
      iterations = std::atol(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atol(argv[++i]));
    } else if (!std::strcmp(argv[i], "--max-len") && i + 1 < argc) {
      max_len = static_cast<size_t>(std::atol(argv[++i]));
    } else if (std::filesystem::is_directory(argv[i])) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());  // the same order on every machine
      for (const auto& f : files) AddFile(f, corpus);
    } else {
      AddFile(argv[i], corpus);
    }
  }
  if (corpus.empty()) corpus.emplace_back();
  for (const Input& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());
  std::mt19937 rng(seed);
  for (long n = 0; n < iterations; ++n) {
    const Input input = Mutate(corpus[rng() % corpus.size()], corpus, rng, max_len);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus inputs and %ld mutations (seed %u): no fault\n", corpus.size(), iterations, seed);
  return 0;
}
