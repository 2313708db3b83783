// Where concordance hits go, one at a time, as they are found or loaded:
// the terminal printer and the results-file writer, behind one interface.
// A hit's texts are views that live only for the call, so memory never
// grows with the number of hits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/output_file.h"
#include "tools/results_file.h"

namespace cv::tool {

struct THitView {
  Integer file;  // index into the run's files
  Int64 pos;     // the hit's first unit in its text
  std::u16string_view left, word, right;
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
class TTerminalSink : public THitSink {
 public:
  TTerminalSink(Integer width, bool colour, bool count_only);
  ~TTerminalSink() override;
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  void Hit(const THitView& h) override;
  void End(Int64 hits) override;

 private:
  void Line(const std::string& s);
  void Flush();
  Integer width_;
  bool colour_;
  bool count_only_;
  std::vector<std::string> names_;  // shown file names, without folders
  Integer files_ = 0;
  std::string out_;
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
