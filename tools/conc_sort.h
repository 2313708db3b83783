// Sorted concordances: a hit sink that holds the hits back, sorts the whole
// result set by up to three keys and then hands the hits on, in order, to the
// sinks it wraps.
//
// Keys: L3, L2, L1 (the third, second and first word left of the node), N
// (the node), R1, R2, R3 (the words right of it), file (the file's name) and
// position (the hit's first unit in its text).  Words are counted as the
// word list counts them: maximal runs of letters and digits.  A hit with
// fewer words on a side has an empty key there, which sorts first.  Word keys
// compare either with the locale's comparison, ignoring case (as the lines
// show the words, case is no distinction to a reader), or by character code
// (Unicode code points: the order of UTF-8 bytes, which is what
// `LC_ALL=C sort` uses).  Hits with equal keys keep the order they were found
// in, so the sort is stable and the output the same whatever the memory.
//
// Memory stays bounded whatever the number of hits: hits are gathered into a
// run of at most the given memory, and each full run is sorted and written to
// a private temporary file; at the end the runs are merged (several passes
// when there are more runs than the memory gives read buffers for) and the
// hits replayed.  The temporary files are unnamed (made with no name in the
// temporary folder, or named and removed at once where the file system
// cannot), so none is left behind when the run ends, is interrupted by a
// signal or is killed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "tools/conc_sinks.h"

namespace cv::tool {

enum class TSortKey : Byte { kL3, kL2, kL1, kNode, kR1, kR2, kR3, kFile, kPosition };

struct TSortOptions {
  std::vector<TSortKey> keys;  // one to three
  bool code_order = false;     // by character code rather than the locale's comparison
  LCID lcid = 0;               // for the locale's comparison
  std::size_t memory = std::size_t{64} << 20;  // bytes for the hits of a run and the merge buffers
  std::string temp_folder;     // empty: $TMPDIR, else /tmp
};

// "R1,N,file" (case ignored); UsageError for an unknown or repeated key or
// more than three.
std::vector<TSortKey> ParseSortKeys(const std::string& text);
// "locale" or "units"; UsageError otherwise.
bool ParseSortCodeOrder(const std::string& text);
// Megabytes ("64"), or with a unit ("512K", "64M", "1G"); from 64 KB to
// 2 GB; UsageError otherwise.
std::size_t ParseSortMemory(const std::string& text);

class TSortSink : public THitSink {
 public:
  // The words of a key are taken from at most this many units on each side
  // of the hit; a caller that can should give that much context.
  static constexpr std::size_t kContextUnits = 1024;

  // downstream are not owned and outlive this sink.  TToolError when the
  // temporary file cannot be made (only once one is needed).
  TSortSink(TSortOptions options, std::vector<THitSink*> downstream);
  ~TSortSink() override;
  TSortSink(const TSortSink&) = delete;
  TSortSink& operator=(const TSortSink&) = delete;

  // Passed on at once.
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  // The word keys from the hit's own left and right texts.
  void Hit(const THitView& h) override;
  // The word keys from `before` (the text that ends where the hit starts)
  // and `after` (the text from the hit's end on); only their last and first
  // kContextUnits units are looked at.
  void Hit(const THitView& h, std::u16string_view before, std::u16string_view after);
  // Sorts what is held, hands every hit on in order, then ends the sinks.
  void End(Int64 hits) override;
  // Instead of End when the run was interrupted: the hits so far, sorted,
  // to `to` alone (which the caller then ends or stops); no sink is ended.
  void Stopped(THitSink& to);

  // The runs written to the temporary file so far (for tests and the curious).
  Int64 RunsSpilled() const { return runs_spilled_; }

 private:
  class TSpill;
  struct TRun {
    Int64 begin, end;  // bytes of the temporary file
  };
  bool Less(const char* a, const char* b) const;
  void Add(const THitView& h, std::u16string_view before, std::u16string_view after);
  void SortHeld();
  void SpillHeld();
  void Drain(const std::vector<THitSink*>& to);
  void Replay(const char* record, const std::vector<THitSink*>& to);

  TSortOptions opt_;
  std::vector<THitSink*> down_;
  std::vector<Integer> file_rank_;  // the place of each file's name in name order
  std::vector<char> held_;          // the records of the run being gathered
  std::vector<std::uint32_t> refs_;  // their offsets in held_
  std::uint64_t seq_ = 0;
  std::unique_ptr<TSpill> spill_;
  std::vector<TRun> runs_;
  Int64 runs_spilled_ = 0;
  std::vector<std::u16string_view> scratch_;
};

}  // namespace cv::tool
