// Painting the progress bar on a Cairo image surface, against a plain Cairo
// fill of the same area in the same run.  The bar is 200 x 20 pixels: the
// rounded outline, a gradient fill of 8 bands in each half, the blocks, and
// the centred caption.  bench/run_progress_bench.sh runs it.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>

#include "platform/canvas_library.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "progress/gauge_drawing.h"
#include "progress/my_advprogressbar.h"

namespace cv {
namespace {

constexpr Integer kW = 200, kH = 20;

struct BarScene {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(kW, kH);
  TWinControl panel{nullptr};
  TCVAdvProgressBar* bar = new TCVAdvProgressBar(&panel);
  explicit BarScene(bool smooth, bool caption) {
    bar->SetParent(&panel);
    bar->SetBounds(0, 0, kW, kH);
    bar->SetCompletionSmooth(smooth);
    bar->SetShowPosition(caption);
    bar->SetFloatValue(73);
    if (canvas) canvas->ColourResolver = ResolveCanvasColour;
  }
};

void PaintBar(benchmark::State& state, bool smooth, bool caption) {
  BarScene scene(smooth, caption);
  if (!scene.canvas) {
    state.SkipWithError(CairoCanvasLoadError().c_str());
    return;
  }
  for (auto _ : state) scene.bar->Paint(*scene.canvas);
  state.SetItemsProcessed(state.iterations());
}

void BM_BarBlocksWithCaption(benchmark::State& state) { PaintBar(state, false, true); }
void BM_BarSmoothWithCaption(benchmark::State& state) { PaintBar(state, true, true); }
void BM_BarBlocksNoCaption(benchmark::State& state) { PaintBar(state, false, false); }

// The same area filled through the canvas interface.
void BM_CanvasFill(benchmark::State& state) {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(kW, kH);
  if (!canvas) {
    state.SkipWithError(CairoCanvasLoadError().c_str());
    return;
  }
  canvas->Brush.Color = 0x00FF00;
  for (auto _ : state) canvas->FillRect(TRect{0, 0, kW, kH});
  state.SetItemsProcessed(state.iterations());
}

// The peer: Cairo itself filling the same area on its own surface.
void BM_PlainCairoFill(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0.0, 1.0, 0.0);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_fill(cr);
  }
  cairo_surface_flush(surface);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BarBlocksWithCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarSmoothWithCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarBlocksNoCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCairoFill)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cv

BENCHMARK_MAIN();
