#include "tools/conc_sinks.h"

#include <cstdio>

#include "tools/tool_support.h"

namespace cv::tool {

namespace {

std::string BaseName(const std::string& p) {
  const auto s = p.find_last_of('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

std::string FilesText(Integer files) { return std::to_string(files) + (files == 1 ? " file" : " files"); }

}  // namespace

// ---------------------------------------------------------------------------
// Terminal

TTerminalSink::TTerminalSink(Integer width, bool colour, bool count_only)
    : width_(width), colour_(colour), count_only_(count_only) {
  out_.reserve(1 << 20);
}

TTerminalSink::~TTerminalSink() { Flush(); }

void TTerminalSink::Flush() {
  if (!out_.empty()) std::fwrite(out_.data(), 1, out_.size(), stdout);
  out_.clear();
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
  for (const auto& f : files) names_.push_back(ShownName(BaseName(f)));
  Line("Concordance of \"" + Shown(search) + "\" in " + FilesText(files_));
}

void TTerminalSink::Hit(const THitView& h) {
  if (count_only_) return;
  const auto width = static_cast<std::size_t>(width_);
  out_.append(h.left.size() < width ? width - h.left.size() : 0, ' ');
  AppendShown(out_, h.left);
  out_ += colour_ ? " \x1b[1;31m" : " ";
  AppendShown(out_, h.word);
  out_ += colour_ ? "\x1b[0m " : " ";
  AppendShown(out_, h.right);
  out_.append((h.right.size() < width ? width - h.right.size() : 0) + 2, ' ');
  if (h.file >= 0 && static_cast<std::size_t>(h.file) < names_.size()) out_ += names_[static_cast<std::size_t>(h.file)];
  out_ += '\n';
  if (out_.size() > (1 << 20)) Flush();
}

void TTerminalSink::End(Int64 hits) {
  if (count_only_) Line(std::to_string(hits));
  Line(std::to_string(hits) + (hits == 1 ? " hit" : " hits") + " in " + FilesText(files_));
  Flush();
}

// ---------------------------------------------------------------------------
// Results file

TResultsSink::TResultsSink(const std::string& file_name, const std::vector<TFileId>& inputs)
    : out_(file_name, inputs) {}

void TResultsSink::Begin(std::u16string_view search, const std::vector<std::string>& files) {
  w_ = std::make_unique<TResultsWriter>(out_, tt_kwic, lt_concordance_list);
  w_->String(search);
  w_->Int32(static_cast<Integer>(files.size()));
  for (const auto& f : files) w_->String(U16(f));
  count_at_ = w_->Position();
  w_->Int32(0);
}

void TResultsSink::Hit(const THitView& h) {
  if (saved_ == 0x7FFFFFFF) throw TToolError("too many hits to save in one results file");
  w_->Int32(h.file);
  w_->Int64v(h.pos);
  w_->String(h.left);
  w_->String(h.word);
  w_->String(h.right);
  ++saved_;
}

void TResultsSink::End(Int64) {
  w_->PatchInt32(count_at_, static_cast<Integer>(saved_));
  w_->Finish();
}

}  // namespace cv::tool
