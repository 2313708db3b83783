// Rows of results in the formats a user can ask for with --format:
//   text   columns aligned for the terminal (numbers to the right), after a
//          first comment line "# corvane COMMAND ARGS..."
//   tsv    the comment line (a quote in it written as \x22), a line of
//          column names, then one line per row, cells separated by TAB;
//          a TAB, line end or backslash in a cell is written as \t, \n,
//          \r or a doubled backslash
//   csv    the comment line (as for tsv), the column names, then the rows (RFC 4180:
//          a cell holding a comma, quote or line end is quoted, quotes
//          doubled; lines end in CR LF)
//   jsonl  a header record {"command": ..., "args": [...], "columns": [...]}
//          then one object per row, keyed by column name; a cell of a
//          numeric column is a JSON number, or null when it holds no
//          number ("-", "inf", "nan", an empty cell).  Control characters
//          are escaped and the output is always well-formed UTF-8.
// Cells are given as UTF-8; the text format shows controls escaped.
//
// The first line and the header record say how a result was made, so that
// it can be made again (see TRunHeader): the command line (less --jobs,
// which changes nothing in a result), then, when the
// command gives them, the search words, the settings that change the
// result, and the corpus fingerprint.  In the text, tsv and csv formats they
// follow the command line on the same comment line, each part after " | ":
//   # corvane concord the a.txt | words: the | settings: left=40 right=40
//     | corpus: fnv1a64:0123456789abcdef, 2 texts, 5120 bytes
// (one line; values quoted as shell words when they need it).  In jsonl the
// header record gains "words": [...], "settings": {name: value, ...} (all
// values strings) and "corpus": {"fingerprint": ..., "texts": N,
// "bytes": N}; a part the command does not give is left out.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace cv::tool {

class TArgs;
struct TTextItem;
struct TSourceOptions;

// The corpus fingerprint: FNV-1a (64 bits) over, for each text in the order
// read, its name as read (UTF-8), a NUL, its size in bytes in decimal (the
// expanded size for a zip member), a NUL, its modification time as
// "<seconds>.<nanoseconds, 9 digits>" since 1970 (the archive's for a zip
// member, "0.000000000" when it cannot be read) and a line feed.  `hash` is
// "fnv1a64:" and 16 lowercase hex digits.
struct TCorpusFingerprint {
  std::string hash;
  Int64 texts = 0;
  Int64 bytes = 0;
};
TCorpusFingerprint CorpusFingerprint(const std::vector<TTextItem>& items);

using TSettingList = std::vector<std::pair<std::string, std::string>>;

// The settings of the choice of texts, for a run header: mask (the masks
// joined by ';'), subfolders and zip (yes or no), member_limit_mb.
TSettingList SourceSettings(const TSourceOptions& options);

// The search words as typed, one per entry, cut at each `separator`.
std::vector<std::string> TypedWords(const std::string& typed, char separator = '/');

// What the first line or header record of a table records.  Every command
// gives its settings and the fingerprint of what it read; those that search
// give their words too.  A run that prints saved results gives the file it
// loaded as a setting and no corpus.  An empty part is not shown.
struct TRunHeader {
  std::string command;            // "concord"
  std::vector<std::string> args;  // the arguments after the command name, as typed
  std::vector<std::string> words; // the search words, one per entry
  TSettingList settings;           // name and value, in order
  TCorpusFingerprint corpus;      // hash empty: not shown
};

enum class TTableFormat { kText, kTsv, kCsv, kJsonl };

// The --format option (default `fallback`); UsageError for another value.
TTableFormat TableFormatFromArgs(const TArgs& args, TTableFormat fallback = TTableFormat::kText);

struct TTableColumn {
  std::string name;
  bool number = false;  // a whole or decimal number: right-aligned, a JSON number
};

class TTableWriter {
 public:
  // `header` is recorded in the first line or header record.
  TTableWriter(std::FILE* out, TTableFormat format, std::vector<TTableColumn> columns, const TRunHeader& header);
  ~TTableWriter();
  TTableWriter(const TTableWriter&) = delete;
  TTableWriter& operator=(const TTableWriter&) = delete;

  // One row, a cell per column (missing cells are empty).
  void Row(const std::vector<std::string>& cells);
  void Row(const std::string_view* cells, std::size_t count);
  // Writes what is pending (the text format holds its rows until here, to
  // know the widths) and flushes.
  void Finish();

 private:
  void Flush(bool all);

  std::FILE* out_;
  TTableFormat format_;
  std::vector<TTableColumn> columns_;
  // The text format holds its rows until the end, to know the widths: the
  // shown cells of each row, each as length:u32 and its bytes, in held_;
  // past kHeldBytes they go on in an unnamed temporary file (spill_), so a
  // table of millions of rows takes no more memory than a small one.
  void Hold(const std::vector<std::string>& shown);
  std::size_t PrintHeld(std::string_view rows);
  std::string buf_;
  std::string held_;
  std::vector<std::size_t> widths_;
  int spill_ = -1;
  Int64 spilled_ = 0;
  bool finished_ = false;
};

// The first line (for text, tsv and csv, without its line end) and the
// jsonl header record (without its line end) of a run; columns as given.
std::string HeaderLine(const TRunHeader& header, TTableFormat format);
std::string HeaderRecord(const TRunHeader& header, const std::vector<TTableColumn>& columns);

// The cell encodings, for tests and for other writers; the Append forms add
// the encoded cell to `out`.
std::string CsvCell(const std::string& utf8);
std::string TsvCell(const std::string& utf8);
void AppendCsvCell(std::string& out, std::string_view utf8);
void AppendTsvCell(std::string& out, std::string_view utf8);
// Whether `s` is a number by the JSON grammar,
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, with nothing around it.
bool IsJsonNumber(const std::string& s);
// A JSON string (with its quotes): controls escaped, ill-formed UTF-8
// replaced by U+FFFD.
std::string JsonString(const std::string& utf8);
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace cv::tool
