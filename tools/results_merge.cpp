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

// Adds the entries of `more` to `into` by folded key; `add` adds one entry
// to another.
template <typename T, typename Key, typename Add>
void AddEntries(std::vector<T>& into, std::vector<T>&& more, Key key, Add add) {
  std::unordered_map<string, std::size_t> at;
  at.reserve(into.size() + more.size());
  for (std::size_t i = 0; i < into.size(); ++i) at.emplace(Folded(key(into[i])), i);
  for (T& e : more) {
    const auto [it, fresh] = at.emplace(Folded(key(e)), into.size());
    if (fresh)
      into.push_back(std::move(e));
    else
      add(into[it->second], e);
  }
  more.clear();
}

}  // namespace

void SortByFrequency(std::vector<TWordCount>& e) {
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
  std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
    if (a.freq != b.freq) return a.freq > b.freq;
    return std::u16string_view(a.key, a.len) < std::u16string_view(b.key, b.len);
  });
  std::vector<TWordCount> sorted;
  sorted.reserve(e.size());
  for (const TKey& k : keys) sorted.push_back(std::move(e[k.at]));
  e.swap(sorted);
}

void AddWordCounts(TWordListData& into, TWordListData&& more) {
  into.files.insert(into.files.end(), std::make_move_iterator(more.files.begin()),
                    std::make_move_iterator(more.files.end()));
  into.tokens = Sum(into.tokens, more.tokens);
  AddEntries(
      into.entries, std::move(more.entries), [](const TWordCount& e) -> const string& { return e.word; },
      [](TWordCount& a, const TWordCount& b) {
        a.freq = Sum(a.freq, b.freq);
        a.texts = Sum32(a.texts, b.texts);
      });
}

void AddCollocateCounts(TCollocateData& into, TCollocateData&& more) {
  into.files.insert(into.files.end(), std::make_move_iterator(more.files.begin()),
                    std::make_move_iterator(more.files.end()));
  into.tokens = Sum(into.tokens, more.tokens);
  into.nodes = Sum(into.nodes, more.nodes);
  AddEntries(
      into.types, std::move(more.types), [](const TCollocateType& t) -> const string& { return t.word; },
      [](TCollocateType& a, const TCollocateType& b) {
        a.freq = Sum(a.freq, b.freq);
        a.obs = Sum(a.obs, b.obs);
      });
}

void AddDispersion(TDispersionData& into, TDispersionData&& more) {
  into.texts.insert(into.texts.end(), std::make_move_iterator(more.texts.begin()),
                    std::make_move_iterator(more.texts.end()));
}

}  // namespace cv::tool
