/*
 * Turns rows of results into text, TSV, CSV or JSON Lines. It starts with a comment line or header
 * record built from a TRunHeader (command line, words, settings, corpus fingerprint). TTableWriter
 * gathers output in buf_ and writes it to the stream whenever it passes 1 MiB. For the text
 * format, each row's shown cells are held as length-prefixed bytes in held_, moving to a temporary
 * file past 16 MiB, while column widths grow. Only Flush(true), from Finish or the destructor,
 * pads and prints them, so Row calls must all come before Finish.
 */
#include "tools/table_output.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/coding.h"
#include "platform/file_system.h"
#include "tools/jobs.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// An argument for the first line: shown (controls escaped) and put in
// single quotes when the shell would split or expand it.
std::string ShellWord(const std::string& a) {
  const std::string shown = ShownName(a);
  // A word is left bare only when it is not empty and has no space, quote, glob or shell operator;
  // an empty value prints as '' so it still shows as one word.
  const bool plain = !shown.empty() && shown.find_first_of(" \t'\"\\$`*?[]{}()<>|&;#~!") == std::string::npos;
  if (plain) return shown;
  std::string q = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : shown) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + '\'';
}

std::string CommandLine(const std::string& command, const std::vector<std::string>& args) {
  std::string line = "corvane " + command;
  // Each argument that WithoutJobs keeps is quoted on its own, so the line can be pasted back into
  // a shell.
  for (const std::string& a : WithoutJobs(args)) line += ' ' + ShellWord(a);
  return line;
}

// Code points of well-formed UTF-8 (the shown text always is).
std::size_t Width(std::string_view s) {
  std::size_t n = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx): "é" is C3 A9 and counts as 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  const std::size_t left = s.size() - i;
  const auto cont = [&](std::size_t k) { return (b(i + k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, so they fall through to the final 0 with
  // the continuation bytes.
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // The length is checked before any continuation byte is read, so cont never reads past the end
    // of s.
    if (left < 3 || !cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  // Reached by a stray continuation byte (80..BF), by C0 or C1, or by F5..FF, none of which can
  // start a sequence.
  return 0;
}

}  // namespace

TTableFormat TableFormatFromArgs(const TArgs& args, TTableFormat fallback) {
  // An absent option gives the fallback; a present one must be one of the four names exactly.
  if (!args.Has("--format")) return fallback;
  const std::string v = args.Value("--format");
  if (v == "text") return TTableFormat::kText;
  if (v == "tsv") return TTableFormat::kTsv;
  if (v == "csv") return TTableFormat::kCsv;
  if (v == "jsonl") return TTableFormat::kJsonl;
  throw UsageError("--format takes text, tsv, csv or jsonl, not \"" + ShownName(v) + "\"");
}

TCorpusFingerprint CorpusFingerprint(const std::vector<TTextItem>& items) {
  TCorpusFingerprint f;
  // The FNV-1a 64-bit offset basis; each byte is XORed in, then multiplied by the FNV prime.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  const auto add = [&](const std::string& bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 0x100000001b3ULL;
    }
  };
  for (const TTextItem& item : items) {
    TFileStat st;
    // A zip member has no file of its own, so the archive's status is taken.
    const std::string& stat_path = item.archive.empty() ? item.name : item.archive;
    const bool known = FileSystem().Status(stat_path, st) == 0;
    char time[48];
    // Nanoseconds are padded to nine digits, so 5 ns prints as "<seconds>.000000005"; an
    // unreadable file hashes "0.000000000".
    std::snprintf(time, sizeof time, "%" PRId64 ".%09ld", static_cast<std::int64_t>(known ? st.mtime_sec : 0),
                  known ? st.mtime_nsec : 0L);
    add(item.name);
    // The NULs keep fields apart: without them, name "a1" with size 2 and name "a" with size 12
    // would hash the same bytes.
    add(std::string(1, '\0'));
    add(std::to_string(item.size));
    add(std::string(1, '\0'));
    add(time);
    add("\n");
    ++f.texts;
    f.bytes += item.size;
  }
  char hex[32];
  // Padded to 16 hex digits, so the hash has a fixed length even when high bits are zero.
  std::snprintf(hex, sizeof hex, "%016" PRIx64, static_cast<std::uint64_t>(h));
  f.hash = std::string("fnv1a64:") + hex;
  return f;
}

TSettingList SourceSettings(const TSourceOptions& options) {
  std::string masks;
  // Masks are joined with ';' and no separator leads: {"*.txt","*.md"} gives "*.txt;*.md".
  for (const std::string& m : options.masks) masks += (masks.empty() ? "" : ";") + m;
  return {{"mask", masks},
          {"subfolders", options.subfolders ? "yes" : "no"},
          {"zip", options.zip_members ? "yes" : "no"},
          {"member_limit_mb", std::to_string(options.member_limit >> 20)}};
}

