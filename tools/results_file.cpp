/*
 * Writes and reads the suite's results files: a signature header, a version, a body, and a CRC-32
 * trailer. TResultsWriter collects encoded values in pending_ and passes them to TOutputFile once
 * about a megabyte has built up. Finish reads the written bytes back to checksum them, so rewrites
 * made by PatchInt32 are covered, then commits. TResultsReader's Check verifies size, header,
 * checksum and version in one pass; after that, Need refills a window of up to kWindow bytes as
 * Int32, Int64v and String move a cursor along. The body readers and the header probes at the end
 * are built on these.
 */
#include "tools/results_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/classes.h"
#include "platform/file_system.h"
#include "stored/wdef.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Large enough for the longest string (4 + 2 * kMaxStoredString bytes).
constexpr std::size_t kWindow = std::size_t{4} << 20;
// String reads its 4-byte length first, then asks Need for 2 * len bytes at once, so the window
// must hold the longest string: 2 * 2^20 + 4 = 2,097,156 bytes, within the 4 MiB window.
static_assert(kWindow >= 4 + 2 * static_cast<std::size_t>(kMaxStoredString));

// Called with nullptr and 0, zlib returns the initial CRC; chaining calls over consecutive chunks
// gives the same value as one call over all the bytes.
std::uint32_t Crc(std::uint32_t crc, const char* p, std::size_t n) {
  return static_cast<std::uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
}

// Only the first kCheckSignatureSize bytes are checked, in reading mode; an exception from the
// signature check counts as a mismatch, so a foreign file gives false rather than an error.
bool HeaderIs(std::string_view head, tool_type tool, TCorvaneList list) {
  if (head.size() < kCheckSignatureSize) return false;
  TBytesStream s(head.substr(0, kCheckSignatureSize));
  TCheckSignature sig{};
  try {
    return DiskSignatureISOKForToolAndList(sig, tool, list, s, reading);
  } catch (const std::exception&) {
    return false;
  }
}

// Decodes the signature without checking tool or list. When TypeOfDataText does not accept it, the
// bytes are not a suite header. Callers must pass at least kCheckSignatureSize bytes, since none
// are counted here.
TCorvaneList ListOfHeader(std::string_view head) {
  TCheckSignature sig{};
  DecodeCheckSignature(reinterpret_cast<const std::uint8_t*>(head.data()), sig);
  std::string_view text;
  if (!TypeOfDataText(sig, text)) return lt_none_in_use;
  return DiskFileType(sig);
}

}  // namespace

std::string ResultsKindName(TCorvaneList list) {
  switch (list) {
    case lt_word_list: return "a word list";
    case lt_concordance_list: return "a concordance";
    case lt_concordance_cluster_list: return "an n-gram list";
    case lt_collocate_list: return "a collocate list";
    case lt_concordance_plot_list: return "a dispersion list";
    case lt_keyword_list: return "a keyword list";
    // The fallback reads on as "another kind of results file" in Check's message.
    default: return "another kind of";
  }
}

// ---------------------------------------------------------------------------
// Writing

TResultsWriter::TResultsWriter(TOutputFile& out, tool_type tool, TCorvaneList list) : out_(out) {
  // The signature code writes the header into a memory stream in writing mode; it is copied out
  // and written first. The version then goes through Int32 into pending_.
  TBytesStream head;
  TCheckSignature sig{};
  if (!DiskSignatureISOKForToolAndList(sig, tool, list, head, writing))
    throw TToolError("cannot write the results header");
  std::string bytes(static_cast<std::size_t>(head.Size()), '\0');
  head.Seek(0, TSeekOrigin::soBeginning);
  head.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  out_.Write(bytes);
  Int32(kResultsVersion);
}

void TResultsWriter::Spill() {
  // Position adds pending_.size(), so positions taken between spills stay exact.
  if (pending_.size() >= (1u << 20)) {
    out_.Write(pending_);
    pending_.clear();
  }
}

void TResultsWriter::Int32(Integer v) {
  PutFixed32(pending_, static_cast<std::uint32_t>(v));
  Spill();
}

void TResultsWriter::Int64v(Int64 v) {
  PutFixed64(pending_, static_cast<std::uint64_t>(v));
  Spill();
}

