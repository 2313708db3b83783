// The tool's results files: the suite's 57-byte results-file header, then
// the content, then a checksum of the content.
//
//   file     := header:57 content crc:uint32
//   content  := version:int32 body            -- little-endian throughout
//   string   := len:int32 unit:uint16{len}    -- 0 <= len <= kMaxStoredString
//   crc      := CRC-32 (zlib's) of the content bytes
//
// The concordance body:
//   search:string nfiles:int32 file:string{nfiles} count:int32 hit{count}
//   hit := file:int32 pos:int64 left:string word:string right:string
// The word-list body:
//   nfiles:int32 file:string{nfiles} tokens:int64 count:int32 entry{count}
//   entry := word:string freq:int64 texts:int32
//
// Writers go through TOutputFile (tools/output_file.h): a temporary file
// renamed into place only when complete.  The reader streams the file
// through a window of a few megabytes, never holding it whole: opening
// checks the size, the header and the checksum (one pass), then every
// count and length is checked against the bytes left as it is read, and
// anything else is refused with TToolError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/my_types_mini.h"
#include "platform/coding.h"
#include "platform/file_system.h"
#include "platform/types.h"
#include "tools/output_file.h"

namespace cv::tool {

constexpr Integer kResultsVersion = 1;
constexpr Integer kMaxStoredString = 1 << 20;
// The shortest results file: header, version and checksum.
constexpr std::size_t kResultsMinSize = 57 + 4 + 4;

// Writes header, version, the body the caller adds, and the checksum.
class TResultsWriter {
 public:
  // Writes the header and the version.
  TResultsWriter(TOutputFile& out, tool_type tool, TCorvaneList list);
  void Int32(Integer v);
  void Int64v(Int64 v);
  // Cut to kMaxStoredString units.
  void String(std::u16string_view v);
  Int64 Position() const { return out_.Position() + static_cast<Int64>(pending_.size()); }
  // Rewrites the four bytes at `at` (a position from Position()).
  void PatchInt32(Int64 at, Integer v);
  // Appends the checksum and commits the file.
  void Finish();

 private:
  void Spill();
  TOutputFile& out_;
  std::string pending_;
};

class TResultsReader {
 public:
  // Reads a results file of that tool and list, positioned after the
  // version.  TToolError for a missing, short, foreign, damaged or
  // unreadable file.
  static std::unique_ptr<TResultsReader> Open(const std::string& file_name, tool_type tool, TCorvaneList list);
  // The same over bytes in memory (which must outlive the reader).
  static std::unique_ptr<TResultsReader> OpenBytes(std::string_view bytes, const std::string& name, tool_type tool,
                                                   TCorvaneList list);
  ~TResultsReader();
  TResultsReader(const TResultsReader&) = delete;
  TResultsReader& operator=(const TResultsReader&) = delete;

  Integer Int32();
  Int64 Int64v();
  string String();
  // A count whose entries take at least min_entry bytes each.
  Integer Count(std::size_t min_entry);
  bool AtEnd() const { return Offset() == end_; }
  // Back to just after the version, for a second pass.
  void Rewind();
  [[noreturn]] void Damaged(const std::string& what) const;

 private:
  TResultsReader(TFileHandle file, std::string_view bytes, std::string name, Int64 size);
  void Check(tool_type tool, TCorvaneList list);
  Int64 Offset() const { return window_at_ + static_cast<Int64>(window_.size() - cursor_.remaining()); }
  void ReadAt(Int64 at, char* out, std::size_t n) const;
  // Makes n bytes available at the cursor; Damaged when the content has
  // fewer left.
  void Need(std::size_t n);
  void Seek(Int64 at);

  TFileHandle file_;  // not open when reading bytes_
  std::string_view bytes_;
  std::string name_;
  Int64 size_ = 0;
  Int64 content_at_ = 0;  // just after the version
  Int64 end_ = 0;         // where the checksum starts
  std::string window_;
  Int64 window_at_ = 0;
  Cursor cursor_;
};

// The bodies, checked as they are read: a count larger than the bytes left,
// a file number or an entry out of range, or bytes after the last entry
// end the read with TToolError (Damaged).  The callbacks get each part as
// it is read; nothing is gathered here.
struct TStoredHit {
  Integer file;  // index into the files
  Int64 pos;
  string left, word, right;
};
void ReadConcordanceBody(TResultsReader& r,
                         const std::function<void(const string& search, const std::vector<string>& files,
                                                  Integer hits)>& begin,
                         const std::function<void(const TStoredHit& hit)>& hit);
void ReadWordListBody(TResultsReader& r,
                      const std::function<void(const std::vector<string>& files, Int64 tokens, Integer entries)>& begin,
                      const std::function<void(string word, Int64 freq, Integer texts)>& entry);

// True when the file starts with the header of that tool and list.
bool IsResultsFile(const std::string& file_name, tool_type tool, TCorvaneList list);
// The list type in the header of a results file of any tool of the suite;
// lt_none_in_use for a file that cannot be read or has no such header.
TCorvaneList ResultsListOfFile(const std::string& file_name);
// True when the bytes (at least the 57 of a header) start with the header of
// any of the suite's results files.
bool HasResultsHeader(std::string_view first_bytes);
// "a concordance", "a word list", "an n-gram list", ... or "another kind of":
// a results file's kind, for messages.
std::string ResultsKindName(TCorvaneList list);

}  // namespace cv::tool
