/*
 * Turns each concordance hit into output in one of three ways: fixed-width key-word-in-context
 * lines buffered in a string and written to standard output, seven-column table rows through
 * TTableWriter, or records of a results file whose hit count is patched in at the end. Each sink
 * wants Begin before any Hit, then End (or, for the terminal and table sinks, Stopped) after the
 * last one. Begin records the file list that later hits index by h.file, and a hit whose index
 * falls outside it gets an empty file column. The terminal sink measures display width from ICU
 * character properties so that the nodes line up.
 */
#include "tools/conc_sinks.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdio>

#include "platform/file_system.h"
#include "tools/text_source.h"
#include "tools/tool_support.h"

namespace cv::tool {

namespace {

// Everything after the last '/', or the whole path when there is none; e.g. "a/b/c.txt" gives
// "c.txt".
std::string BaseName(const std::string& p) {
  const auto s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

// e.g. 1 gives "1 file", while 0 and 2 give "0 files" and "2 files".
std::string FilesText(Integer files) { return std::to_string(files) + (files == 1 ? " file" : " files"); }

// Terminal columns of one character as AppendShown writes it.
std::size_t Columns(UChar32 c) {
  if (c >= 0x20 && c < 0x7F) return 1;  // printable ASCII, the common case
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return 4;  // shown as \xHH
  // Non-spacing and enclosing marks and format characters draw on or between neighbouring
  // characters, so they take no column of their own.
  const auto type = u_charType(c);
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
  if (c >= 0x1160 && c <= 0x11FF) return 0;  // Hangul medial vowels and final consonants join the syllable
  // East Asian Width decides between one and two columns; any other width value counts as one.
  const auto ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

// s in `columns` display columns: cut at its start (keep_end) or its end
// when wider, padded with spaces before (keep_end) or after when narrower.
// Whole characters are dropped, each with the marks that sit on it.  Only
// the characters that can show are looked at, so a long context costs no
// more than a short one.
void AppendInColumns(std::string& out, std::u16string_view s, std::size_t columns, bool keep_end) {
  // total is the width kept so far, and [from, to) is the kept slice of s in UTF-16 units.
  std::size_t total = 0, from = 0, to = s.size();
  if (keep_end) {
    // Take characters from the end while they fit.  When one does not, the
    // marks kept in front of the rest lost their character: drop them too.
    std::size_t i = s.size();
    while (i > 0) {
      std::size_t at = i;
      UChar32 c;
      // U16_PREV moves `at` back over one whole code point, a surrogate pair included; i moves
      // only after the character is known to fit.
      U16_PREV(s.data(), 0, at, c);
      const std::size_t w = Columns(c);
      if (total + w > columns) {
        // Skips the zero-width units now at the front of the kept slice. E.g. with columns 2 and s
        // = e, U+0301, a, b: b and a fill both columns, the mark fits at width 0, e does not fit,
        // so the mark is dropped too and "ab" is kept.
        while (i < s.size()) {
          std::size_t next = i;
          UChar32 d;
          U16_NEXT(s.data(), next, s.size(), d);
          if (Columns(d) != 0) break;
          i = next;
        }
        break;
      }
      total += w;
      i = at;
    }
    from = i;
  } else {
    // Take characters from the start while they fit.  A mark always fits,
    // so it stays with the character it sits on.
    std::size_t i = 0;
    while (i < s.size()) {
      std::size_t next = i;
      UChar32 c;
      U16_NEXT(s.data(), next, s.size(), c);
      const std::size_t w = Columns(c);
      // A zero-width mark passes this test whenever its base did, because total does not grow for
      // it.
      if (total + w > columns) break;
      total += w;
      i = next;
    }
    to = i;
  }
  // total never exceeds columns, so the padding is never negative: the left context ends flush
  // against the node, and the right context starts flush after it.
  if (keep_end) out.append(columns - total, ' ');
  AppendShown(out, s.substr(from, to - from));
  if (!keep_end) out.append(columns - total, ' ');
}

}  // namespace

// ---------------------------------------------------------------------------
// Terminal

TTerminalSink::TTerminalSink(Integer width, bool colour, bool count_only)
    : TTerminalSink(width, width, colour, count_only) {}

TTerminalSink::TTerminalSink(Integer left_columns, Integer right_columns, bool colour, bool count_only)
    : width_(left_columns), right_width_(right_columns), colour_(colour), count_only_(count_only) {
  // Output gathers in out_ and is written once it passes 1 << 20 bytes, so most hits cost no write
  // call.
  out_.reserve(1 << 20);
}

TTerminalSink::~TTerminalSink() { Flush(); }

void TTerminalSink::Flush() {
  if (!out_.empty()) std::fwrite(out_.data(), 1, out_.size(), stdout);
  out_.clear();
  // fflush pushes stdio's own buffer too, so the lines have left the process when Flush returns.
  std::fflush(stdout);
}

void TTerminalSink::Line(const std::string& s) {
  out_ += s;
  out_ += '\n';
  if (out_.size() > (1 << 20)) Flush();
}

void TTerminalSink::Begin(std::u16string_view search, const std::vector<std::string>& files) {
  files_ = static_cast<Integer>(files.size());
  names_.clear();
  // names_ follows the order of files, so h.file indexes it directly in Hit.
  for (const auto& f : files) names_.push_back(ShownName(BaseName(f)));
  Line("Concordance of \"" + Shown(search) + "\" in " + FilesText(files_));
}

void TTerminalSink::Hit(const THitView& h) {
  if (count_only_) return;
  // A line is: the left context in width_ columns, a space, the node (bold red through ANSI
  // escapes when colour_), a space, the right context in right_width_ columns, two spaces, and the
  // file's short name.
  AppendInColumns(out_, h.left, static_cast<std::size_t>(width_), true);
  out_ += colour_ ? " \x1b[1;31m" : " ";
  AppendShown(out_, h.word);
  out_ += colour_ ? "\x1b[0m " : " ";
  AppendInColumns(out_, h.right, static_cast<std::size_t>(right_width_), false);
  out_.append(2, ' ');
  // A file index out of range leaves the name column empty.
  if (h.file >= 0 && static_cast<std::size_t>(h.file) < names_.size()) out_ += names_[static_cast<std::size_t>(h.file)];
  out_ += '\n';
  if (out_.size() > (1 << 20)) Flush();
}

void TTerminalSink::AddLines(std::string_view lines) {
  out_ += lines;
  if (out_.size() > (1 << 20)) Flush();
}

int TTerminalSink::CopyLines(int fd, Int64 from, Int64 to) {
  // An empty or reversed range copies nothing and reports 0.
  if (to <= from) return 0;
  // Flushing first puts the lines already buffered ahead of the copied bytes on standard output.
  Flush();
  return FileSystem().CopyRange(fd, from, static_cast<std::size_t>(to - from), 1);
}

void TTerminalSink::End(Int64 hits) {
  // With count_only, the bare count comes on a line of its own before the usual footer; e.g. 1 hit
  // in 2 files prints "1", then "1 hit in 2 files".
  if (count_only_) Line(std::to_string(hits));
  Line(std::to_string(hits) + (hits == 1 ? " hit" : " hits") + " in " + FilesText(files_));
  Flush();
}

void TTerminalSink::Stopped(Int64 hits) {
  if (count_only_) Line(std::to_string(hits));
  Line("interrupted: " + std::to_string(hits) + (hits == 1 ? " hit" : " hits") + " so far");
  Flush();
}

// ---------------------------------------------------------------------------
// Table formats

std::vector<TPlace> PlacesOf(const std::vector<TTextItem>& items) {
  std::vector<TPlace> places;
  places.reserve(items.size());
  for (const TTextItem& item : items) {
    // A member's name is "<archive>/<member>": e.g. archive "a.zip" with name "a.zip/x.txt" gives
    // {"a.zip", "x.txt"}. An item with no archive, or with a name no longer than its archive, is a
    // plain file.
    if (item.archive.empty() || item.name.size() <= item.archive.size())
      places.push_back({item.name, ""});
    else
      places.push_back({item.archive, item.name.substr(item.archive.size() + 1)});
  }
  return places;
}

std::vector<TPlace> PlacesOfNames(const std::vector<std::string>& names) {
  std::vector<TPlace> places;
  places.reserve(names.size());
  for (const std::string& name : names) {
    TPlace place{name, ""};
    TFileStat st;
    // A prefix is tried only when the whole name is not a regular file now. Cuts start at the
    // first '/' after position 0 and stop at the first prefix that cannot be looked up. The first
    // regular-file prefix is taken, e.g. "/d/c.zip/t.txt" gives {"/d/c.zip", "t.txt"}. The check
    // cut + 1 < size keeps the member non-empty.
    if (!(FileSystem().Status(name, st) == 0 && st.IsRegular())) {
      for (std::size_t cut = name.find('/', 1); cut != std::string::npos && cut + 1 < name.size();
           cut = name.find('/', cut + 1)) {
        if (FileSystem().Status(name.substr(0, cut), st) != 0) break;
        if (st.IsRegular()) {
          place = {name.substr(0, cut), name.substr(cut + 1)};
          break;
        }
      }
    }
    places.push_back(std::move(place));
  }
  return places;
}

std::vector<TTableColumn> TTableSink::Columns() {
  return {{"file", false}, {"member", false}, {"start", true}, {"end", true},
          {"left", false}, {"node", false},   {"right", false}};
}

TTableSink::TTableSink(TTableFormat format, const TRunHeader& header, std::vector<TPlace> places)
    : out_(stdout, format, Columns(), header), places_(std::move(places)), row_(7) {}

void TTableSink::Begin(std::u16string_view, const std::vector<std::string>&) {}

void TTableSink::Hit(const THitView& h) {
  static const TPlace kNowhere;
  // A file index outside places_ gives empty file and member columns.
  const TPlace& place =
      h.file >= 0 && static_cast<std::size_t>(h.file) < places_.size() ? places_[static_cast<std::size_t>(h.file)] : kNowhere;
  row_[0] = place.file;
  row_[1] = place.member;
  row_[2] = std::to_string(h.pos);
  // The end is pos + len, or pos plus the node's length when len is -1; e.g. pos 120, len -1 and
  // node "run" give 123.
  row_[3] = std::to_string(h.pos + (h.len >= 0 ? h.len : static_cast<Int64>(h.word.size())));
  AssignU8(row_[4], h.left);
  AssignU8(row_[5], h.word);
  AssignU8(row_[6], h.right);
  out_.Row(row_);
}

void TTableSink::End(Int64) { out_.Finish(); }

void TTableSink::Stopped() { out_.Finish(); }

// ---------------------------------------------------------------------------
// Results file

TResultsSink::TResultsSink(const std::string& file_name, const std::vector<TFileId>& inputs)
    : out_(file_name, inputs) {}

void TResultsSink::Begin(std::u16string_view search, const std::vector<std::string>& files) {
  // The header holds the search, the file count and the names, then a 0 count whose position is
  // kept so that End can patch it once the number of hits is known.
  w_ = std::make_unique<TResultsWriter>(out_, tt_kwic, lt_concordance_list);
  w_->String(search);
  w_->Int32(static_cast<Integer>(files.size()));
  for (const auto& f : files) w_->String(U16(f));
  count_at_ = w_->Position();
  w_->Int32(0);
}

void TResultsSink::Hit(const THitView& h) {
  // The count is a 32-bit field, so saving stops with an error at 0x7FFFFFFF hits instead of
  // wrapping when End patches it.
  if (saved_ == 0x7FFFFFFF) throw TToolError("too many hits to save in one results file");
  w_->Int32(h.file);
  w_->Int64v(h.pos);
  w_->String(h.left);
  w_->String(h.word);
  w_->String(h.right);
  ++saved_;
}

void TResultsSink::End(Int64) {
  // The count written is the number of records saved here, not the hits argument.
  w_->PatchInt32(count_at_, static_cast<Integer>(saved_));
  w_->Finish();
}

}  // namespace cv::tool