void TResultsWriter::String(std::u16string_view v) {
  // The cut keeps the length within the reader's limit; the length counts UTF-16 units of 2 bytes
  // each.
  if (v.size() > static_cast<std::size_t>(kMaxStoredString)) v = v.substr(0, kMaxStoredString);
  PutFixed32(pending_, static_cast<std::uint32_t>(v.size()));
  PutUtf16(pending_, v);
  Spill();
}

void TResultsWriter::PatchInt32(Int64 at, Integer v) {
  // `at` may fall inside pending_, which TOutputFile has not been given yet, and Overwrite refuses
  // bytes beyond what it holds; so pending_ goes out first.
  out_.Write(pending_);
  pending_.clear();
  std::string b;
  PutFixed32(b, static_cast<std::uint32_t>(v));
  out_.Overwrite(at, b);
}

void TResultsWriter::Finish() {
  out_.Write(pending_);
  pending_.clear();
  // The checksum is taken over what is on disk, after any patches.
  const Int64 end = out_.Position();
  std::uint32_t crc = Crc(0, nullptr, 0);
  std::string buf(1 << 20, '\0');
  // Starting after the header leaves it out of the sum, as Check does. With a 57-byte header and
  // 100 bytes of content, bytes [57, 157) are read in one chunk.
  for (Int64 at = static_cast<Int64>(kCheckSignatureSize); at < end;) {
    const std::size_t n = static_cast<std::size_t>(std::min<Int64>(end - at, static_cast<Int64>(buf.size())));
    out_.ReadBack(at, buf.data(), n);
    crc = Crc(crc, buf.data(), n);
    at += static_cast<Int64>(n);
  }
  std::string tail;
  PutFixed32(tail, crc);
  // The trailer is the last 4 bytes. Commit renames the temporary file over the target only now.
  out_.Write(tail);
  out_.Commit();
}

// ---------------------------------------------------------------------------
// Reading

TResultsReader::TResultsReader(TFileHandle file, std::string_view bytes, std::string name, Int64 size)
    : file_(std::move(file)), bytes_(bytes), name_(std::move(name)), size_(size) {}

TResultsReader::~TResultsReader() = default;

// A file that cannot be opened, or is not a regular file, is refused before any read. The size
// from the status call bounds every later read, and if Check throws, the unique_ptr frees the
// reader.
std::unique_ptr<TResultsReader> TResultsReader::Open(const std::string& file_name, tool_type tool,
                                                     TCorvaneList list) {
  const std::string shown = ShownName(file_name);
  TFileHandle file;
  if (const int err = file.Open(file_name, ofRead | ofNoWait))
    throw TToolError("cannot read " + shown + ": " + std::strerror(err));
  TFileStat st;
  if (file.fs().FileStatus(file.get(), st) != 0 || !st.IsRegular())
    throw TToolError("cannot read " + shown + ": not a regular file");
  std::unique_ptr<TResultsReader> r(new TResultsReader(std::move(file), {}, file_name, st.size));
  r->Check(tool, list);
  return r;
}

std::unique_ptr<TResultsReader> TResultsReader::OpenBytes(std::string_view bytes, const std::string& name,
                                                          tool_type tool, TCorvaneList list) {
  std::unique_ptr<TResultsReader> r(new TResultsReader(TFileHandle(), bytes, name, static_cast<Int64>(bytes.size())));
  r->Check(tool, list);
  return r;
}

void TResultsReader::ReadAt(Int64 at, char* out, std::size_t n) const {
  // Comparing n with size_ - at avoids the overflow that at + n could give. A read of 0 bytes at
  // size_ passes.
  if (at < 0 || at > size_ || static_cast<Int64>(n) > size_ - at) Damaged("it ends too soon");
  if (!file_.IsOpen()) {
    std::memcpy(out, bytes_.data() + at, n);
    return;
  }
  std::size_t got = 0;
  if (const int err = file_.fs().ReadFull(file_.get(), out, n, at, got))
    throw TToolError("cannot read " + ShownName(name_) + ": " + std::strerror(err));
  // A file that is shorter than its recorded size when read is reported as damaged.
  if (got < n) Damaged("it ends too soon");
}

