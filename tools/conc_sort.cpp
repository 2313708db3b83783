/*
 * Sorts concordance hits by one to three keys before handing them to the downstream sinks. Add
 * encodes each hit as one record appended to held_, with its offset in refs_; the word keys are
 * cut from the context at that point, so comparisons never rescan text. While the held records fit
 * in the sort memory, they are sorted in place. When they would not fit, the sorted batch is
 * written as a run to an unnamed temporary file. At End or Stopped, Drain merges the runs with a
 * heap, in extra passes through a second file when the runs outnumber what memory can buffer.
 * Begin must come first, because it ranks the files for the FILE key.
 */
#include "tools/conc_sort.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/file_system.h"
#include "platform/nls.h"
#include "text/studies/word_frequency.h"
#include "tools/tool_support.h"

namespace cv::tool {

// A held hit is one record, in memory and in the temporary file alike (the
// file never outlives the process, so the numbers are in the machine's own
// order):
//
//   record   := size:u32 seq:u64 file:i32 pos:i64 len:i64
//               left_len:u32 word_len:u32 right_len:u32 key_len:u32{K}
//               left word right key{K}          (UTF-16 units)
//
// size counts the whole record; seq is the hit's number in the order found
// (the last key of every sort, so equal keys keep that order); K is the
// number of word keys other than N (the node is `word`).  Every part is an
// even number of bytes, so the units of a record that starts on an even
// address are aligned.

namespace {

// The fixed head holds size, seq, file, pos, len and the three text lengths: 44 bytes. The K key
// lengths follow it.
constexpr std::size_t kFixed = 4 + 8 + 4 + 8 + 8 + 3 * 4;

// memcpy reads the value without needing p to be aligned for uint32_t.
std::uint32_t GetU32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Put(std::vector<char>& out, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  out.insert(out.end(), c, c + n);
}

void PutUnits(std::vector<char>& out, std::u16string_view s) { Put(out, s.data(), s.size() * sizeof(char16_t)); }

struct TRecord {
  std::uint64_t seq;
  std::int32_t file;
  Int64 pos, len;
  std::u16string_view left, word, right;
  std::u16string_view keys[3];  // the word keys other than N, in key order
};

// The views point into whatever buffer holds the record, and last only as long as it does. Offsets
// follow the layout above: seq at 4, file at 12, pos at 16, len at 24, the text lengths at 32, the
// key lengths at 44, and the units after 4*K more bytes.
TRecord Parse(const char* p, std::size_t word_keys) {
  TRecord r;
  std::memcpy(&r.seq, p + 4, 8);
  std::memcpy(&r.file, p + 12, 4);
  std::memcpy(&r.pos, p + 16, 8);
  std::memcpy(&r.len, p + 24, 8);
  const char* lens = p + 32;
  const auto* u = reinterpret_cast<const char16_t*>(p + kFixed + 4 * word_keys);
  auto take = [&](std::uint32_t n) {
    const std::u16string_view v(u, n);
    u += n;
    return v;
  };
  r.left = take(GetU32(lens));
  r.word = take(GetU32(lens + 4));
  r.right = take(GetU32(lens + 8));
  for (std::size_t k = 0; k < word_keys; ++k) r.keys[k] = take(GetU32(lens + 12 + 4 * k));
  return r;
}

// N reads the node text and FILE and POSITION read fixed fields, so only L1–L3 and R1–R3 are
// stored as word keys.
bool IsWordKey(TSortKey k) { return k != TSortKey::kNode && k != TSortKey::kFile && k != TSortKey::kPosition; }

std::size_t WordKeys(const std::vector<TSortKey>& keys) {
  return static_cast<std::size_t>(std::count_if(keys.begin(), keys.end(), IsWordKey));
}

// Code point order of UTF-16: the surrogates go above the rest of the BMP.
inline std::uint32_t CodeRank(char16_t c) {
  // Units D800–DFFF move up by 0x2000 and E000–FFFF move down by 0x800, so surrogates rank above
  // every other BMP unit; e.g. U+FF01 ranks F701, and high surrogate D83D ranks F83D.
  return c >= 0xD800 ? (c >= 0xE000 ? c - 0x800u : c + 0x2000u) : c;
}

int CodeCompare(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return CodeRank(a[i]) < CodeRank(b[i]) ? -1 : 1;
  // When one string is a prefix of the other, the shorter comes first.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The n-th word (1-based) counted back from the end of s, or forward from
// its start.
std::u16string_view WordBack(std::u16string_view s, int n) {
  // e.g. with s = "the big dog." and n = 2: the '.' is skipped, "dog" is passed, then the space,
  // and "big" is returned. With fewer than n words the result is empty.
  std::size_t i = s.size(), end = i;
  for (int k = 0; k < n; ++k) {
    while (i > 0 && !IsWordUnit(s[i - 1])) --i;
    if (i == 0) return {};
    end = i;
    while (i > 0 && IsWordUnit(s[i - 1])) --i;
  }
  return s.substr(i, end - i);
}

// e.g. with s = " over the hill" and n = 1, the leading space is skipped and "over" is returned.
// With fewer than n words the result is empty.
std::u16string_view WordForward(std::u16string_view s, int n) {
  std::size_t i = 0, start = 0;
  for (int k = 0; k < n; ++k) {
    while (i < s.size() && !IsWordUnit(s[i])) ++i;
    if (i == s.size()) return {};
    start = i;
    while (i < s.size() && IsWordUnit(s[i])) ++i;
  }
  return s.substr(start, i - start);
}

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void SpillFailed(const std::string& what) {
  throw TToolError("cannot sort the concordance: the temporary file: " + what);
}

}  // namespace

std::vector<TSortKey> ParseSortKeys(const std::string& text) {
  static const struct {
    const char* name;
    TSortKey key;
  } kNames[] = {{"L3", TSortKey::kL3},     {"L2", TSortKey::kL2},     {"L1", TSortKey::kL1},
                {"N", TSortKey::kNode},    {"R1", TSortKey::kR1},     {"R2", TSortKey::kR2},
                {"R3", TSortKey::kR3},     {"FILE", TSortKey::kFile}, {"POSITION", TSortKey::kPosition}};
  std::vector<TSortKey> keys;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // Items are separated by commas. An empty item, as in "L1,", matches no name and is refused.
    const std::string typed = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    std::string name = typed;
    // Only ASCII letters are uppercased, so "r1" and "Position" match while other scripts never
    // do.
    for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    const auto* it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& k) { return name == k.name; });
    if (it == std::end(kNames))
      throw UsageError("--sort: \"" + ShownName(typed) + "\" is not a key (L3, L2, L1, N, R1, R2, R3, file, position)");
    if (std::find(keys.begin(), keys.end(), it->key) != keys.end())
      throw UsageError("--sort: the key " + std::string(it->name) + " is given twice");
    keys.push_back(it->key);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // The count is checked only after the whole list parses, so an unknown or repeated key is
  // reported ahead of a fourth key.
  if (keys.size() > 3) throw UsageError("--sort takes at most three keys");
  return keys;
}

