// The text source: the files, folders, zip members and DOCX documents a
// command reads, turned into UTF-16 pieces.
//
// Choosing.  Files named on the command line are read whatever their names;
// folders are walked by the runtime's walker (files/peruse_dir.h), which
// applies the masks to file names; links to files are followed, links to
// folders are not.  A zip archive (named, or met in a folder and admitted by
// the masks) stands for its members, which the masks filter too; members
// are addressed by their index, so members whose names differ only in case,
// or hold '\', are each read once.
//
// Reading.  Only regular files are opened.  The encoding is decided by a
// byte-order mark; failing that, the runtime's content test of the first
// 64 KiB decides UTF-16; failing that, the text is ASCII until its first
// non-ASCII byte, where the runtime's UTF-8 check decides between UTF-8 and
// the ANSI code page for the rest.  A stray last byte of a UTF-16 text is
// dropped.  A NUL character becomes a space, so that it hides nothing
// after it.  Zip containers, compound documents, results files and binary
// data are passed over as not text.  Member data is expanded as it arrives,
// up to a limit.
//
// Problems.  Every input that cannot be read is reported on standard error
// ("corvane: NAME: why") and counted; the run goes on with the rest.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/output_file.h"
#include "tools/tool_support.h"

namespace cv {
class TZipArchiveReader;
class TPeruseDir;
}  // namespace cv

namespace cv::tool {

struct TSourceOptions {
  std::vector<std::string> masks{"*"};  // file-name masks, shell rules, any case
  bool subfolders = true;
  bool zip_members = true;
  Int64 member_limit = Int64{256} << 20;  // most bytes one zip member may expand to
};

// The source options given on a command line: --mask (masks separated by
// ';'), --no-subfolders, --no-zip and --member-limit (MB).  UsageError for
// an empty mask list.
TSourceOptions SourceOptionsFromArgs(const TArgs& args);
// A command's own options followed by those source options and --jobs
// (tools/jobs.h).
std::vector<TOptionSpec> WithSourceOptions(std::vector<TOptionSpec> specs);

struct TTextItem {
  std::string name;     // the file, or "<archive>/<member>"
  std::string archive;  // the zip archive, for a member
  Integer member = 0;   // the member's index in its archive, from 1
  Int64 size = 0;       // bytes (expanded, for a member)
};

// One piece of a text: text holds the whole text's units [start, start +
// text.size()); its first `fresh` units repeat the end of the piece before
// (context only).  The consumer answers how many units of the piece it has
// finished with: the next piece starts with (at most `back` units of)
// context before that point and goes on from it.  At the last piece the
// answer must be text.size(); before, an answer of at most `fresh` makes
// the next piece longer.  kStopReading stops the text.
constexpr std::size_t kStopReading = static_cast<std::size_t>(-1);
using TPieceFunct = std::function<std::size_t(std::u16string_view text, Int64 start, std::size_t fresh, bool last)>;

// A piece of 128 K units (256 KB), with the bytes it was decoded from,
// stays in a core's own cache from the read to the consumer; pieces of
// megabytes went out to memory and back at each step.
struct TPieceShape {
  std::size_t piece_units = std::size_t{128} << 10;
  std::size_t back = 0;
};

class TTextSource {
 public:
  explicit TTextSource(const TSourceOptions& options);
  ~TTextSource();
  TTextSource(const TTextSource&) = delete;
  TTextSource& operator=(const TTextSource&) = delete;

  // Adds the texts under paths (in order).  TToolError when none of the
  // paths exists; a missing path among others is reported and passed over.
  void Choose(const std::vector<std::string>& paths);
  const std::vector<TTextItem>& Items() const { return items_; }
  Int64 TotalBytes() const;
  // The files read (texts and archives), to keep a results file off them.
  std::vector<TFileId> InputIds() const;

  // Reads item i piece by piece; false when it was passed over (reported).
  bool Read(std::size_t i, const TPieceShape& shape, const TPieceFunct& piece);

  // Inputs passed over so far.
  Integer Skipped() const { return skipped_; }
  // Inputs passed over by worker processes reading for this source.
  void AddSkipped(Integer n) { skipped_ += n; }
  // Called with the bytes of each block read.
  std::function<void(Int64 bytes)> on_bytes;

 private:
  void Problem(const std::string& name, const std::string& why);
  void AddFolder(const std::string& folder);
  void AddFile(const std::string& path, Int64 size);
  void AddZip(const std::string& path);
  bool ReadFile(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece);
  bool ReadMember(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece);
  bool ReadDocx(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece);

  TSourceOptions options_;
  std::unique_ptr<TPeruseDir> walker_;
  std::vector<TTextItem> items_;
  Integer skipped_ = 0;
  // The archive whose members are being read: members of one archive come
  // together, so it is opened once.
  std::unique_ptr<TZipArchiveReader> zip_;
  std::string zip_name_;
  std::string read_buf_;  // the blocks of plain files, kept between files
};

}  // namespace cv::tool
