// Laying out and painting concordance lines: the word-chunk drawer on the
// recording canvas (layout logic alone), and on a Cairo image surface
// against the plain way of one Pango layout per whole line (the hit placed
// by measuring the text before it, then the line drawn in one piece).
// bench/run_painting_bench.sh runs it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "painting/drawing/rtl_and_ltr_painting.h"
#include "platform/canvas_library.h"
#include "platform/canvas_recording.h"

namespace cv {
namespace {

constexpr int kLines = 10000;
constexpr Integer kWidth = 1000, kRow = 20, kRows = 100;

struct ConcLine {
  string left, word, right;
  Cardinal lcid;
};

// Words for the context of each script and the hit word, from Debian's
// message catalogues (tests/painting/fixtures) for Arabic and Hebrew, with
// the Latin names that those lines carry.
struct Script {
  Cardinal lcid;
  std::vector<string> words;
  string hit;
};

const Script kEnglish{0x0409,
                      {u"the", u"painter", u"drew", u"a", u"line", u"of", u"text", u"around", u"which", u"context",
                       u"words", u"were", u"placed", u"before", u"and", u"after", u"every", u"hit", u"in",
                       u"corpus", u"lines", u"reading", u"order"},
                      u"concordance"};
const Script kArabic{0x0401,
                     {u"إذا", u"ما", u"وجب", u"استخدام", u"خاصية", u"المحتوي", u"على", u"القيمة", u"الحالية",
                      u"لجسم", u"المدى", u"هذا", u"المحدّد", u"لقيم", u"العمودي", u"لمنفذ", u"المشهد",
                      u"وتبديل", u"الأوساط", u"غير", u"مدعومة", u"حالياً", u"GtkAdjustment"},
                     u"الموقع"};
const Script kHebrew{0x040D,
                     {u"בוחר", u"את", u"החמישית", u"מחליף", u"מצב", u"נעילת", u"משפיע", u"על", u"כל",
                      u"המקשים", u"משנה", u"הגדלה", u"או", u"הקטנה", u"רגילה", u"של", u"תווים", u"אלפבתיים",
                      u"Caps", u"Lock", u"Shift"},
                     u"הרמה"};

// Lines of real-looking text with one hit each: English, and one line in
// 40 right to left (Arabic and Hebrew in turn).
const std::vector<ConcLine>& Lines() {
  static const std::vector<ConcLine> lines = [] {
    std::vector<ConcLine> out;
    unsigned seed = 7;
    for (int i = 0; i < kLines; ++i) {
      const Script& script = i % 40 != 39 ? kEnglish : (i / 40) % 2 == 0 ? kArabic : kHebrew;
      const std::vector<string>& words = script.words;
      auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % words.size(); };
      ConcLine l{u"", script.hit, u"", script.lcid};
      while (l.left.size() < 60) l.left += words[next()] + u" ";
      while (l.right.size() < 60) l.right += u" " + words[next()];
      out.push_back(std::move(l));
    }
    return out;
  }();
  return lines;
}

TExtraFontList& HitList(Integer start, Integer length) {
  static TExtraFontList list;
  list.Clear();
  TExtraFontRec e{};
  e.basics.switch_on_at_char = start;
  e.basics.switch_off_at_char = start + length - 1;
  e.basics.colour_rec = TMyCanvasColourRec{{0, 0, 0x7BEEFF, 0x7BEEFF}};
  list.AddOne(e);
  return list;
}

void PaintWithDrawer(TCanvas& canvas, benchmark::State& state) {
  TMyTextDrawer drawer;
  for (auto _ : state) {
    int row = 0;
    for (const ConcLine& l : Lines()) {
      const string text = l.left + l.word + l.right;
      const Integer start = static_cast<Integer>(l.left.size());
      const Integer top = (row++ % kRows) * kRow;
      drawer.DrawConcText(text, start, static_cast<Integer>(l.word.size()), canvas, l.lcid,
                          &HitList(start, static_cast<Integer>(l.word.size())), Rect(0, top, kWidth, top + kRow),
                          false, false, pra_screen);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RecordingCanvasLayout(benchmark::State& state) {
  TRecordingCanvas canvas(kWidth, kRow * kRows);
  canvas.Recording = false;
  PaintWithDrawer(canvas, state);
}
BENCHMARK(BM_RecordingCanvasLayout)->Unit(benchmark::kMillisecond);

void BM_CairoDrawer(benchmark::State& state) {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(kWidth, kRow * kRows);
  if (!canvas) {
    state.SkipWithError("no Cairo canvas");
    return;
  }
  PaintWithDrawer(*canvas, state);
}
BENCHMARK(BM_CairoDrawer)->Unit(benchmark::kMillisecond);

// The peer: one layout for the whole line (and one for the text before the
// hit, to centre it), the hit's box filled first.  In a right-to-left line
// the hit lands only roughly in the box; the work is the same.
void BM_CairoWholeLineLayout(benchmark::State& state) {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(kWidth, kRow * kRows);
  if (!canvas) {
    state.SkipWithError("no Cairo canvas");
    return;
  }
  for (auto _ : state) {
    int row = 0;
    for (const ConcLine& l : Lines()) {
      const Integer top = (row++ % kRows) * kRow;
      const Integer before = canvas->TextWidth(l.left);
      const Integer x = kWidth / 2 - before;
      const string text = l.left + l.word + l.right;
      canvas->Brush.Color = 0x7BEEFF;
      canvas->FillRect(Rect(kWidth / 2, top, kWidth / 2 + 90, top + kRow));
      canvas->SetBkMode(TRANSPARENT);
      const TRect clip = Rect(0, top, kWidth, top + kRow);
      canvas->ExtTextOut(x, top, ETO_CLIPPED, &clip, text);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CairoWholeLineLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cv

BENCHMARK_MAIN();