bool ParseSortCodeOrder(const std::string& text) {
  if (text == "locale") return false;
  if (text == "units") return true;
  throw UsageError("--sort-order is \"locale\" or \"units\", not \"" + ShownName(text) + "\"");
}

// Reads up to ten leading digits and a unit, where no unit means megabytes. E.g. "512" gives 512
// MiB and "64K" gives 65536 bytes. "3G" is refused as above 2 GiB, and "1.5G" is refused because
// ".5G" is no unit.
std::size_t ParseSortMemory(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9') ++digits;
  const std::string unit = text.substr(digits);
  unsigned long long scale = 0;
  if (unit.empty() || unit == "M" || unit == "m") scale = 1ull << 20;
  if (unit == "K" || unit == "k") scale = 1ull << 10;
  if (unit == "G" || unit == "g") scale = 1ull << 30;
  const unsigned long long n = digits > 0 ? std::strtoull(text.substr(0, digits).c_str(), nullptr, 10) : 0;
  // n is bounded at 2^31 before the product is tested, and scale is at most 2^30, so n * scale
  // stays far inside 64 bits.
  if (scale == 0 || digits == 0 || n > (2ull << 30) || n * scale < (64ull << 10) || n * scale > (2ull << 30))
    throw UsageError("--sort-memory wants megabytes (or a number with K, M or G) from 64K to 2G, not \"" +
                     ShownName(text) + "\"");
  return static_cast<std::size_t>(n * scale);
}

