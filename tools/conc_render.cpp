/*
 * Turns the concordance lines of a run into a web page and into PNG or SVG pictures. TRenderSink
 * checks its targets when built, keeps the hits it is given up to a cap, and at End writes the
 * page through its output file and then paints the first kMaxPaintedLines lines on each picture
 * canvas. ConcordanceHtml and PaintConcordanceLines do the layout, and both call LineIsRightToLeft
 * to pick the direction of each line. AppendEscaped makes the text of the page safe to place in
 * HTML.
 */
#include "tools/conc_render.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdio>

#include "painting/drawing/rtl_and_ltr_painting.h"
#include "platform/canvas_library.h"
#include "platform/utf.h"

// Fontconfig keeps the character sets of the fonts it has opened for the
// life of the process; leak checks of sanitized builds pass over them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Keeps the leak report from listing the suppressions it matched.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace cv::tool {

namespace {

constexpr Integer kPictureWidth = 1000;
constexpr Integer kRowHeight = 20;
constexpr Integer kMargin = 6;
// Read as $BBGGRR, this is the same colour as the page's mark background #ffee7b.
constexpr TColor kHighlight = 0x7BEEFF;  // the suite's yellow, $BBGGRR
constexpr Cardinal kEnglish = 0x0409, kArabic = 0x0401;

// The text is escaped after conversion to UTF-8. Bytes of multibyte sequences are never ASCII, so
// only the four markup characters change, and escaping the double quote keeps the text usable
// inside attributes.
void AppendEscaped(std::string& out, std::u16string_view s) {
  for (char c : Utf16ToUtf8(s)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
}

}  // namespace

// Code points are counted, so a surrogate pair counts once. A tie, including a line with no strong
// letters, reads left to right: "abc" followed by a four-letter Hebrew word gives 3 against 4,
// which is right to left.
bool LineIsRightToLeft(std::u16string_view text) {
  // A line cut from running text may begin inside a quoted word of the
  // other direction: the direction of most of its letters decides.
  std::size_t ltr = 0, rtl = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    const UCharDirection d = u_charDirection(c);
    if (d == U_LEFT_TO_RIGHT) ++ltr;
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) ++rtl;
  }
  return rtl > ltr;
}

