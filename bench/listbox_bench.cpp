// Scrolling a styled column list box through 100,000 concordance lines
// (left context, node, right context, tab-separated) under its header,
// repainting each screen of 800 x 600 pixels on a Cairo image canvas: the
// goal is a screen in under 16 ms.  Beside it, in the same run: the same
// screens on the recording canvas with recording off (the box's own work
// without any text layout), and the screen's texts drawn straight onto the
// Cairo canvas without the box (the cost of the text layout alone).
// bench/run_listbox_bench.sh runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/styled_listboxes.h"
#include "platform/canvas_library.h"
#include "platform/canvas_recording.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/header_control.h"

namespace cv {
namespace {

constexpr Integer kW = 800, kH = 600, kHeaderH = 20;
constexpr Integer kLines = 100000;

// Concordance-like lines from a small vocabulary: about 60 characters of
// left context, a node word, about 60 of right context.
std::shared_ptr<TStringList> ConcordanceLines() {
  static const char16_t* const words[] = {
      u"the",   u"of",     u"and",     u"a",      u"in",      u"to",       u"was",    u"it",
      u"that",  u"house",  u"river",   u"which",  u"between", u"morning",  u"people", u"said",
      u"could", u"nothing", u"already", u"before", u"without", u"children", u"window", u"evening"};
  constexpr std::size_t kWords = sizeof words / sizeof words[0];
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  auto context = [&](std::size_t chars) {
    string s;
    while (s.size() < chars) {
      if (!s.empty()) s += u' ';
      s += words[next() % kWords];
    }
    return s;
  };
  auto lines = std::make_shared<TStringList>();
  for (Integer i = 0; i < kLines; ++i)
    lines->Add(context(55 + next() % 10) + u"\t" + words[next() % kWords] + u"\t" + context(55 + next() % 10));
  return lines;
}

struct Screen {
  std::unique_ptr<TCanvas> canvas;
  TWinControl form{nullptr};
  THeaderControl* header = new THeaderControl(&form);
  TStyledColumnListbox* box = new TStyledColumnListbox(&form);

  explicit Screen(std::unique_ptr<TCanvas> c) : canvas(std::move(c)) {
    if (!canvas) return;
    canvas->ColourResolver = ResolveCanvasColour;
    form.SetBounds(0, 0, kW, kH);
    header->SetParent(&form);
    header->SetBounds(0, 0, kW, kHeaderH);
    box->SetParent(&form);
    box->SetBounds(0, kHeaderH, kW, kH - kHeaderH);
    box->SetMeasureCanvas(canvas.get());
    box->MySetItemHeight();
    box->SetHeaderControl(header);
    static const std::shared_ptr<TStringList> lines = ConcordanceLines();
    box->SetStringData({lines}, 3, 0);
    box->DefineHeaders({{u"Left", 45}, {u"Node", 10}, {u"Right", 45}}, false);
    box->SetItemIndex(3);
  }

  // One page down (back to the top after the end), then the whole screen
  // painted.
  void ScrollAndPaint() {
    const Integer page = box->VisibleRowCount();
    if (box->TopIndex() >= box->MaxTopIndex()) {
      box->SetTopIndex(0);
    } else {
      box->ScrollBy(page);
    }
    THeadlessHost::Render(form, *canvas);
  }
};

void BM_ScrollScreenCairo(benchmark::State& state) {
  Screen s(CreateImageCanvas(kW, kH));
  if (!s.canvas) {
    state.SkipWithError(CairoCanvasLoadError().c_str());
    return;
  }
  for (auto _ : state) s.ScrollAndPaint();
  state.counters["rows"] = s.box->VisibleRowCount();
  state.SetItemsProcessed(state.iterations());
}

void BM_ScrollScreenNoLayout(benchmark::State& state) {
  auto recording = std::make_unique<TRecordingCanvas>(kW, kH);
  recording->Recording = false;
  recording->Ascent = 12;
  recording->Descent = 3;
  Screen s(std::move(recording));
  for (auto _ : state) s.ScrollAndPaint();
  state.counters["rows"] = s.box->VisibleRowCount();
  state.SetItemsProcessed(state.iterations());
}

// The texts of one screen (as many rows as the box shows, each piece cut to
// about what fits) drawn straight onto the Cairo canvas.
void BM_ScreenTextsOnlyCairo(benchmark::State& state) {
  Screen s(CreateImageCanvas(kW, kH));
  if (!s.canvas) {
    state.SkipWithError(CairoCanvasLoadError().c_str());
    return;
  }
  const Integer rows = s.box->VisibleRowCount();
  const Integer ih = s.box->ItemHeight();
  std::vector<string> pieces;
  for (Integer r = 0; r < rows; ++r) {
    const string& line = s.box->Items()[r];
    const std::size_t t1 = line.find(u'\t'), t2 = line.find(u'\t', t1 + 1);
    pieces.push_back(line.substr(0, 50));
    pieces.push_back(line.substr(t1 + 1, t2 - t1 - 1));
    pieces.push_back(line.substr(t2 + 1, 50));
  }
  TCanvas& c = *s.canvas;
  c.Font = s.box->Font().Data();
  c.SetBkMode(TRANSPARENT);
  for (auto _ : state) {
    for (Integer r = 0; r < rows; ++r) {
      c.TextOut(8, kHeaderH + r * ih, pieces[3 * r]);
      c.TextOut(370, kHeaderH + r * ih, pieces[3 * r + 1]);
      c.TextOut(450, kHeaderH + r * ih, pieces[3 * r + 2]);
    }
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace
}  // namespace cv

BENCHMARK(cv::BM_ScrollScreenCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(cv::BM_ScrollScreenNoLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(cv::BM_ScreenTextsOnlyCairo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
