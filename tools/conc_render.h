// Pictures and a web page of the concordance lines a run prints:
//   --png FILE   the lines painted by the runtime's text drawer on an image,
//                each hit centred and highlighted;
//   --svg FILE   the same as an SVG drawing;
//   --html FILE  a self-contained page (no scripts, no outside files) with
//                the hits marked, each line laid out in its own direction.
// Right-to-left lines (Arabic, Hebrew ...) are painted right to left with
// their left-to-right words in reading order.  Pictures hold at most
// kMaxPaintedLines lines (a note says when more were found); the page holds
// every line kept, up to kMaxPageLines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "tools/conc_sinks.h"
#include "tools/tool_support.h"

namespace cv::tool {

constexpr std::size_t kMaxPaintedLines = 1500;
constexpr std::size_t kMaxPageLines = 100000;

class TRenderSink : public THitSink {
 public:
  // Empty names are not written.  Checks each target (TToolError) and that
  // painting is available when a picture is asked for.
  TRenderSink(const std::string& png, const std::string& svg, const std::string& html,
              const std::vector<TFileId>& inputs);
  ~TRenderSink() override;
  void Begin(std::u16string_view search, const std::vector<std::string>& files) override;
  void Hit(const THitView& h) override;
  void End(Int64 hits) override;

  struct Line {
    string left, word, right;
  };

 private:
  std::string png_, svg_, html_;
  std::unique_ptr<TOutputFile> html_out_;
  string search_;
  std::vector<Line> lines_;
  Int64 seen_ = 0;
};

// Whether a line reads right to left (most of its letters do).
bool LineIsRightToLeft(std::u16string_view text);
// The page for lines (exposed for tests).
std::string ConcordanceHtml(std::u16string_view search, const std::vector<TRenderSink::Line>& lines);
// Paints lines on canvas, one per row of `row_height` from the top; the hit
// of each line centred and filled with `highlight`.  Returns the rows used.
Integer PaintConcordanceLines(TCanvas& canvas, const std::vector<TRenderSink::Line>& lines, Integer row_height,
                              TColor highlight);

}  // namespace cv::tool
