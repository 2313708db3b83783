/*
 * Loads and saves four kinds of results over TResultsReader and TResultsWriter: word lists, n-gram
 * lists, collocates and dispersion. Each Save writes its fields in a fixed order, and the matching
 * Load reads them back in the same order. Every count is checked against the bytes left and every
 * value against the limits set here, and the body must end exactly at the checksum. Word and
 * n-gram lists share the block that WriteWordCounts writes; LoadNgramList reads that block inline
 * and also checks each frequency against the running words. The overloads taking a file name open
 * it with the tool and list each kind expects.
 */
#include "tools/results_lists.h"

#include <utility>

#include "tools/tool_support.h"

namespace cv::tool {

namespace {

std::vector<std::string> ReadNames(TResultsReader& r) {
  // Each name takes at least its 4-byte length; names are stored as UTF-16 and returned as UTF-8.
  const Integer n = r.Count(4);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) names.push_back(U8(r.String()));
  return names;
}

void WriteNames(TResultsWriter& w, const std::vector<std::string>& names) {
  w.Int32(static_cast<Integer>(names.size()));
  for (const std::string& f : names) w.String(U16(f));
}

// The texts, running words and entries of a word list (or of the n-grams
// of an n-gram list).
void WriteWordCounts(TResultsWriter& w, const TWordListData& list) {
  WriteNames(w, list.files);
  w.Int64v(list.tokens);
  w.Int32(static_cast<Integer>(list.entries.size()));
  for (const TWordCount& e : list.entries) {
    w.String(e.word);
    w.Int64v(e.freq);
    w.Int32(e.texts);
  }
}

Int64 Tokens(TResultsReader& r) {
  const Int64 tokens = r.Int64v();
  if (tokens < 0) r.Damaged("a negative token count");
  return tokens;
}

void AtEnd(TResultsReader& r) {
  if (!r.AtEnd()) r.Damaged("bytes after the last entry");
}

}  // namespace

TWordListData LoadWordList(TResultsReader& r) {
  TWordListData list;
  ReadWordListBody(
      r,
      [&](const std::vector<string>& files, Int64 tokens, Integer entries) {
        for (const string& f : files) list.files.push_back(U8(f));
        list.tokens = tokens;
        // The entry count has already been checked against the bytes left, so reserving it is
        // bounded by the file size.
        list.entries.reserve(static_cast<std::size_t>(entries));
      },
      [&](string word, Int64 freq, Integer texts) { list.entries.push_back({std::move(word), freq, texts}); });
  return list;
}

TNgramListData LoadNgramList(TResultsReader& r) {
  TNgramListData list;
  list.n = r.Int32();
  // Sizes 2 to 5 are accepted, and the place ranges from 0 to n.
  if (list.n < 2 || list.n > 5) r.Damaged("an n-gram size of " + std::to_string(list.n));
  list.position = r.Int32();
  if (list.position < 0 || list.position > list.n) r.Damaged("a place of " + std::to_string(list.position));
  const Integer nsearch = r.Count(4);
  for (Integer i = 0; i < nsearch; ++i) list.search.push_back(r.String());
  list.counts.files = ReadNames(r);
  const Integer nfiles = static_cast<Integer>(list.counts.files.size());
  list.counts.tokens = Tokens(r);
  const Integer n = r.Count(4 + 8 + 4);
  list.counts.entries.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    string ngram = r.String();
    const Int64 freq = r.Int64v();
    const Integer texts = r.Int32();
    // An n-gram cannot occur more often than there are running words, nor in more texts than are
    // named.
    if (freq < 1 || freq > list.counts.tokens || texts < 1 || texts > nfiles) r.Damaged("an entry out of range");
    list.counts.entries.push_back({std::move(ngram), freq, texts});
  }
  AtEnd(r);
  return list;
}