// ---------------------------------------------------------------------------
// The temporary file: written at its end through a buffer, read anywhere.

class TSortSink::TSpill {
 public:
  TSpill(const std::string& folder, std::size_t buffer) {
    TFileSystem& fs = FileSystem();
    int fd = -1;
    int err = fs.Open(folder, ofReadWrite | ofAnonymous, 0600, fd);
    if (err != 0) {
      // No unnamed files there (an old kernel, a file system without
      // them): a named one, its name removed before any signal can come.
      sigset_t set, old;
      sigemptyset(&set);
      // These signals are blocked from file creation to unlink, so none of them can end the
      // process while the file still has a name. Any that arrive are delivered once the old mask
      // is restored.
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&set, sig);
      ::sigprocmask(SIG_BLOCK, &set, &old);
      std::string path;
      err = fs.MakeTemporary(folder + "/.corvane-sort-", fd, path);
      // The name is removed at once; the open descriptor keeps the data reachable.
      if (err == 0) fs.Unlink(path);
      ::sigprocmask(SIG_SETMASK, &old, nullptr);
      if (err != 0) SpillFailed("cannot make one in " + ShownName(folder) + ": " + Reason(err));
    }
    file_ = TFileHandle(fs, fd);
    // The buffer's capacity is the threshold at which Append flushes.
    buf_.reserve(buffer);
  }

  // Size counts buffered bytes too, so a run's bounds taken here are file offsets once Flush has
  // run.
  Int64 Size() const { return written_ + static_cast<Int64>(buf_.size()); }

  void Append(const char* p, std::size_t n) {
    // A write that would overflow the buffer flushes it first. A write as large as the whole
    // buffer then goes straight to the file, after what was buffered, so the bytes keep their
    // order.
    if (buf_.size() + n > buf_.capacity()) Flush();
    if (n >= buf_.capacity()) {
      Write(p, n);
      return;
    }
    buf_.insert(buf_.end(), p, p + n);
  }

  void Flush() {
    if (buf_.empty()) return;
    Write(buf_.data(), buf_.size());
    buf_.clear();
  }

  // Reads [at, at + n) of what is flushed.
  void Read(Int64 at, char* out, std::size_t n) {
    std::size_t got = 0;
    if (const int err = file_.fs().ReadFull(file_.get(), out, n, at, got)) SpillFailed(Reason(err));
    // A short read means the run's bounds lie past what was written.
    if (got != n) SpillFailed("it ends too soon");
  }

  // Empties the file, giving its space back.
  void Clear() {
    buf_.clear();
    written_ = 0;
    // Truncation returns the disk space between merge passes, and written_ restarts at 0 for the
    // next pass's appends.
    if (const int err = file_.fs().Truncate(file_.get(), 0)) SpillFailed(Reason(err));
  }

 private:
  void Write(const char* p, std::size_t n) {
    // Each write lands at written_, the end of what this object has written, so appends need no
    // seek.
    if (const int err = file_.fs().WriteAll(file_.get(), p, n, written_)) SpillFailed(Reason(err));
    written_ += static_cast<Int64>(n);
  }

  TFileHandle file_;
  std::vector<char> buf_;
  Int64 written_ = 0;
};

// ---------------------------------------------------------------------------
// The sink

namespace {

// Reads the records of one run through a buffer of its own.
class TRunReader {
 public:
  // at_ is the next file offset to read and end_ is the run's end; buf_ holds the unread bytes
  // [pos_, len_).
  TRunReader(Int64 begin, Int64 end, std::size_t buffer) : at_(begin), end_(end), buf_(buffer) {}

  // The next record (valid until the next call), or null at the run's end.
  const char* Next(const std::function<void(Int64, char*, std::size_t)>& read) {
    // A run may only end on a record boundary. No bytes left gives null; a size below kFixed, or a
    // record cut short, is damage.
    if (!Have(4, read)) return nullptr;
    const std::uint32_t size = GetU32(buf_.data() + pos_);
    if (size < kFixed || !Have(size, read))
      throw TToolError("cannot sort the concordance: the temporary file is damaged");
    const char* rec = buf_.data() + pos_;
    pos_ += size;
    return rec;
  }