std::string ConcordanceHtml(std::u16string_view search, const std::vector<TRenderSink::Line>& lines) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"und\">\n<head>\n<meta charset=\"utf-8\">\n<title>Concordance: ";
  AppendEscaped(out, search);
  out +=
      "</title>\n<style>\n"
      "body { font-family: 'DejaVu Sans', sans-serif; font-size: 15px; margin: 1em; }\n"
      "h1 { font-size: 1.1em; }\n"
      ".line { display: grid; grid-template-columns: 1fr auto 1fr; column-gap: 0.3em; "
      "white-space: pre; line-height: 1.5; }\n"
      ".before { overflow: hidden; text-align: end; direction: inherit; }\n"
      ".after { overflow: hidden; text-align: start; }\n"
      "mark { background: #ffee7b; font-weight: bold; }\n"
      "</style>\n</head>\n<body>\n<h1>";
  AppendEscaped(out, search);
  // The count is of lines kept, which Hit caps, not of hits seen.
  out += " (" + std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") + ")</h1>\n";
  for (const TRenderSink::Line& l : lines) {
    // Each line's direction is judged on its whole text, not on the hit alone.
    const bool rtl = LineIsRightToLeft(l.left + l.word + l.right);
    out += rtl ? "<div class=\"line\" dir=\"rtl\">" : "<div class=\"line\" dir=\"ltr\">";
    out += "<span class=\"before\">";
    AppendEscaped(out, l.left);
    out += "</span><mark>";
    AppendEscaped(out, l.word);
    out += "</mark><span class=\"after\">";
    AppendEscaped(out, l.right);
    out += "</span></div>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

Integer PaintConcordanceLines(TCanvas& canvas, const std::vector<TRenderSink::Line>& lines, Integer row_height,
                              TColor highlight) {
  const Integer width = canvas.Size().cx;
  canvas.Brush.Color = 0xFFFFFF;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(Rect(0, 0, width, canvas.Size().cy));
  TMyTextDrawer drawer;
  Integer row = 0;
  for (const TRenderSink::Line& l : lines) {
    const string text = l.left + l.word + l.right;
    // The highlight switches on at the hit's first unit and off at its last: a left of 4 units and
    // a 3-unit word give 4 and 6. The length is at least 1, so an empty hit still marks one unit.
    const Integer start = static_cast<Integer>(l.left.size());
    const Integer length = std::max<Integer>(1, static_cast<Integer>(l.word.size()));
    TExtraFontList hit;
    TExtraFontRec e{};
    e.basics.switch_on_at_char = start;
    e.basics.switch_off_at_char = start + length - 1;
    e.basics.colour_rec = TMyCanvasColourRec{{0x000000, 0x000000, highlight, highlight}};
    e.default_typeface = e.highlight_typeface = TypefaceBit(tf_bold);
    hit.AddOne(e);
    const Integer top = kMargin + row * row_height;
    // The language passed to the drawer follows the direction of the line.
    drawer.DrawConcText(text, start, length, canvas, LineIsRightToLeft(text) ? kArabic : kEnglish, &hit,
                        Rect(kMargin, top, width - kMargin, top + row_height), false, false, pra_screen);
    ++row;
  }
  return row;
}

TRenderSink::TRenderSink(const std::string& png, const std::string& svg, const std::string& html,
                         const std::vector<TFileId>& inputs)
    : png_(png), svg_(svg), html_(html) {
  // The checks run here so that a missing painting library or a bad target fails before any search
  // runs.
  if ((!png_.empty() || !svg_.empty()) && !CairoCanvasAvailable())
    throw TToolError("painting is not available (" + CairoCanvasLoadError() + ")");
  // The pictures' targets are checked now (a picture is written whole by
  // the canvas at the end); the page is written through its output file.
  for (const std::string* name : {&png_, &svg_})
    if (!name->empty()) TOutputFile check(*name, inputs);
  if (!html_.empty()) html_out_ = std::make_unique<TOutputFile>(html_, inputs);
}

TRenderSink::~TRenderSink() = default;

void TRenderSink::Begin(std::u16string_view search, const std::vector<std::string>& files) {
  search_.assign(search);
}

void TRenderSink::Hit(const THitView& h) {
  ++seen_;
  // Without a page, nothing past what can be painted is kept; seen_ still counts every hit, so End
  // can say how many were left out.
  const std::size_t cap = html_.empty() ? kMaxPaintedLines : kMaxPageLines;
  if (lines_.size() < cap) lines_.push_back(Line{string(h.left), string(h.word), string(h.right)});
}

void TRenderSink::End(Int64 hits) {
  if (html_out_) {
    html_out_->Write(ConcordanceHtml(search_, lines_));
    html_out_->Commit();
  }
  // The page gets every kept line and the pictures only the first kMaxPaintedLines.
  const std::vector<Line> painted(lines_.begin(), lines_.begin() + std::min(lines_.size(), kMaxPaintedLines));
  const std::size_t held = painted.size();
  // At least one row is always allowed: 3 lines give 2*6 + 3*20 = 72 pixels, and none gives 32.
  const Integer height = 2 * kMargin + std::max<Integer>(1, static_cast<Integer>(held)) * kRowHeight;
  auto paint = [&](std::unique_ptr<TCanvas> canvas, const std::string& name) {
    if (!canvas) throw TToolError("cannot make a picture of " + std::to_string(kPictureWidth) + " by " +
                                  std::to_string(height) + " pixels");
    canvas->Font.Name = "DejaVu Sans";
    canvas->Font.PixelSize = 14;
    PaintConcordanceLines(*canvas, painted, kRowHeight, kHighlight);
    if (!canvas->SaveToFile(name)) throw TToolError("cannot write " + name);
  };
  if (!png_.empty()) paint(CreateImageCanvas(kPictureWidth, height), png_);
  if (!svg_.empty()) paint(CreateSvgCanvas(kPictureWidth, height), svg_);
  // The note is written only when a picture was asked for and more hits were seen than it shows.
  if ((!png_.empty() || !svg_.empty()) && static_cast<std::size_t>(seen_) > held)
    std::fprintf(stderr, "corvane: the picture shows the first %zu of %lld lines\n", held,
                 static_cast<long long>(seen_));
}

}  // namespace cv::tool