// Order: minimum size (65 bytes), header, stored CRC at size_ - 4, checksum pass, version. For a
// 65-byte file, end_ is 61 and the checksum covers only the version at bytes 57 to 60.
void TResultsReader::Check(tool_type tool, TCorvaneList list) {
  const std::string shown = ShownName(name_);
  if (size_ < static_cast<Int64>(kResultsMinSize))
    throw TToolError(shown + ": not a corvane results file (too short)");
  char head[kCheckSignatureSize];
  ReadAt(0, head, sizeof head);
  if (!HeaderIs(std::string_view(head, sizeof head), tool, list)) {
    // A header from another list of the suite gets a message naming both kinds. Any other
    // mismatch, including the right list under another tool, gets the general message.
    const TCorvaneList found = ListOfHeader(std::string_view(head, sizeof head));
    if (found != lt_none_in_use && found != list)
      throw TToolError(shown + ": " + ResultsKindName(found) + " results file, not " + ResultsKindName(list) +
                       " results file");
    std::string kind = ResultsKindName(list);
    // Drops the leading article, so "a word list" becomes "word list" in the message.
    kind = kind.substr(kind.find(' ') + 1);
    throw TToolError(shown + ": not a corvane " + kind + " results file");
  }
  end_ = size_ - 4;
  char stored_bytes[4];
  ReadAt(end_, stored_bytes, 4);
  const std::uint32_t stored = DecodeFixed32(reinterpret_cast<const std::uint8_t*>(stored_bytes));
  std::uint32_t crc = Crc(0, nullptr, 0);
  // The window is borrowed as the checksum buffer; the Seek below empties it again.
  window_.resize(kWindow);
  for (Int64 at = static_cast<Int64>(kCheckSignatureSize); at < end_;) {
    const std::size_t n = static_cast<std::size_t>(std::min<Int64>(end_ - at, static_cast<Int64>(kWindow)));
    ReadAt(at, window_.data(), n);
    crc = Crc(crc, window_.data(), n);
    at += static_cast<Int64>(n);
  }
  if (crc != stored) Damaged("checksum mismatch");
  // The version is read through the normal window path, and content_at_ keeps the offset after it
  // for Rewind.
  Seek(static_cast<Int64>(kCheckSignatureSize));
  const Integer version = Int32();
  if (version != kResultsVersion) Damaged("version " + std::to_string(version));
  content_at_ = Offset();
}

void TResultsReader::Seek(Int64 at) {
  // With the window empty, Offset equals at, and the next Need reads from there.
  window_.clear();
  window_at_ = at;
  cursor_ = Cursor(window_.data(), 0);
}

void TResultsReader::Rewind() { Seek(content_at_); }

void TResultsReader::Damaged(const std::string& what) const {
  throw TToolError(ShownName(name_) + ": damaged results file (" + what + ")");
}

void TResultsReader::Need(std::size_t n) {
  // A refill starts at Offset, so unread bytes left in the window are read again, never skipped.
  if (cursor_.remaining() >= n) return;
  const Int64 at = Offset();
  // At end_ - 3, Need(4) is Damaged before any read. Refills stop at end_, so the checksum never
  // enters the window.
  if (static_cast<Int64>(n) > end_ - at) Damaged("it ends too soon");
  const std::size_t want = static_cast<std::size_t>(std::min<Int64>(end_ - at, static_cast<Int64>(kWindow)));
  window_.resize(want);
  ReadAt(at, window_.data(), want);
  window_at_ = at;
  cursor_ = Cursor(window_.data(), window_.size());
}

Integer TResultsReader::Int32() {
  Need(4);
  std::int32_t v = 0;
  cursor_.GetInt32(v);
  return v;
}

Int64 TResultsReader::Int64v() {
  Need(8);
  std::uint64_t v = 0;
  cursor_.GetFixed64(v);
  return static_cast<Int64>(v);
}

string TResultsReader::String() {
  const Integer len = Int32();
  // The length is checked before Need, so a damaged length cannot ask for more than the window
  // holds.
  if (len < 0 || len > kMaxStoredString) Damaged("a text length of " + std::to_string(len));
  Need(static_cast<std::size_t>(len) * 2);
  string s;
  cursor_.GetUtf16(static_cast<std::size_t>(len), s);
  return s;
}