 private:
  bool Have(std::size_t n, const std::function<void(Int64, char*, std::size_t)>& read) {
    if (len_ - pos_ >= n) return true;
    // The unread tail moves to the front. The buffer grows for a record larger than itself, then
    // is topped up without reading past end_.
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
    if (buf_.size() < n) buf_.resize(n);  // a record larger than the buffer
    const std::size_t more =
        static_cast<std::size_t>(std::min<Int64>(end_ - at_, static_cast<Int64>(buf_.size() - len_)));
    if (more > 0) read(at_, buf_.data() + len_, more);
    at_ += static_cast<Int64>(more);
    len_ += more;
    // Nothing is left in the buffer or in the run, so the run is done.
    if (len_ == 0) return false;
    if (len_ < n) throw TToolError("cannot sort the concordance: the temporary file is damaged");
    return true;
  }

  Int64 at_, end_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
};

}  // namespace

TSortSink::TSortSink(TSortOptions options, std::vector<THitSink*> downstream)
    : opt_(std::move(options)), down_(std::move(downstream)) {
  if (opt_.keys.empty() || opt_.keys.size() > 3) throw UsageError("--sort takes one to three keys");
  if (opt_.temp_folder.empty()) {
    const char* t = std::getenv("TMPDIR");
    // TMPDIR is used when set and non-empty, else /tmp.
    opt_.temp_folder = t && *t ? t : "/tmp";
  }
}

TSortSink::~TSortSink() = default;

void TSortSink::Begin(std::u16string_view search, const std::vector<std::string>& files) {
  // file_rank_ maps a file index to its place in name order, so the FILE key compares two integers
  // per pair; e.g. files "b", "A", "c" in the locale order give ranks 1, 0, 2. Without a FILE key,
  // each rank is the index itself, and stable_sort keeps equal names in their given order.
  std::vector<Integer> order(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) order[i] = static_cast<Integer>(i);
  if (std::find(opt_.keys.begin(), opt_.keys.end(), TSortKey::kFile) != opt_.keys.end()) {
    std::vector<string> wide;
    if (!opt_.code_order)
      for (const auto& f : files) wide.push_back(U16(f));
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
      // Unsigned UTF-8 byte order is code point order, the same order CodeCompare gives for
      // UTF-16.
      if (opt_.code_order) return files[ia] < files[ib];  // UTF-8 bytes, unsigned
      return CompareStringW(opt_.lcid, NORM_IGNORECASE, wide[ia], wide[ib]) == CSTR_LESS_THAN;
    });
  }
  file_rank_.assign(files.size(), 0);
  for (std::size_t r = 0; r < order.size(); ++r)
    file_rank_[static_cast<std::size_t>(order[r])] = static_cast<Integer>(r);
  for (THitSink* s : down_) s->Begin(search, files);
}

void TSortSink::Hit(const THitView& h) { Add(h, h.left, h.right); }

void TSortSink::Hit(const THitView& h, std::u16string_view before, std::u16string_view after) {
  // Keys come from the piece text around the hit, cut to the kContextUnits units nearest the node
  // on each side. The record itself still stores the shown contexts.
  if (before.size() > kContextUnits) before = before.substr(before.size() - kContextUnits);
  if (after.size() > kContextUnits) after = after.substr(0, kContextUnits);
  Add(h, before, after);
}

