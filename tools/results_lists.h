// The lists of the count-based commands as they are saved in results files
// (tools/results_file.h), whole in memory: what --load prints and what
// corvane merge adds up.  The saved counts are never filtered (no --top,
// --min-freq or --min-range applies to them), so that the files of several
// parts of a corpus add up to the file of the whole.
//
// The n-gram body (corvane ngrams and clusters):
//   n:int32 position:int32 nsearch:int32 search:string{nsearch}
//   nfiles:int32 file:string{nfiles} tokens:int64 count:int32 entry{count}
//   entry := ngram:string freq:int64 texts:int32
// with 2 <= n <= 5, 0 <= position <= n (0: any place), the search words
// folded (none for corvane ngrams), each n-gram's words joined by one space.
// The collocate body:
//   search:string left:int32 right:int32 nfiles:int32 file:string{nfiles}
//   tokens:int64 nodes:int64 count:int32 type{count}
//   type := word:string freq:int64 obs:int64
// one entry per word type of the texts (obs 0 for a type never in a span).
// The dispersion body:
//   search:string parts:int32 count:int32 text{count}
//   text := name:string tokens:int64 hits:int32 at:int64{hits}
// each hit by its first running word counted from the start of its text,
// in text order.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "text/studies/word_frequency.h"
#include "tools/output_file.h"
#include "tools/results_file.h"

namespace cv::tool {

// A word list, or the counts of an n-gram list: the texts counted (UTF-8
// names), the running words, and one entry per word or n-gram.
struct TWordListData {
  std::vector<std::string> files;
  Int64 tokens = 0;
  std::vector<TWordCount> entries;
};

struct TNgramListData {
  Integer n = 2;
  Integer position = 0;       // the search word's place, 1..n, or 0 for any
  std::vector<string> search;  // folded; empty for corvane ngrams
  TWordListData counts;
};

struct TCollocateType {
  string word;     // as first met
  Int64 freq = 0;  // occurrences in the texts
  Int64 obs = 0;   // occurrences in the spans of the nodes
};

struct TCollocateData {
  string search;  // as typed
  Integer left = 5, right = 5;
  std::vector<std::string> files;
  Int64 tokens = 0;
  Int64 nodes = 0;
  std::vector<TCollocateType> types;
};

struct TDispersionText {
  std::string name;
  Int64 tokens = 0;
  std::vector<Int64> at;  // each hit's first word, from the text's start
};

struct TDispersionData {
  string search;  // as typed
  Integer parts = 10;
  std::vector<TDispersionText> texts;
};

// The kinds, as (tool, list) in the header.
constexpr tool_type kNgramTool = tt_wordlist;
constexpr TCorvaneList kNgramList = lt_concordance_cluster_list;
constexpr tool_type kCollocateTool = tt_kwic;
constexpr TCorvaneList kCollocateList = lt_collocate_list;
constexpr tool_type kDispersionTool = tt_kwic;
constexpr TCorvaneList kDispersionList = lt_concordance_plot_list;

// Each reads the whole body after the version; TToolError (Damaged) for
// anything out of range or left over.
TWordListData LoadWordList(TResultsReader& r);
TNgramListData LoadNgramList(TResultsReader& r);
TCollocateData LoadCollocates(TResultsReader& r);
TDispersionData LoadDispersion(TResultsReader& r);
// The same, opening the file as its kind.
TWordListData LoadWordList(const std::string& file);
TNgramListData LoadNgramList(const std::string& file);
TCollocateData LoadCollocates(const std::string& file);
TDispersionData LoadDispersion(const std::string& file);

// Each writes the whole file and commits it.
void SaveWordList(TOutputFile& out, const TWordListData& list);
void SaveNgramList(TOutputFile& out, const TNgramListData& list);
void SaveCollocates(TOutputFile& out, const TCollocateData& data);
void SaveDispersion(TOutputFile& out, const TDispersionData& data);

}  // namespace cv::tool