std::vector<std::string> TypedWords(const std::string& typed, char separator) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // Empty pieces are kept: "a//b" gives "a", "", "b".
  for (std::size_t at; (at = typed.find(separator, from)) != std::string::npos; from = at + 1)
    out.push_back(typed.substr(from, at - from));
  // The piece after the last separator is always added, so "" gives one empty word and "a/" ends
  // with an empty word.
  out.push_back(typed.substr(from));
  return out;
}

std::string HeaderLine(const TRunHeader& header, TTableFormat format) {
  std::string line = CommandLine(header.command, header.args);
  if (!header.words.empty()) {
    line += " | words:";
    for (const std::string& w : header.words) line += ' ' + ShellWord(w);
  }
  if (!header.settings.empty()) {
    line += " | settings:";
    for (const auto& [name, value] : header.settings) line += ' ' + name + '=' + ShellWord(value);
  }
  if (!header.corpus.hash.empty()) {
    // "1 text" but "0 texts" or "2 texts".
    line += " | corpus: " + header.corpus.hash + ", " + std::to_string(header.corpus.texts) +
            (header.corpus.texts == 1 ? " text, " : " texts, ") + std::to_string(header.corpus.bytes) + " bytes";
  }
  std::string out = "# ";
  if (format == TTableFormat::kText) return out + line;
  // A reader of CSV or TSV takes the comment line for a row: with no
  // quote in it, that row can never run on into the lines below.
  for (char c : line) out += c == '"' ? std::string("\\x22") : std::string(1, c);
  return out;
}

std::string HeaderRecord(const TRunHeader& header, const std::vector<TTableColumn>& columns) {
  // "command" holds the same shell-quoted line as the text header; "args" lists the same kept
  // arguments unquoted.
  std::string r = "{\"command\":" + JsonString(CommandLine(header.command, header.args)) + ",\"args\":[";
  const std::vector<std::string> args = WithoutJobs(header.args);
  for (std::size_t i = 0; i < args.size(); ++i) r += (i ? "," : "") + JsonString(args[i]);
  r += "]";
  if (!header.words.empty()) {
    r += ",\"words\":[";
    for (std::size_t i = 0; i < header.words.size(); ++i) r += (i ? "," : "") + JsonString(header.words[i]);
    r += "]";
  }
  if (!header.settings.empty()) {
    r += ",\"settings\":{";
    for (std::size_t i = 0; i < header.settings.size(); ++i)
      r += (i ? "," : "") + JsonString(header.settings[i].first) + ":" + JsonString(header.settings[i].second);
    r += "}";
  }
  if (!header.corpus.hash.empty()) {
    r += ",\"corpus\":{\"fingerprint\":" + JsonString(header.corpus.hash) +
         ",\"texts\":" + std::to_string(header.corpus.texts) + ",\"bytes\":" + std::to_string(header.corpus.bytes) + "}";
  }
  // "columns" always comes last and is always present, even when empty.
  r += ",\"columns\":[";
  for (std::size_t i = 0; i < columns.size(); ++i) r += (i ? "," : "") + JsonString(columns[i].name);
  return r + "]}";
}

bool IsJsonNumber(const std::string& s) {
  const auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  if (!digit(i)) return false;
  // A leading 0 takes no more digits, so "01" fails at the final end check, as JSON requires.
  if (s[i] == '0') {
    ++i;
  } else {
    while (digit(i)) ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    // A point needs digits after it: "1." and "1.e5" are rejected.
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  // Anything left over fails, so " 1" and "1 " are not numbers and become null in a number column.
  return i == s.size();
}

// The first place at or after `from` that holds one of the given bytes (a
// plain loop: find_first_of looks each byte up in the set with memchr).
template <char... Special>
std::size_t FindSpecial(std::string_view s, std::size_t from) {
#if defined(__SSE2__)
  // Sixteen bytes at a time while none is special.
  for (; from + 16 <= s.size(); from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + from));
    // Each special byte is compared against all 16, the masks are ORed together, and movemask
    // gives one bit per byte; the lowest set bit is the first match.
    const int hit = _mm_movemask_epi8((_mm_cmpeq_epi8(v, _mm_set1_epi8(Special)) | ...));
    if (hit) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hit)));
  }
#endif
  while (from < s.size() && ((s[from] != Special) && ...)) ++from;
  return from;
}

