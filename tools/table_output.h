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
//          then one object per row, keyed by column name; numeric columns
//          are JSON numbers.  Control characters are escaped and the output
//          is always well-formed UTF-8.
// Cells are given as UTF-8; the text format shows controls escaped.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cv::tool {

class TArgs;

enum class TTableFormat { kText, kTsv, kCsv, kJsonl };

// The --format option (default `fallback`); UsageError for another value.
TTableFormat TableFormatFromArgs(const TArgs& args, TTableFormat fallback = TTableFormat::kText);

struct TTableColumn {
  std::string name;
  bool number = false;  // a whole or decimal number: right-aligned, a JSON number
};

class TTableWriter {
 public:
  // `command` and `args` are the command line (the args after the command
  // name), recorded in the first line or header record.
  TTableWriter(std::FILE* out, TTableFormat format, std::vector<TTableColumn> columns, const std::string& command,
               const std::vector<std::string>& args);
  ~TTableWriter();
  TTableWriter(const TTableWriter&) = delete;
  TTableWriter& operator=(const TTableWriter&) = delete;

  // One row, a cell per column (missing cells are empty).
  void Row(const std::vector<std::string>& cells);
  // Writes what is pending (the text format holds its rows until here, to
  // know the widths) and flushes.
  void Finish();

 private:
  void Flush(bool all);

  std::FILE* out_;
  TTableFormat format_;
  std::vector<TTableColumn> columns_;
  std::string buf_;
  std::vector<std::vector<std::string>> held_;  // text format: shown cells
  bool finished_ = false;
};

// The cell encodings, for tests and for other writers.
std::string CsvCell(const std::string& utf8);
std::string TsvCell(const std::string& utf8);
// A JSON string (with its quotes): controls escaped, ill-formed UTF-8
// replaced by U+FFFD.
std::string JsonString(const std::string& utf8);

}  // namespace cv::tool
