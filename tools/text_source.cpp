#include "tools/text_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/file_names.h"
#include "files/file_utils.h"
#include "files/peruse_dir.h"
#include "lists/zip/zip_archive.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/utf.h"
#include "text/bare_assemb.h"
#include "text/code_pages.h"
#include "text/studies/my_string_functions.h"
#include "text/utf8_unit.h"
#include "tools/results_file.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Bytes read and decoded at a time: about a piece's worth, so that the
// decoded units waiting for the consumer stay near one piece (and all of
// it in cache).
constexpr std::size_t kBlock = std::size_t{128} << 10;
// Bytes the content test looks at.
constexpr std::size_t kSample = std::size_t{1} << 16;

bool IsBreakByte(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsBreakUnit(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

std::string LowerExtension(const std::string& p) {
  const auto slash = p.rfind('/');
  const auto dot = p.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = p.substr(dot);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

// ---------------------------------------------------------------------------
// Pieces: decoded units gathered until a piece is full, then handed on with
// the context kept from the piece before.

class TPiecer {
 public:
  TPiecer(const TPieceShape& shape, const TPieceFunct& f) : shape_(shape), f_(f) {}
  string& Pending() { return pending_; }
  // After units were appended; false when the consumer stopped.
  bool Offer(bool last) {
    for (;;) {
      if (!last && pending_.size() < shape_.piece_units + fresh_ + grow_) return true;
      const std::size_t done = f_(pending_, start_, fresh_, last);
      if (done == kStopReading) return false;
      if (last) return true;
      if (done <= fresh_) {
        // Nothing finished: let the piece grow by another piece's worth.
        grow_ += shape_.piece_units;
        continue;
      }
      grow_ = 0;
      const std::size_t finished = std::min(done, pending_.size());
      std::size_t keep_from = finished - std::min(finished, shape_.back);
      // Context starts after white space where it can.
      std::size_t k = keep_from;
      while (k < finished && !IsBreakUnit(pending_[k])) ++k;
      if (k < finished) keep_from = k + 1;
      start_ += static_cast<Int64>(keep_from);
      fresh_ = finished - keep_from;
      pending_.erase(0, keep_from);
    }
  }

 private:
  TPieceShape shape_;
  const TPieceFunct& f_;
  string pending_;
  Int64 start_ = 0;
  std::size_t fresh_ = 0;
  std::size_t grow_ = 0;
};

// ---------------------------------------------------------------------------
// Bytes to UTF-16, block by block.

enum class TEnc { undecided, ascii, utf8, codepage, utf16le, utf16be };

class TDecoder {
 public:
  explicit TDecoder(TPiecer& piecer) : piecer_(piecer), cp_(GetACP()) {}

  // Takes the next bytes of the text; false when the text is not read on
  // (not text, or the consumer stopped): why() tells which.
  bool Push(std::string_view bytes, bool last) {
    block_.append(bytes);
    if (block_.size() < kBlock && !last) return true;
    return Decode(last);
  }
  const std::string& why() const { return why_; }
  bool stopped() const { return stopped_; }

 private:
  bool Refuse(const std::string& why) {
    why_ = why;
    return false;
  }

  bool Decide() {
    const auto* u = reinterpret_cast<const unsigned char*>(block_.data());
    const std::size_t n = block_.size();
    if (n >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
      enc_ = TEnc::utf16le;
      skip_ = 2;
      return true;
    }
    if (n >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
      enc_ = TEnc::utf16be;
      skip_ = 2;
      return true;
    }
    if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
      enc_ = TEnc::utf8;
      skip_ = 3;
      return true;
    }
    if (HasResultsHeader(block_)) return Refuse("a corvane results file, not text");
    // An even sample, so that a UTF-16 text is judged on whole units.
    const std::size_t sample = std::min(n, kSample) & ~std::size_t{1};
    const TFileContentsSet type = FileBufferType(block_.data(), static_cast<Int64>(sample), true);
    if (InFileContents(type, _Zip)) return Refuse("a zip archive (or a document in one), not text");
    if (InFileContents(type, _Storage) || InFileContents(type, _early_Word))
      return Refuse("a binary document, not text");
    if (InFileContents(type, _16_bit) && WideEnough(u, sample, 1)) {
      enc_ = TEnc::utf16le;
      return true;
    }
    if (InFileContents(type, _16_bit_reversed) && WideEnough(u, sample, 0)) {
      enc_ = TEnc::utf16be;
      return true;
    }
    // Binary data: many control bytes (a stray NUL in a text is no reason).
    std::size_t controls = 0;
    const std::size_t look = std::min(n, kSample);
    for (std::size_t i = 0; i < look; ++i)
      if (u[i] < 0x20 && u[i] != '\t' && u[i] != '\n' && u[i] != '\r' && u[i] != '\f' && u[i] != '\v' &&
          u[i] != 0x1A && u[i] != 0x1B)
        ++controls;
    if (look >= 16 && controls * 16 > look) return Refuse("binary data, not text");
    enc_ = TEnc::ascii;
    return true;
  }

  // A short sample taken for UTF-16 without a byte-order mark must show it
  // plainly: a NUL high byte (at `hi`, 0 or 1) in at least a quarter of its
  // units.  Otherwise a short 8-bit text holding a stray NUL would be read
  // as UTF-16.  Longer samples are left to the runtime's judgement.
  static bool WideEnough(const unsigned char* u, std::size_t sample, int hi) {
    const std::size_t units = sample / 2;
    if (units >= 512) return true;
    std::size_t nul = 0;
    for (std::size_t i = 0; i < units; ++i)
      if (u[2 * i + static_cast<std::size_t>(hi)] == 0) ++nul;
    return nul * 4 >= units;
  }

  // ASCII text so far: at the first byte from 0x80, the runtime's UTF-8
  // check of the sequence there decides the rest.
  void Redecide(std::string_view bytes) {
    const std::size_t at = FirstHighByte(bytes);
    if (at == bytes.size()) return;
    Boolean all_ascii = true;
    enc_ = CheckedUTF(bytes.substr(at), all_ascii) ? TEnc::utf8 : TEnc::codepage;
  }

  static std::size_t FirstHighByte(std::string_view b) {
    std::size_t i = 0;
    while (i + 8 <= b.size()) {
      std::uint64_t w;
      std::memcpy(&w, b.data() + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    while (i < b.size() && static_cast<unsigned char>(b[i]) < 0x80) ++i;
    return i;
  }

  bool Decode(bool last) {
    if (enc_ == TEnc::undecided) {
      if (!Decide()) return false;
    }
    const bool wide = enc_ == TEnc::utf16le || enc_ == TEnc::utf16be;
    std::size_t end = block_.size();
    if (!last) end = Cut(wide);
    // A stray last byte of a UTF-16 text is dropped.
    if (wide) end -= (end - skip_) % 2;
    std::string_view bytes = std::string_view(block_).substr(skip_, end - skip_);
    string& out = piecer_.Pending();
    if (enc_ == TEnc::ascii) Redecide(bytes);
    if (wide) {
      const std::size_t units = bytes.size() / 2;
      const std::size_t at = out.size();
      out.resize(at + units);
      const int lo = enc_ == TEnc::utf16le ? 0 : 1;
      for (std::size_t i = 0; i < units; ++i)
        out[at + i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + lo]) |
                                            (static_cast<unsigned char>(bytes[2 * i + 1 - lo]) << 8));
      ReplaceCharacterBySpaceW(out.data() + at, 0, static_cast<Integer>(units));
    } else {
      // The bytes are ours: a NUL becomes a space before decoding.
      char* p = block_.data() + skip_;
      char* stop = p + bytes.size();
      while ((p = static_cast<char*>(std::memchr(p, 0, static_cast<std::size_t>(stop - p)))) != nullptr) *p++ = ' ';
      Widen(bytes, out);
    }
    block_.erase(0, end);
    skip_ = 0;
    if (!piecer_.Offer(last)) {
      stopped_ = true;
      return false;
    }
    return true;
  }

  // Where to end this block: after the last white space, else (one
  // enormous run) after the last whole character.
  std::size_t Cut(bool wide) const {
    const std::size_t n = block_.size();
    const auto* u = reinterpret_cast<const unsigned char*>(block_.data());
    if (!wide) {
      std::size_t cut = n;
      while (cut > skip_ && !IsBreakByte(block_[cut - 1])) --cut;
      if (cut > skip_) return cut;
      std::size_t end = n;
      if (enc_ != TEnc::codepage) {
        // The character that starts in the last four bytes waits for the
        // next block when it is not complete here.
        std::size_t p = end;
        while (p > skip_ && end - p < 4 && (u[p - 1] & 0xC0) == 0x80) --p;
        if (p > skip_) {
          const unsigned char lead = u[p - 1];
          const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
          if (p - 1 + len > end && p - 1 > skip_) end = p - 1;
        }
      }
      return end;
    }
    std::size_t cut = n - (n - skip_) % 2;
    const std::size_t lo = enc_ == TEnc::utf16le ? 0 : 1;
    std::size_t c = cut;
    while (c > skip_) {
      if (u[c - 2 + 1 - lo] == 0 && IsBreakByte(static_cast<char>(u[c - 2 + lo]))) return c;
      c -= 2;
    }
    // Keep a surrogate pair whole.
    if (cut - skip_ >= 4) {
      const unsigned char hi = u[cut - 2 + 1 - lo];
      if (hi >= 0xD8 && hi <= 0xDB) cut -= 2;
    }
    return cut;
  }

  // 8-bit text appended as UTF-16: ASCII widened directly, the rest through
  // the runtime's converters (whole blocks for the double-byte pages, whose
  // trail bytes may look like ASCII).
  void Widen(std::string_view b, string& out) const {
    const bool dbcs = enc_ == TEnc::codepage && (cp_ == 932 || cp_ == 936 || cp_ == 949 || cp_ == 950);
    if (dbcs) {
      out += MultiByteToWide(cp_, b);
      return;
    }
    std::size_t o = out.size();
    out.resize(o + b.size());
    std::size_t i = 0;
    while (i < b.size()) {
#if defined(__SSE2__)
      while (i + 16 <= b.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + i));
        if (_mm_movemask_epi8(v) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + o), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + o + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
        i += 16;
        o += 16;
      }
#endif
      while (i < b.size() && static_cast<unsigned char>(b[i]) < 0x80) out[o++] = static_cast<char16_t>(b[i++]);
      std::size_t j = i;
      while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x80) ++j;
      if (j > i) {
        const string run =
            enc_ == TEnc::codepage ? MultiByteToWide(cp_, b.substr(i, j - i)) : Utf8ToUtf16(b.substr(i, j - i));
        if (o + run.size() + (b.size() - j) > out.size()) out.resize(o + run.size() + (b.size() - j));
        std::copy(run.begin(), run.end(), out.begin() + static_cast<std::ptrdiff_t>(o));
        o += run.size();
        i = j;
      }
    }
    out.resize(o);
  }

  TPiecer& piecer_;
  Cardinal cp_;
  TEnc enc_ = TEnc::undecided;
  std::size_t skip_ = 0;
  std::string block_;
  std::string why_;
  bool stopped_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// Options