void AppendCsvCell(std::string& out, std::string_view utf8) {
  // A cell with no comma, quote or line end is written bare.
  if (FindSpecial<',', '"', '\r', '\n'>(utf8, 0) == utf8.size()) {
    out += utf8;
    return;
  }
  out += '"';
  for (char c : utf8) {
    // a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendTsvCell(std::string& out, std::string_view utf8) {
  std::size_t from = 0;
  for (;;) {
    // Runs with no special byte are copied whole; only the special byte itself is rewritten.
    const std::size_t at = FindSpecial<'\t', '\r', '\n', '\\'>(utf8, from);
    out += utf8.substr(from, at - from);
    if (at == utf8.size()) return;
    switch (utf8[at]) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      // The backslash is doubled, so a literal \t in a cell (two bytes) stays apart from an
      // escaped TAB.
      default: out += "\\\\"; break;
    }
    from = at + 1;
  }
}

std::string CsvCell(const std::string& utf8) {
  std::string out;
  AppendCsvCell(out, utf8);
  return out;
}

std::string TsvCell(const std::string& utf8) {
  std::string out;
  AppendTsvCell(out, utf8);
  return out;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t n = SequenceAt(utf8, i);
    if (n == 0) {
      // Each ill-formed byte becomes one U+FFFD, and the scan goes on from the next byte, so a
      // valid sequence after it is kept.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (n == 1) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
          } else {
            out += static_cast<char>(c);
          }
      }
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      // The C1 controls.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(utf8[i + 1]));
      out += esc;
    } else {
      out.append(utf8.substr(i, n));
    }
    i += n;
  }
  out += '"';
}

std::string JsonString(const std::string& utf8) {
  std::string out;
  AppendJsonString(out, utf8);
  return out;
}

TTableWriter::TTableWriter(std::FILE* out, TTableFormat format, std::vector<TTableColumn> columns,
                           const TRunHeader& header)
    : out_(out), format_(format), columns_(std::move(columns)) {
  // The jsonl header record already carries the column names, so no separate names line is
  // written.
  if (format_ == TTableFormat::kJsonl) {
    buf_ += HeaderRecord(header, columns_) + "\n";
    return;
  }
  // Only CSV ends its lines in CR LF, the header line included.
  const char* eol = format_ == TTableFormat::kCsv ? "\r\n" : "\n";
  buf_ += HeaderLine(header, format_) + eol;
  if (format_ == TTableFormat::kText) {
    std::vector<std::string> names;
    for (const auto& c : columns_) {
      std::string upper = c.name;
      // Only ASCII letters are uppercased; other bytes, including UTF-8 sequences, stay as they
      // are.
      for (char& ch : upper) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
      names.push_back(upper);
    }
    // widths_ must be sized before the first Hold; holding the names as the first row lets their
    // widths count.
    widths_.assign(columns_.size(), 0);
    Hold(names);
    return;
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i) buf_ += format_ == TTableFormat::kCsv ? ',' : '\t';
    buf_ += format_ == TTableFormat::kCsv ? CsvCell(columns_[i].name) : TsvCell(columns_[i].name);
  }
  buf_ += eol;
}

TTableWriter::~TTableWriter() {
  if (!finished_) {
    try {
      // Flush(true) can throw while reading the spill back, and an exception must not leave a
      // destructor.
      Flush(true);
    } catch (const TToolError&) {
      // The rows held in the temporary file cannot be read back: what could
      // be printed was.
    }
  }
  if (spill_ >= 0) FileSystem().Close(spill_);
}

namespace {
constexpr std::size_t kHeldBytes = std::size_t{16} << 20;
}  // namespace

void TTableWriter::Hold(const std::vector<std::string>& shown) {
  for (std::size_t i = 0; i < shown.size(); ++i) {
    widths_[i] = std::max(widths_[i], Width(shown[i]));
    PutFixed32(held_, static_cast<std::uint32_t>(shown[i].size()));
    held_ += shown[i];
  }
  // Spilling happens only between whole rows, so the file holds whole rows only.
  if (held_.size() < kHeldBytes) return;
  if (spill_ < 0) {
    spill_ = TemporaryFile();
    // With no temporary file, held_ just keeps growing and the threshold is met again at each row.
    if (spill_ < 0) return;  // no temporary file: the rows stay in memory
  }
  // Appends at offset spilled_, the number of bytes already in the file.
  if (const int err = FileSystem().WriteAll(spill_, held_.data(), held_.size(), spilled_))
    throw TToolError(std::string("cannot hold the table's rows in a temporary file (") + std::strerror(err) + ")");
  spilled_ += static_cast<Int64>(held_.size());
  held_.clear();
}

