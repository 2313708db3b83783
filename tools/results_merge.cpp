#include "tools/results_merge.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "tools/tool_support.h"

namespace cv::tool {

namespace {

string Folded(std::u16string_view s) {
  string k(s);
  for (char16_t& c : k) c = FoldedUnit(c);
  return k;
}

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

// Adds the entries of `more` to `into` by folded key, `at` holding the
// places of into's entries; `add` adds one entry to another.
template <typename T, typename Key, typename Add>
void AddEntries(std::vector<T>& into, std::unordered_map<string, std::size_t>& at, std::vector<T>&& more, Key key,
                Add add) {
  for (std::size_t i = at.size(); i < into.size(); ++i) at.emplace(Folded(key(into[i])), i);
  at.reserve(into.size() + more.size());
  for (T& e : more) {
    const auto [it, fresh] = at.emplace(Folded(key(e)), into.size());
    if (fresh)
      into.push_back(std::move(e));
    else
      add(into[it->second], e);
  }
  more.clear();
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
  std::size_t units = 0;
  for (const TWordCount& w : e) units += w.word.size();
  std::vector<char16_t> folded(units);
  struct TKey {
    Int64 freq;
    const char16_t* key;
    std::size_t len;
    std::size_t at;
  };
  std::vector<TKey> keys(e.size());
  std::size_t used = 0;
  for (std::size_t i = 0; i < e.size(); ++i) {
    const string& w = e[i].word;
    for (std::size_t k = 0; k < w.size(); ++k) folded[used + k] = FoldedUnit(w[k]);
    keys[i] = {e[i].freq, folded.data() + used, w.size(), i};
    used += w.size();
  }
  const auto before = [](const TKey& a, const TKey& b) {
    if (a.freq != b.freq) return a.freq > b.freq;
    return std::u16string_view(a.key, a.len) < std::u16string_view(b.key, b.len);
  };
  if (top > 0 && top < keys.size())
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(top), keys.end(), before);
  else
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