TCollocateData LoadCollocates(TResultsReader& r) {
  TCollocateData d;
  d.search = r.String();
  d.left = r.Int32();
  d.right = r.Int32();
  // Each side of the span is 0 to 1000 and they cannot both be 0, because their sum divides obs
  // below.
  if (d.left < 0 || d.left > 1000 || d.right < 0 || d.right > 1000 || d.left + d.right == 0)
    r.Damaged("a span of " + std::to_string(d.left) + " and " + std::to_string(d.right));
  d.files = ReadNames(r);
  d.tokens = Tokens(r);
  d.nodes = r.Int64v();
  if (d.nodes < 0 || d.nodes > d.tokens) r.Damaged("a node count of " + std::to_string(d.nodes));
  const Integer n = r.Count(4 + 8 + 8);
  d.types.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    TCollocateType t;
    t.word = r.String();
    t.freq = r.Int64v();
    t.obs = r.Int64v();
    // With a span of 5 and 5 and 1000 running words, integer division accepts obs up to 10009;
    // 10010 is refused.
    if (t.freq < 1 || t.freq > d.tokens || t.obs < 0 || t.obs / (d.left + d.right) > d.tokens)
      r.Damaged("an entry out of range");
    d.types.push_back(std::move(t));
  }
  AtEnd(r);
  return d;
}

TDispersionData LoadDispersion(TResultsReader& r) {
  TDispersionData d;
  d.search = r.String();
  d.parts = r.Int32();
  // Parts range from 1 to 1,000,000.
  if (d.parts < 1 || d.parts > 1000000) r.Damaged(std::to_string(d.parts) + " parts");
  const Integer n = r.Count(4 + 8 + 4);
  d.texts.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    TDispersionText t;
    t.name = U8(r.String());
    t.tokens = Tokens(r);
    // Each hit position takes 8 bytes, which bounds the count.
    const Integer hits = r.Count(8);
    t.at.reserve(static_cast<std::size_t>(hits));
    for (Integer k = 0; k < hits; ++k) {
      const Int64 at = r.Int64v();
      // Positions run from 0 to the text's running words and must not decrease; equal neighbours
      // pass.
      if (at < 0 || at > t.tokens || (!t.at.empty() && at < t.at.back())) r.Damaged("a hit out of place");
      t.at.push_back(at);
    }
    d.texts.push_back(std::move(t));
  }
  AtEnd(r);
  return d;
}

// Open does all the file checks; a wrong kind or damaged file throws before any body is read.
TWordListData LoadWordList(const std::string& file) {
  return LoadWordList(*TResultsReader::Open(file, tt_wordlist, lt_word_list));
}
TNgramListData LoadNgramList(const std::string& file) {
  return LoadNgramList(*TResultsReader::Open(file, kNgramTool, kNgramList));
}
TCollocateData LoadCollocates(const std::string& file) {
  return LoadCollocates(*TResultsReader::Open(file, kCollocateTool, kCollocateList));
}
TDispersionData LoadDispersion(const std::string& file) {
  return LoadDispersion(*TResultsReader::Open(file, kDispersionTool, kDispersionList));
}

void SaveWordList(TOutputFile& out, const TWordListData& list) {
  TResultsWriter w(out, tt_wordlist, lt_word_list);
  WriteWordCounts(w, list);
  w.Finish();
}

// The field order here must match the reads in LoadNgramList.
void SaveNgramList(TOutputFile& out, const TNgramListData& list) {
  TResultsWriter w(out, kNgramTool, kNgramList);
  w.Int32(list.n);
  w.Int32(list.position);
  w.Int32(static_cast<Integer>(list.search.size()));
  for (const string& s : list.search) w.String(s);
  WriteWordCounts(w, list.counts);
  w.Finish();
}

void SaveCollocates(TOutputFile& out, const TCollocateData& d) {
  TResultsWriter w(out, kCollocateTool, kCollocateList);
  w.String(d.search);
  w.Int32(d.left);
  w.Int32(d.right);
  WriteNames(w, d.files);
  w.Int64v(d.tokens);
  w.Int64v(d.nodes);
  w.Int32(static_cast<Integer>(d.types.size()));
  for (const TCollocateType& t : d.types) {
    w.String(t.word);
    w.Int64v(t.freq);
    w.Int64v(t.obs);
  }
  w.Finish();
}

void SaveDispersion(TOutputFile& out, const TDispersionData& d) {
  TResultsWriter w(out, kDispersionTool, kDispersionList);
  w.String(d.search);
  w.Int32(d.parts);
  w.Int32(static_cast<Integer>(d.texts.size()));
  for (const TDispersionText& t : d.texts) {
    w.String(U16(t.name));
    w.Int64v(t.tokens);
    w.Int32(static_cast<Integer>(t.at.size()));
    // Positions are written in stored order; the loader refuses a decreasing sequence, so t.at
    // must be sorted to load back.
    for (Int64 a : t.at) w.Int64v(a);
  }
  w.Finish();
}

}  // namespace cv::tool
