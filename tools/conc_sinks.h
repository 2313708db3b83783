// Where concordance hits go, one at a time, as they are found or loaded:
// the terminal printer and the results-file writer, behind one interface.
// A hit's texts are views that live only for the call, so memory never
// grows with the number of hits.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "tools/output_file.h"
#include "tools/results_file.h"
#include "tools/table_output.h"

namespace cv::tool {

struct THitView {
  Integer file;  // index into the run's files
  Int64 pos;     // the hit's first unit in its text
  std::u16string_view left, word, right;
  Int64 len = -1;  // units the node spans in its text (-1: word.size(); the
                   // word shown may be cut short of a very long node)
};

class THitSink {
 public:
  virtual ~THitSink() = default;
  // Before the first hit: the search as typed and the files of the run.
  virtual void Begin(std::u16string_view search, const std::vector<std::string>& files) = 0;
  virtual void Hit(const THitView& h) = 0;
  // After the last hit of a complete run.
  virtual void End(Int64 hits) = 0;
};

// Key-word-in-context lines on standard output, between a header and a
// footer; with count_only, the header, the number of hits and the footer.
// The contexts take columns of fixed display width, so that the nodes line
// up on a terminal: a wide or fullwidth East Asian character takes two
// columns, a combining mark, an enclosing mark or a format character none,
// an escaped control four.  A left context too wide for its column loses
// its start, a right one its end.
class TTerminalSink : public THitSink {
 public:
  TTerminalSink(Integer width, bool colour, bool count_only);
  TTerminalSink(Integer left_columns, Integer right_columns, bool colour, bool count_only);
  ~TTerminalSink() override;
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  void Hit(const THitView& h) override;
  void End(Int64 hits) override;
  // Instead of End when the run was interrupted: the lines so far, and a
  // footer that says so.
  void Stopped(Int64 hits);
  // For a run spread over worker processes (tools/jobs.h): a worker takes
  // the lines it has made so far (and not written), and the parent adds
  // them as its own.
  std::string TakeLines() { return std::exchange(out_, std::string()); }
  std::size_t PendingBytes() const { return out_.size(); }
  void AddLines(std::string_view lines);
  // Adds the lines a worker wrote to a file: its bytes [from, to).  0, or
  // the errno value of the failure (EIO: the file is shorter).
  int CopyLines(int fd, Int64 from, Int64 to);

 private:
  void Line(const std::string& s);
  void Flush();
  Integer width_;
  Integer right_width_;
  bool colour_;
  bool count_only_;
  std::vector<std::string> names_;  // shown file names, without folders
  Integer files_ = 0;
  std::string out_;
};

// Columns of the table formats (tools/table_output.h): the file (the zip
// archive, for a member), the member's name in it (empty otherwise), the
// start and end of the node in its text in UTF-16 units from the start of
// the text as read (after any byte-order mark; for a DOCX document, of its
// extracted text), then the left context, the node and the right context.
struct TPlace {
  std::string file, member;
};
// The places of a run's texts.
std::vector<TPlace> PlacesOf(const std::vector<TTextItem>& items);
// The places of names saved in a results file ("<archive>/<member>" for a
// member): the longest leading part, up to a '/', that is a regular file
// now is taken for the archive.
std::vector<TPlace> PlacesOfNames(const std::vector<std::string>& names);

class TTableSink : public THitSink {
 public:
  TTableSink(TTableFormat format, const TRunHeader& header, std::vector<TPlace> places);
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  void Hit(const THitView& h) override;
  void End(Int64 hits) override;
  // The rows so far, written out (an interrupted run).
  void Stopped();
  static std::vector<TTableColumn> Columns();

 private:
  TTableWriter out_;
  std::vector<TPlace> places_;
  std::vector<std::string> row_;
};

// The concordance results file (see tools/results_file.h): the hit count
// is written last, into its place.
class TResultsSink : public THitSink {
 public:
  // Checks the target (TToolError) before anything is searched.
  TResultsSink(const std::string& file_name, const std::vector<TFileId>& inputs);
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  void Hit(const THitView& h) override;
  void End(Int64 hits) override;

 private:
  TOutputFile out_;
  std::unique_ptr<TResultsWriter> w_;
  Int64 count_at_ = 0;
  Int64 saved_ = 0;
};

}  // namespace cv::tool