void TSortSink::Add(const THitView& h, std::u16string_view before, std::u16string_view after) {
  scratch_.clear();
  for (TSortKey k : opt_.keys) {
    switch (k) {
      case TSortKey::kL3: scratch_.push_back(WordBack(before, 3)); break;
      case TSortKey::kL2: scratch_.push_back(WordBack(before, 2)); break;
      case TSortKey::kL1: scratch_.push_back(WordBack(before, 1)); break;
      case TSortKey::kR1: scratch_.push_back(WordForward(after, 1)); break;
      case TSortKey::kR2: scratch_.push_back(WordForward(after, 2)); break;
      case TSortKey::kR3: scratch_.push_back(WordForward(after, 3)); break;
      default: break;
    }
  }
  // e.g. left 40 units, node 3 and right 40, with one 5-unit key, give 44 + 4 + 2 * 88 = 224
  // bytes.
  std::size_t units = h.left.size() + h.word.size() + h.right.size();
  for (auto k : scratch_) units += k.size();
  const std::size_t size = kFixed + 4 * scratch_.size() + 2 * units;
  if (size > 0xFFFFFFFFu) throw TToolError("cannot sort the concordance: a hit is too large");

  // Room in the run: its records (7/8 of the memory) and their offsets.
  const std::size_t held_limit = opt_.memory / 8 * 7, refs_limit = opt_.memory / 8 / sizeof(std::uint32_t);
  // A full run is spilled before this record joins it. A run's first record always goes in, even
  // one larger than the limit.
  if (!held_.empty() && (held_.size() + size > held_limit || refs_.size() + 1 > refs_limit)) SpillHeld();
  // The run's room is taken whole at its first hit: growing it by doubling
  // would hold the old and the new block at once, half as much again as the
  // sort memory allows.
  if (held_.size() + size > held_.capacity()) held_.reserve(std::max(held_.size() + size, held_limit));
  if (refs_.size() == refs_.capacity()) refs_.reserve(std::max(refs_limit, refs_.size() + 1));

  // refs_ holds each record's byte offset in held_; sorting moves these offsets, never the
  // records.
  refs_.push_back(static_cast<std::uint32_t>(held_.size()));
  const auto size32 = static_cast<std::uint32_t>(size);
  // seq keeps counting across runs, so hits with equal keys keep the order found even after
  // merging.
  const std::uint64_t seq = seq_++;
  const std::int32_t file = h.file;
  const Int64 pos = h.pos, len = h.len;
  Put(held_, &size32, 4);
  Put(held_, &seq, 8);
  Put(held_, &file, 4);
  Put(held_, &pos, 8);
  Put(held_, &len, 8);
  for (std::size_t n : {h.left.size(), h.word.size(), h.right.size()}) {
    const auto n32 = static_cast<std::uint32_t>(n);
    Put(held_, &n32, 4);
  }
  for (auto k : scratch_) {
    const auto n32 = static_cast<std::uint32_t>(k.size());
    Put(held_, &n32, 4);
  }
  PutUnits(held_, h.left);
  PutUnits(held_, h.word);
  PutUnits(held_, h.right);
  for (auto k : scratch_) PutUnits(held_, k);
}

// Compares key by key in the order given. The word-key slot w advances only on word keys, matching
// the order in which Add stored them. The locale result is taken as below, equal to or above
// CSTR_EQUAL. When every key ties, seq decides, so no two records compare equal.
bool TSortSink::Less(const char* a, const char* b) const {
  const std::size_t wk = WordKeys(opt_.keys);
  const TRecord x = Parse(a, wk), y = Parse(b, wk);
  std::size_t w = 0;
  auto words = [&](std::u16string_view p, std::u16string_view q) {
    if (opt_.code_order) return CodeCompare(p, q);
    return CompareStringW(opt_.lcid, NORM_IGNORECASE, p, q) - CSTR_EQUAL;
  };
  for (TSortKey k : opt_.keys) {
    int c = 0;
    switch (k) {
      case TSortKey::kNode: c = words(x.word, y.word); break;
      case TSortKey::kFile: {
        auto rank = [&](std::int32_t f) {
          const auto i = static_cast<std::size_t>(f);
          // A file index with no rank compares by its own value.
          return f >= 0 && i < file_rank_.size() ? file_rank_[i] : f;
        };
        const Integer rx = rank(x.file), ry = rank(y.file);
        c = rx < ry ? -1 : rx > ry ? 1 : 0;
        break;
      }
      case TSortKey::kPosition: c = x.pos < y.pos ? -1 : x.pos > y.pos ? 1 : 0; break;
      default:
        c = words(x.keys[w], y.keys[w]);
        ++w;
        break;
    }
    if (c != 0) return c < 0;
  }
  return x.seq < y.seq;
}

void TSortSink::SortHeld() {
  const char* base = held_.data();
  // std::sort is not stable, but the seq tie-break gives the order found among equal keys anyway.
  std::sort(refs_.begin(), refs_.end(), [&](std::uint32_t a, std::uint32_t b) { return Less(base + a, base + b); });
}

void TSortSink::SpillHeld() {
  if (refs_.empty()) return;
  SortHeld();
  // The spill file is made at the first spill, with a 1 MiB write buffer.
  if (!spill_) spill_ = std::make_unique<TSpill>(opt_.temp_folder, std::size_t{1} << 20);
  TRun run{spill_->Size(), 0};
  // Each record is copied whole, its size read from its own head, in sorted order; the run covers
  // [begin, end) in the file.
  for (std::uint32_t r : refs_) spill_->Append(held_.data() + r, GetU32(held_.data() + r));
  spill_->Flush();
  run.end = spill_->Size();
  runs_.push_back(run);
  ++runs_spilled_;
  held_.clear();
  refs_.clear();
}

