// What the worker processes of a run (tools/jobs.h) send their parent: the
// records of their data frames, one kind per command, each frame starting
// with its tag.  Little-endian; a string is its length (u32) and its
// units (UTF-16, two bytes each) or bytes (UTF-8).
//
//   word list    'W' files:u32 (name:utf8)* tokens:i64
//                'E' count:u32 (word:utf16 freq:i64 texts:i32)*
//   n-grams      'N' tokens:i64 ngrams:u64 (how many 'G' records follow)
//                'S' count:u32 (word:utf16)*  the spellings of the words
//                    met, in the order of their ids (each frame goes on
//                    from the last)
//                'G' count:u32 (id:u32{n} freq:i64 texts:i32)*
//   collocates   'C' files:u32 (name:utf8)* tokens:i64 nodes:i64
//                'T' count:u32 (word:utf16 freq:i64 obs:i64)*
//   dispersion   'D' name:utf8 tokens:i64 hits:u32, then the hits' first
//                words in 'A' frames: count:u32 (at:i64)*
//   lines        'L' hits:i64 bytes: concordance lines as the terminal
//                printer makes them, for that many hits
//                'F' hits:i64 end:i64: the same written by the worker to a
//                file the parent gave it, up to byte `end`
//   hits         'H' count:u32 (file:i32 pos:i64 len:i64 word:i32 left:utf16
//                word:utf16 right:utf16 before:utf16 after:utf16)*
//
// A worker cuts its records into frames of whole records, each well under
// kMaxFrame.  The parent's decoders check every count and length against
// the frame and answer false for a damaged one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "text/studies/ngram_counter.h"
#include "tools/conc_sinks.h"
#include "tools/jobs.h"
#include "tools/results_lists.h"

namespace cv::tool {

// The words of a range of texts: the texts counted, their running words
// and the counter's entries.
struct TWordCounts {
  std::vector<std::string> files;
  Int64 tokens = 0;
  TWordFrequencyCounter counter;
};

// Sends a range's word counts in frames, the entries in the order first
// met.
void SendWordCounts(TWorkerChannel& out, const TWordCounts& counts);
// A word list frame: the texts and running words go to `part`, and the
// entries' counts are added to `into` as they come (the counter of every
// range before this one), so a worker's list is never held whole.  False
// for a damaged frame or another kind; TToolError when a count would
// overflow.
bool TakeWordCounts(std::string_view frame, TWordCounts& part, TWordFrequencyCounter& into);

// N-gram counts as the worker's own counter's ids, with the spellings of
// its words, so that nothing is spelled out or sorted twice.  The parent
// adds each frame to its counter, mapping the worker's spelling ids to its
// own through `ids` (to be emptied between workers); input_bytes, the size
// of the texts, bounds the room made ahead.  False for a damaged frame.
void SendNgramCounts(TWorkerChannel& out, TNgramCounter& counter, std::size_t n);
bool TakeNgramCounts(std::string_view frame, TNgramCounter& counter, std::size_t n, std::vector<std::uint32_t>& ids,
                     std::uint64_t input_bytes);

// Collocate counts: the files, running words and nodes of `head`, and the
// types, each the entry of a range's word counter with its observed count
// (obs, by entry number; missing ones are 0).
void SendCollocateCounts(TWorkerChannel& out, const TCollocateData& head, const TWordFrequencyCounter& counter,
                         const std::vector<Int64>& obs);
// A collocate frame: the files, running words and nodes go to `part`, and
// the types are added to `into` and its observed counts `obs` as they come
// (as TakeWordCounts adds a word list).  False for a damaged frame or
// another kind; TToolError when a count would overflow.
bool TakeCollocateCounts(std::string_view frame, TCollocateData& part, TWordFrequencyCounter& into,
                         std::vector<Int64>& obs);

// Dispersion texts.
void SendDispersion(TWorkerChannel& out, const TDispersionData& data);
bool TakeDispersion(std::string_view frame, TDispersionData& part);

// Concordance hits, gathered into `frame` and sent when it is full: the
// view, the search word it is a hit of, and `keep` units of `before` (its
// end) and `after` (its start).
void PutHit(std::string& frame, const THitView& h, Integer word, std::u16string_view before,
            std::u16string_view after, std::size_t keep);
// Sends what `frame` holds (after the last PutHit).
void FlushHits(TWorkerChannel& out, std::string& frame);
// Calls `hit` for each hit of a frame; false for a damaged frame (hits
// before the damage have been given).
using THitRecordFunct =
    std::function<void(const THitView& h, Integer word, std::u16string_view before, std::u16string_view after)>;
bool TakeHits(std::string_view frame, const THitRecordFunct& hit);

// Concordance lines made by a worker's own printer, with the number of
// hits they show.
void SendLines(TWorkerChannel& out, Int64 hits, std::string_view lines);
bool TakeLines(std::string_view frame, Int64& hits, std::string_view& lines);
// Concordance lines that a worker has written to a file of its own: the
// number of hits they show and the end of the file so far (the lines run on
// from where those of the frame before ended).
void SendLineSpan(TWorkerChannel& out, Int64 hits, Int64 end);
bool TakeLineSpan(std::string_view frame, Int64& hits, Int64& end);

}  // namespace cv::tool
