// Sorting the most frequent words of a real corpus: with the Windows-like
// comparison (CompareStringW, NORM_IGNORECASE, as the lists' case-insensitive
// sorts use it) against ICU sort keys built once per word and compared with
// memcmp.  bench/run_word_sort_bench.sh makes the word file from dict-gcide.
//   CV_WORDS  the words, one a line, UTF-8 (default: /tmp/cv_bench_words.txt)
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/nls.h"
#include "platform/utf.h"

namespace {

std::vector<std::u16string> ReadWords(const char* path) {
  std::ifstream in(path);
  std::vector<std::u16string> w;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) w.push_back(cv::Utf8ToUtf16(line));
  std::shuffle(w.begin(), w.end(), std::mt19937(7));
  return w;
}

// 0: the corpus's most frequent words (CV_WORDS); 1: the whole word list
// /usr/share/dict/words (capitals, possessives and accented words).
const std::vector<std::u16string>& Words(int set = 0) {
  static const std::vector<std::u16string> frequent = [] {
    const char* path = std::getenv("CV_WORDS");
    return ReadWords(path ? path : "/tmp/cv_bench_words.txt");
  }();
  static const std::vector<std::u16string> word_list = ReadWords("/usr/share/dict/words");
  return set == 0 ? frequent : word_list;
}

void BM_WindowsLikeSort(benchmark::State& state) {
  const auto& words = Words(static_cast<int>(state.range(0)));
  if (words.empty()) {
    state.SkipWithError("no words (run bench/run_word_sort_bench.sh)");
    return;
  }
  for (auto _ : state) {
    auto v = words;
    std::sort(v.begin(), v.end(), [](const std::u16string& a, const std::u16string& b) {
      return cv::CompareStringW(0x0409, cv::NORM_IGNORECASE, a, b) == cv::CSTR_LESS_THAN;
    });
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_WindowsLikeSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IcuSortKeysSort(benchmark::State& state) {
  const auto& words = Words(static_cast<int>(state.range(0)));
  if (words.empty()) {
    state.SkipWithError("no words (run bench/run_word_sort_bench.sh)");
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollator, void (*)(UCollator*)> coll(ucol_open("en_US", &status), ucol_close);
  ucol_setStrength(coll.get(), UCOL_SECONDARY);
  for (auto _ : state) {
    // Keys built once per word, then sorted by memcmp.
    std::vector<std::string> keys(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      uint8_t buf[256];
      const int32_t n = ucol_getSortKey(coll.get(), reinterpret_cast<const UChar*>(words[i].data()),
                                        static_cast<int32_t>(words[i].size()), buf, sizeof buf);
      keys[i].assign(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(std::min<int32_t>(n, 256)));
    }
    std::vector<std::uint32_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_IcuSortKeysSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