void TSortSink::Replay(const char* record, const std::vector<THitSink*>& to) {
  const TRecord r = Parse(record, WordKeys(opt_.keys));
  THitView view{r.file, r.pos, r.left, r.word, r.right};
  // len is restored so that a table's end column sees the node's original span.
  view.len = r.len;
  for (THitSink* s : to) s->Hit(view);
}

void TSortSink::End(Int64 hits) {
  // Downstream sinks get End only after every hit has been replayed.
  Drain(down_);
  for (THitSink* s : down_) s->End(hits);
}

// Replays into the one given sink only, and calls no End.
void TSortSink::Stopped(THitSink& to) { Drain({&to}); }

void TSortSink::Drain(const std::vector<THitSink*>& to) {
  // With no runs, every hit is still in memory and is replayed straight from held_. Otherwise the
  // held records become the last run, and everything is merged from disk.
  if (runs_.empty()) {
    SortHeld();
    for (std::uint32_t r : refs_) Replay(held_.data() + r, to);
  } else {
    SpillHeld();
    // Swapping with empty vectors gives back their capacity for the merge buffers.
    std::vector<char>().swap(held_);
    std::vector<std::uint32_t>().swap(refs_);
    // Each run being merged reads through a buffer of its own; half the
    // memory goes to them, the rest to the merged output's buffer.
    const std::size_t buffer = std::clamp<std::size_t>(opt_.memory / 64, std::size_t{16} << 10, std::size_t{1} << 20);
    const std::size_t fan_in = std::max<std::size_t>(2, opt_.memory / 2 / buffer);
    auto merge = [&](TSpill& from, const TRun* first, std::size_t count, const std::function<void(const char*)>& out) {
      const auto read = [&](Int64 at, char* p, std::size_t n) { from.Read(at, p, n); };
      std::vector<TRunReader> readers;
      readers.reserve(count);
      std::vector<const char*> head(count);
      std::vector<std::size_t> heap;
      for (std::size_t i = 0; i < count; ++i) {
        readers.emplace_back(first[i].begin, first[i].end, buffer);
        if ((head[i] = readers[i].Next(read)) != nullptr) heap.push_back(i);
      }
      // Reversing Less turns std's max-heap into a min-heap whose front is the least head. A head
      // stays valid because its reader is called again only after out has used it.
      const auto later = [&](std::size_t a, std::size_t b) { return Less(head[b], head[a]); };
      std::make_heap(heap.begin(), heap.end(), later);
      while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::size_t i = heap.back();
        out(head[i]);
        if ((head[i] = readers[i].Next(read)) != nullptr)
          std::push_heap(heap.begin(), heap.end(), later);
        else
          heap.pop_back();
      }
    };
    // Passes over the runs until one merge can take them all.
    std::unique_ptr<TSpill> other;
    // Each pass merges groups of fan_in runs from spill_ into other; e.g. 100 runs at fan-in 32
    // become 4 runs. The files then swap roles, and the old one is truncated for reuse.
    while (runs_.size() > fan_in) {
      if (!other) other = std::make_unique<TSpill>(opt_.temp_folder, buffer * 2);
      std::vector<TRun> next;
      for (std::size_t g = 0; g < runs_.size(); g += fan_in) {
        TRun run{other->Size(), 0};
        merge(*spill_, runs_.data() + g, std::min(fan_in, runs_.size() - g),
              [&](const char* rec) { other->Append(rec, GetU32(rec)); });
        other->Flush();
        run.end = other->Size();
        next.push_back(run);
      }
      spill_->Clear();
      std::swap(spill_, other);
      runs_ = std::move(next);
    }
    // The final merge replays every record, in sorted order, into the target sinks.
    merge(*spill_, runs_.data(), runs_.size(), [&](const char* rec) { Replay(rec, to); });
    spill_.reset();
    other.reset();
    runs_.clear();
  }
  // held_ and refs_ are left empty on both paths.
  held_.clear();
  refs_.clear();
}

}  // namespace cv::tool