Integer TResultsReader::Count(std::size_t min_entry) {
  const Integer n = Int32();
  // The count must fit in the bytes left at the smallest entry size. With 100 bytes left and
  // min_entry 24, at most 4 entries pass. The check comes before any caller reserves space; a
  // min_entry of 0 counts as 1.
  if (n < 0 || static_cast<Int64>(n) > (end_ - Offset()) / static_cast<Int64>(min_entry ? min_entry : 1))
    Damaged("a count of " + std::to_string(n));
  return n;
}

void ReadConcordanceBody(
    TResultsReader& r,
    const std::function<void(const string& search, const std::vector<string>& files, Integer hits)>& begin,
    const std::function<void(const TStoredHit& hit)>& hit) {
  const string search = r.String();
  // Each file name is a string of at least its 4-byte length. A hit takes at least 4 + 8 + 12
  // bytes: file, position, and three string lengths.
  const Integer nfiles = r.Count(4);
  std::vector<string> files;
  files.reserve(static_cast<std::size_t>(nfiles));
  for (Integer i = 0; i < nfiles; ++i) files.push_back(r.String());
  const Integer n = r.Count(4 + 8 + 12);
  // begin gets the checked hit count before any hit, so a caller can reserve space.
  begin(search, files, n);
  TStoredHit h;
  for (Integer i = 0; i < n; ++i) {
    h.file = r.Int32();
    if (h.file < 0 || h.file >= nfiles) r.Damaged("a file number of " + std::to_string(h.file));
    h.pos = r.Int64v();
    if (h.pos < 0) r.Damaged("a negative position");
    h.left = r.String();
    h.word = r.String();
    h.right = r.String();
    hit(h);
  }
  if (!r.AtEnd()) r.Damaged("bytes after the last hit");
}

void ReadWordListBody(TResultsReader& r,
                      const std::function<void(const std::vector<string>& files, Int64 tokens, Integer entries)>& begin,
                      const std::function<void(string word, Int64 freq, Integer texts)>& entry) {
  const Integer nfiles = r.Count(4);
  std::vector<string> files;
  files.reserve(static_cast<std::size_t>(nfiles));
  for (Integer i = 0; i < nfiles; ++i) files.push_back(r.String());
  const Int64 tokens = r.Int64v();
  if (tokens < 0) r.Damaged("a negative token count");
  const Integer n = r.Count(4 + 8 + 4);
  begin(files, tokens, n);
  for (Integer i = 0; i < n; ++i) {
    string word = r.String();
    const Int64 freq = r.Int64v();
    const Integer texts = r.Int32();
    // Every entry occurs at least once, in between 1 and nfiles texts.
    if (freq < 1 || texts < 1 || texts > nfiles) r.Damaged("an entry out of range");
    entry(std::move(word), freq, texts);
  }
  if (!r.AtEnd()) r.Damaged("bytes after the last entry");
}

bool IsResultsFile(const std::string& file_name, tool_type tool, TCorvaneList list) {
  TFileHandle file;
  // Any failure gives false rather than an error. Only the header is read; the checksum is not
  // checked.
  if (file.Open(file_name, ofRead | ofNoWait) != 0) return false;
  char head[kCheckSignatureSize];
  TFileStat st;
  std::size_t got = 0;
  const bool ok = file.fs().FileStatus(file.get(), st) == 0 && st.IsRegular() &&
                  file.fs().ReadFull(file.get(), head, sizeof head, 0, got) == 0 && got == sizeof head;
  return ok && HeaderIs(std::string_view(head, sizeof head), tool, list);
}

TCorvaneList ResultsListOfFile(const std::string& file_name) {
  TFileHandle file;
  // Reads only the header, as IsResultsFile does, and gives lt_none_in_use for any failure.
  if (file.Open(file_name, ofRead | ofNoWait) != 0) return lt_none_in_use;
  char head[kCheckSignatureSize];
  TFileStat st;
  std::size_t got = 0;
  const bool ok = file.fs().FileStatus(file.get(), st) == 0 && st.IsRegular() &&
                  file.fs().ReadFull(file.get(), head, sizeof head, 0, got) == 0 && got == sizeof head;
  return ok ? ListOfHeader(std::string_view(head, sizeof head)) : lt_none_in_use;
}

bool HasResultsHeader(std::string_view first_bytes) {
  // This guard is needed because ListOfHeader decodes a full header without checking the length.
  if (first_bytes.size() < kCheckSignatureSize) return false;
  return ListOfHeader(first_bytes) != lt_none_in_use;
}

}  // namespace cv::tool
