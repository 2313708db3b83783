#include "tools/results_merge.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "tools/tool_support.h"

namespace cv::tool {

namespace {

Int64 Sum(Int64 a, Int64 b) {
  Int64 s = 0;
  if (__builtin_add_overflow(a, b, &s)) throw TToolError("the counts add up beyond 2^63");
  return s;
}

Integer Sum32(Integer a, Integer b) {
  Integer s = 0;
  if (__builtin_add_overflow(a, b, &s)) throw TToolError("the text counts add up beyond 2^31");
  return s;
}

// Adds the entries of `more` to `into` by folded key, `at` numbering into's
// entries by their folded keys in the order of into (a word counter, whose
// entry numbers are exactly that); `add` adds one entry to another.
template <typename T, typename Key, typename Add>
void AddEntries(std::vector<T>& into, TWordFrequencyCounter& at, std::vector<T>&& more, Key key, Add add) {
  auto take = [&](std::vector<T>& from) {
    for (T& e : from) {
      const std::size_t fresh = at.Distinct();
      const std::uint32_t k = at.AddWordEntry(key(e));
      if (k == fresh)
        into.push_back(std::move(e));
      else if (k < into.size())
        add(into[k], e);
      // else an empty word, which is no entry of a list
    }
    from.clear();
  };
  if (into.empty()) {
    // The first list is taken as it is; it is indexed when a second comes.
    into.swap(more);
    more.clear();
    at.Clear();
    return;
  }
  if (at.Distinct() != into.size()) {
    // The entries `into` held before the first addition go through the
    // index like the others, so two of them with one folded key become one.
    std::vector<T> held;
    held.swap(into);
    at.Clear();
    take(held);
  }
  take(more);
}

const string& WordOf(const TWordCount& e) { return e.word; }
const string& WordOfType(const TCollocateType& t) { return t.word; }

void AddCount(TWordCount& a, const TWordCount& b) {
  a.freq = Sum(a.freq, b.freq);
  a.texts = Sum32(a.texts, b.texts);
}

void AddTypeCount(TCollocateType& a, const TCollocateType& b) {
  a.freq = Sum(a.freq, b.freq);
  a.obs = Sum(a.obs, b.obs);
}

}  // namespace

void SortByFrequency(std::vector<TWordCount>& e, std::size_t top) {
  // Ties in a stable, locale-free order: the folded words by code unit.  The
  // folded words go to one buffer and the sort moves small records, so
  // comparing two entries touches no strings of the list.
  //
  // With top, only the entries as frequent as the top-th are folded and
  // sorted (every other one comes after all of them, in no set order), so
  // a short list printed from a large one costs about a pass over the
  // frequencies.
  std::vector<std::size_t> chosen;
  if (top > 0 && top < e.size()) {
    std::vector<Int64> freqs(e.size());
    for (std::size_t i = 0; i < e.size(); ++i) freqs[i] = e[i].freq;
    std::nth_element(freqs.begin(), freqs.begin() + static_cast<std::ptrdiff_t>(top - 1), freqs.end(),
                     std::greater<Int64>());
    const Int64 least = freqs[top - 1];
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i].freq >= least) chosen.push_back(i);
  } else {
    chosen.resize(e.size());
    for (std::size_t i = 0; i < e.size(); ++i) chosen[i] = i;
  }
  std::size_t units = 0;
  for (std::size_t i : chosen) units += e[i].word.size();
  std::vector<char16_t> folded(units);
  struct TKey {
    Int64 freq;
    const char16_t* key;
    std::size_t len;
    std::size_t at;
  };
  std::vector<TKey> keys(chosen.size());
  std::size_t used = 0;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const std::size_t i = chosen[k];
    const string& w = e[i].word;
    FoldUnits(w.data(), w.size(), folded.data() + used);
    keys[k] = {e[i].freq, folded.data() + used, w.size(), i};
    used += w.size();
  }
  const auto before = [](const TKey& a, const TKey& b) {
    if (a.freq != b.freq) return a.freq > b.freq;
    return std::u16string_view(a.key, a.len) < std::u16string_view(b.key, b.len);
  };
  if (top > 0 && top < e.size()) {
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(std::min(top, keys.size())),
                      keys.end(), before);
    // The first `top` go to the front in order; the entries they displace
    // take the places they leave, so only about 2 * top entries move.
    std::vector<TWordCount> head(top);
    std::vector<char> stays(top, 0);  // a front place that one of the first `top` holds
    std::vector<std::size_t> left;    // the places of the others of them
    for (std::size_t k = 0; k < top; ++k) {
      const std::size_t at = keys[k].at;
      head[k] = std::move(e[at]);
      if (at < top)
        stays[at] = 1;
      else
        left.push_back(at);
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < top; ++i)
      if (!stays[i]) e[left[next++]] = std::move(e[i]);
    for (std::size_t k = 0; k < top; ++k) e[k] = std::move(head[k]);
    return;
  }
  std::sort(keys.begin(), keys.end(), before);
  std::vector<TWordCount> sorted;
  sorted.reserve(e.size());
  for (const TKey& k : keys) sorted.push_back(std::move(e[k.at]));
  e.swap(sorted);
}

TWordCountsAdder::TWordCountsAdder(TWordListData& into) : into_(into) {}

void TWordCountsAdder::Add(TWordListData&& more) {
  into_.files.insert(into_.files.end(), std::make_move_iterator(more.files.begin()),
                     std::make_move_iterator(more.files.end()));
  into_.tokens = Sum(into_.tokens, more.tokens);
  AddEntries(into_.entries, at_, std::move(more.entries), WordOf, AddCount);
}

TCollocateCountsAdder::TCollocateCountsAdder(TCollocateData& into) : into_(into) {}

void TCollocateCountsAdder::Add(TCollocateData&& more) {
  into_.files.insert(into_.files.end(), std::make_move_iterator(more.files.begin()),
                     std::make_move_iterator(more.files.end()));
  into_.tokens = Sum(into_.tokens, more.tokens);
  into_.nodes = Sum(into_.nodes, more.nodes);
  AddEntries(into_.types, at_, std::move(more.types), WordOfType, AddTypeCount);
}

void AddWordCounts(TWordListData& into, TWordListData&& more) { TWordCountsAdder(into).Add(std::move(more)); }

void AddCollocateCounts(TCollocateData& into, TCollocateData&& more) {
  TCollocateCountsAdder(into).Add(std::move(more));
}

void AddDispersion(TDispersionData& into, TDispersionData&& more) {
  into.texts.insert(into.texts.end(), std::make_move_iterator(more.texts.begin()),
                    std::make_move_iterator(more.texts.end()));
}

}  // namespace cv::tool