std::vector<TOptionSpec> WithSourceOptions(std::vector<TOptionSpec> specs) {
  specs.insert(specs.end(), {{"--mask", "-m", true},
                             {"--no-subfolders", nullptr, false},
                             {"--no-zip", nullptr, false},
                             {"--member-limit", nullptr, true},
                             {"--jobs", "-j", true}});
  return specs;
}

TSourceOptions SourceOptionsFromArgs(const TArgs& args) {
  TSourceOptions o;
  if (args.Has("--mask")) {
    o.masks.clear();
    const std::string m = args.Value("--mask");
    std::size_t from = 0;
    while (from <= m.size()) {
      const auto semi = m.find(';', from);
      const std::string one = m.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
      if (!one.empty()) o.masks.push_back(one);
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    if (o.masks.empty()) throw UsageError("--mask needs at least one mask");
  }
  o.subfolders = !args.Has("--no-subfolders");
  o.zip_members = !args.Has("--no-zip");
  o.member_limit = args.Number("--member-limit", 256, 1, 1 << 20) << 20;
  return o;
}

// ---------------------------------------------------------------------------
// Choosing

TTextSource::TTextSource(const TSourceOptions& options) : options_(options) {
  string masks;
  for (const auto& m : options_.masks) masks += (masks.empty() ? u"" : u";") + U16(m);
  // Zip archives are listed like any file (the masks decide), and their
  // members are filtered by the same masks.
  walker_ = std::make_unique<TPeruseDir>(masks, u"*", masks, u"", u"", false, false, true, false, true);
}

TTextSource::~TTextSource() = default;

void TTextSource::Problem(const std::string& name, const std::string& why) {
  ++skipped_;
  Note(ShownName(name) + ": " + why + "; passed over");
}

void TTextSource::Choose(const std::vector<std::string>& paths) {
  std::size_t missing = 0;
  for (const std::string& p : paths) {
    TFileStat st;
    if (const int err = FileSystem().Status(p, st)) {
      ++missing;
      Problem(p, std::string("no such file or folder (") + std::strerror(err) + ")");
      continue;
    }
    if (st.IsFolder()) {
      AddFolder(p);
    } else if (st.IsRegular()) {
      if (options_.zip_members && LowerExtension(p) == ".zip")
        AddZip(p);
      else
        AddFile(p, st.size);
    } else {
      Problem(p, "not a regular file (a device, FIFO or socket)");
    }
  }
  if (missing == paths.size() && !paths.empty())
    throw TToolError(paths.size() == 1 ? "no such file or folder: " + ShownName(paths[0])
                                       : "none of the files or folders named exists");
}

void TTextSource::AddFile(const std::string& path, Int64 size) { items_.push_back({path, "", 0, size}); }

void TTextSource::AddZip(const std::string& path) {
  TMySearchRecList members;
  bool problem = false;
  walker_->OnZipProblem = [&](void*) { problem = true; };
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  walker_->AddAZip(&members, FromSysPath(folder), FromSysPath(file));
  walker_->OnZipProblem = nullptr;
  if (problem) Problem(path, "a damaged zip archive, or members that cannot be read safely");
  // The walker names members "<folder>/<archive>/<member>"; keep the path
  // as the user gave it.
  const string prefix = IncludeTrailingPathDelimiter(FromSysPath(folder)) + FromSysPath(file) + u"/";
  for (Integer i = 0; i < members.Count(); ++i) {
    const TMySearchRec r = members.GetAMySearchRec(i);
    string member = r.ShortName;
    if (member.compare(0, prefix.size(), prefix) == 0) member.erase(0, prefix.size());
    items_.push_back({path + "/" + U8(member), path, r.Number_Within_Zip, r.Size});
  }
}

void TTextSource::AddFolder(const std::string& folder) {
  std::vector<std::string> folders{folder};
  if (options_.subfolders) {
    walker_->OnFoundDir = [&](const string& d) { folders.push_back(SysPath(d)); };
    walker_->ProcessAllSubDirectories(FromSysPath(folder));
    walker_->OnFoundDir = nullptr;
  }
  for (const std::string& f : folders) {
    // The walker passes over a folder it cannot list; say so.
    TFileHandle folder_handle;
    if (const int err = folder_handle.Open(f, ofRead | ofFolder)) {
      Problem(f, std::string("a folder that cannot be read (") + std::strerror(err) + ")");
      continue;
    }
    folder_handle.Close();
    TMySearchRecList files;
    const string dir = IncludeTrailingPathDelimiter(FromSysPath(f));
    walker_->HandleAllFilesIn(dir, &files);
    std::set<string> seen;  // a file matching two masks is listed twice
    const std::string prefix = SysPath(dir);
    for (Integer i = 0; i < files.Count(); ++i) {
      const TMySearchRec r = files.GetAMySearchRec(i);
      if (!seen.insert(r.ShortName).second) continue;
      const std::string path = prefix + SysPath(r.ShortName);
      if (options_.zip_members && walker_->fIsAZipfile(r.ShortName))
        AddZip(path);
      else
        AddFile(path, r.Size);
    }
  }
}

Int64 TTextSource::TotalBytes() const {
  Int64 t = 0;
  for (const auto& i : items_) t += i.size;
  return t;
}

std::vector<TFileId> TTextSource::InputIds() const {
  std::vector<TFileId> ids;
  std::set<std::string> done;
  for (const auto& i : items_) {
    const std::string& p = i.archive.empty() ? i.name : i.archive;
    if (!done.insert(p).second) continue;
    TFileStat st;
    if (FileSystem().Status(p, st) == 0) ids.emplace_back(st.device, st.inode);
  }
  return ids;
}

// ---------------------------------------------------------------------------
// Reading

bool TTextSource::Read(std::size_t i, const TPieceShape& shape, const TPieceFunct& piece) {
  const TTextItem& item = items_[i];
  if (!item.archive.empty()) return ReadMember(item, shape, piece);
  if (LowerExtension(item.name) == ".docx") return ReadDocx(item, shape, piece);
  return ReadFile(item, shape, piece);
}

bool TTextSource::ReadFile(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece) {
  // A FIFO without a writer must not hang the open.
  TFileHandle file;
  if (const int err = file.Open(item.name, ofRead | ofNoWait)) {
    Problem(item.name, std::string("cannot be read (") + std::strerror(err) + ")");
    return false;
  }
  TFileSystem& fs = file.fs();
  TFileStat st;
  if (fs.FileStatus(file.get(), st) != 0 || !st.IsRegular()) {
    Problem(item.name, "not a regular file (a device, FIFO or socket)");
    return false;
  }
  TPiecer piecer(shape, piece);
  TDecoder decoder(piecer);
  // One read buffer for the whole run: zero-filling a fresh one for every
  // file costs more than reading a small file.
  std::string& buf = read_buf_;
  if (buf.size() != kBlock) buf.resize(kBlock);
  for (;;) {
    std::size_t got = 0;
    if (const int err = fs.Read(file.get(), buf.data(), buf.size(), got)) {
      Problem(item.name, std::string("a read error (") + std::strerror(err) + ")");
      return false;
    }
    const Int64 r = static_cast<Int64>(got);
    if (r > 0 && on_bytes) on_bytes(r);
    if (!decoder.Push(std::string_view(buf.data(), static_cast<std::size_t>(r)), r == 0)) {
      if (decoder.stopped()) return true;
      Problem(item.name, decoder.why());
      return false;
    }
    if (r == 0) return true;
  }
}

bool TTextSource::ReadMember(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece) {
  try {
    if (!zip_ || zip_name_ != item.archive) {
      zip_.reset();
      zip_ = std::make_unique<TZipArchiveReader>(U16(item.archive));
      zip_name_ = item.archive;
    }
    TPiecer piecer(shape, piece);
    TDecoder decoder(piecer);
    bool refused = false;
    const TZipMemberRead r = zip_->ReadMemberInBlocks(item.member, static_cast<std::size_t>(options_.member_limit),
                                                      [&](std::string_view bytes) {
                                                        if (on_bytes) on_bytes(static_cast<Int64>(bytes.size()));
                                                        if (decoder.Push(bytes, false)) return true;
                                                        refused = !decoder.stopped();
                                                        return false;
                                                      });
    if (r == TZipMemberRead::too_large) {
      Problem(item.name, "expands to more than " + std::to_string(options_.member_limit >> 20) +
                             " MB (see --member-limit)");
      return false;
    }
    if (r == TZipMemberRead::missing) {
      Problem(item.name, "no such member");
      return false;
    }
    if (!refused && !decoder.stopped() && !decoder.Push({}, true)) refused = !decoder.stopped();
    if (refused) {
      const std::string why = decoder.why();
      Problem(item.name, why.rfind("a zip archive", 0) == 0 ? "a zip archive inside an archive is not read" : why);
      return false;
    }
    return true;
  } catch (const EZipError& e) {
    Problem(item.name, ShownName(e.what()));
    return false;
  }
}

bool TTextSource::ReadDocx(const TTextItem& item, const TPieceShape& shape, const TPieceFunct& piece) {
  string text;
  try {
    text = DOCXFileText(U16(item.name));
    // Nothing: an empty document, or a main part over the reader's limit.
    if (text.empty() && DOCXMainPartSize(U16(item.name)) > static_cast<Int64>(kDocxMemberCap)) {
      Problem(item.name, "its document part is larger than " + std::to_string(kDocxMemberCap >> 20) +
                             " MB, which is more than a DOCX file is read for");
      return false;
    }
  } catch (const std::exception& e) {
    Problem(item.name, "not a readable DOCX file (" + ShownName(e.what()) + ")");
    return false;
  }
  if (on_bytes) on_bytes(item.size);
  ReplaceCharacterBySpaceW(text.data(), 0, static_cast<Integer>(text.size()));
  TPiecer piecer(shape, piece);
  // The text is handed on in pieces, cut after white space.
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + shape.piece_units);
    if (end < text.size()) {
      std::size_t cut = end;
      while (cut > at && !IsBreakUnit(text[cut - 1])) --cut;
      if (cut > at) end = cut;
    }
    piecer.Pending().append(text, at, end - at);
    at = end;
    if (!piecer.Offer(at == text.size())) return true;
  }
  if (text.empty()) piecer.Offer(true);
  return true;
}

}  // namespace cv::tool