// Prints the whole rows at the start of `rows` and answers how many bytes
// they took: a row cut off at the end waits for the bytes after it.
std::size_t TTableWriter::PrintHeld(std::string_view rows) {
  std::size_t at = 0;
  const std::size_t n = columns_.size();
  std::vector<std::string_view> cells(n);
  for (;;) {
    std::size_t p = at;
    std::size_t i = 0;
    for (; i < n; ++i) {
      // Fewer than 4 bytes left cannot hold a length prefix: the row waits for more input.
      if (rows.size() - p < 4) break;
      const std::uint32_t len = DecodeFixed32(reinterpret_cast<const std::uint8_t*>(rows.data() + p));
      // Written as a subtraction so that a large len cannot overflow p + 4 + len.
      if (rows.size() - p - 4 < len) break;
      cells[i] = rows.substr(p + 4, len);
      p += 4 + len;
    }
    // A cut-off row is left unprinted, and `at` marks where it starts.
    if (i < n) return at;
    std::string& line = buf_;
    for (i = 0; i < n; ++i) {
      // Never negative: Hold took the maximum width of every cell, this one included. Width 5 with
      // cell "ab" pads 3.
      const std::size_t pad = widths_[i] - Width(cells[i]);
      const bool last = i + 1 == n;
      if (i) line += "  ";
      if (columns_[i].number) line.append(pad, ' ');
      line += cells[i];
      // Text cells are padded on the right, except in the last column, so lines carry no trailing
      // spaces.
      if (!columns_[i].number && !last) line.append(pad, ' ');
    }
    line += '\n';
    if (buf_.size() > (1 << 20)) {
      std::fwrite(buf_.data(), 1, buf_.size(), out_);
      buf_.clear();
    }
    at = p;
  }
}

void TTableWriter::Row(const std::vector<std::string>& cells) {
  std::vector<std::string_view> views(cells.begin(), cells.end());
  Row(views.data(), views.size());
}

void TTableWriter::Row(const std::string_view* cells, std::size_t count) {
  // Cells past count are empty, and cells beyond the columns are ignored.
  const auto cell = [&](std::size_t i) -> std::string_view { return i < count ? cells[i] : std::string_view(); };
  switch (format_) {
    case TTableFormat::kText: {
      std::vector<std::string> shown;
      shown.reserve(columns_.size());
      // Cells are stored as shown (controls escaped), so the widths match what will print.
      for (std::size_t i = 0; i < columns_.size(); ++i) shown.push_back(ShownName(std::string(cell(i))));
      Hold(shown);
      return;
    }
    case TTableFormat::kTsv:
    case TTableFormat::kCsv: {
      const bool csv = format_ == TTableFormat::kCsv;
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) buf_ += csv ? ',' : '\t';
        if (csv)
          AppendCsvCell(buf_, cell(i));
        else
          AppendTsvCell(buf_, cell(i));
      }
      buf_ += csv ? "\r\n" : "\n";
      break;
    }
    case TTableFormat::kJsonl: {
      buf_ += '{';
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) buf_ += ',';
        AppendJsonString(buf_, columns_[i].name);
        buf_ += ':';
        // A number column holds what the command formatted as a number;
        // anything that is not one ("-", "inf", "nan", an empty cell) is
        // written as null.
        const std::string_view v = cell(i);
        if (columns_[i].number)
          buf_ += IsJsonNumber(std::string(v)) ? v : std::string_view("null");
        else
          AppendJsonString(buf_, v);
      }
      buf_ += "}\n";
      break;
    }
  }
  // Flush(false) writes only buf_; held text rows stay held.
  if (buf_.size() > (1 << 20)) Flush(false);
}

void TTableWriter::Flush(bool all) {
  if (all && format_ == TTableFormat::kText) {
    if (spilled_ > 0) {
      // The rows in the temporary file first, read back a block at a time.
      std::string block;
      std::size_t kept = 0;
      for (Int64 at = 0; at < spilled_;) {
        // Reads at most 1 MiB at a time, so memory stays bounded however large the spill is.
        const auto want = static_cast<std::size_t>(std::min<Int64>(spilled_ - at, std::int64_t{1} << 20));
        block.resize(kept + want);
        std::size_t got = 0;
        const int err = FileSystem().ReadFull(spill_, block.data() + kept, want, at, got);
        if (err != 0 || got != want)
          throw TToolError("cannot read the table's rows back from the temporary file" +
                           (err ? " (" + std::string(std::strerror(err)) + ")" : std::string()));
        at += static_cast<Int64>(want);
        const std::size_t used = PrintHeld(block);
        // A row split by the block edge stays at the front of block, and the next read is appended
        // after it.
        block.erase(0, used);
        kept = block.size();
      }
      // What is held in memory goes on from the file's last row.
      held_.insert(0, block);
      // Resetting spilled_ keeps a second Flush(true) from printing the spilled rows again.
      spilled_ = 0;
    }
    const std::size_t used = PrintHeld(held_);
    held_.erase(0, used);
  }
  std::fwrite(buf_.data(), 1, buf_.size(), out_);
  buf_.clear();
}

void TTableWriter::Finish() {
  Flush(true);
  std::fflush(out_);
  // Marks the table as done so the destructor does not flush it a second time.
  finished_ = true;
}

}  // namespace cv::tool
