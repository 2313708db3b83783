// The progress bar: its geometry (one table), the percentage of a value in
// its range, the level colours, gradient bands, the caption, the infinite
// mode on the headless host's clock, and what it asks the host to paint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas_recording.h"
#include "platform/control_host.h"
#include "platform/controls.h"
#include "platform/sysutils.h"
#include "progress/gauge_drawing.h"
#include "progress/my_advprogressbar.h"

namespace cv {
namespace {

// Prints a rect as (Left,Top,Right,Bottom), so a failing table row shows the pieces actually laid
// out.
std::string Show(const TRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + ")";
}

std::string Show(const std::vector<TGaugePiece>& pieces) {
  std::string s;
  for (const TGaugePiece& p : pieces) {
    // Any kind other than fill or zone prints as cover.
    s += p.kind == TGaugePieceKind::fill ? "fill" : p.kind == TGaugePieceKind::zone ? "zone" : "cover";
    s += Show(p.rect) + " ";
  }
  return s;
}

// Default settings supply the level colours that every expected fill is built with.
const TCVGaugeSettings kDefaults{};

// Expects the default start and end colours of level 0 to 3 and true in the last field; Cover and
// Zone below expect false there.
TGaugePiece Fill(Integer l, Integer t, Integer r, Integer b, Integer level) {
  const TColor c[4] = {kDefaults.Level0Color, kDefaults.Level1Color, kDefaults.Level2Color, kDefaults.Level3Color};
  const TColor to[4] = {kDefaults.Level0ColorTo, kDefaults.Level1ColorTo, kDefaults.Level2ColorTo,
                        kDefaults.Level3ColorTo};
  return TGaugePiece{TGaugePieceKind::fill, TRect{l, t, r, b}, c[level], to[level], true};
}

TGaugePiece Cover(Integer l, Integer t, Integer r, Integer b) {
  // A cover expects white at both ends of its colour pair.
  return TGaugePiece{TGaugePieceKind::cover, TRect{l, t, r, b}, 0xFFFFFF, 0xFFFFFF, false};
}

TGaugePiece Zone(Integer l, Integer t, Integer r, Integer b, TColor c) {
  return TGaugePiece{TGaugePieceKind::zone, TRect{l, t, r, b}, c, c, false};
}

// kBlocks sets neither CompletionSmooth nor Stacked, so block drawing is what the settings fall
// back to.
enum Mode { kBlocks, kSmooth, kStacked };

// Each row lays out one settings combination and compares every piece in order; the loop then
// checks invariants that hold for every row.
TEST(ProgressGauge, GeometryTable) {
  struct Case {
    const char* name;
    TSize client;
    Single position;
    Mode mode;
    TProgressOrientation orientation;
    bool infinite;
    Integer infinite_pos;
    Integer level1;
    Integer level2;
    TColor bk0, bk1, bk2;
    std::vector<TGaugePiece> expected;
  };
  const TColor none = clNone;
  // Fills start 2 pixels in, and a right edge at p% of a 100-pixel run is just p: smooth 50% ends
  // at 50, stacked 95% splits at 70 and 90. Zones start 1 pixel in, so zone 0 ends at 71. Infinite
  // mode ignores the position, fills the whole bar at level 0 and covers all but a window: at
  // InfinitePos 50 the covers leave 39 to 61 lit, and at either end one cover is cut off. Vertical
  // bars run the same lengths up from the bottom.
  const Case cases[] = {
      // Size 100 at 50%: five 7-pixel blocks 2 apart, then 50 mod 9 = 5
      // gives a last block of 4 pixels.
      {"blocks 50%", {102, 18}, 50, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 9, 16, 0), Fill(11, 2, 18, 16, 0), Fill(20, 2, 27, 16, 0), Fill(29, 2, 36, 16, 0),
        Fill(38, 2, 45, 16, 0), Fill(47, 2, 51, 16, 0)}},
      {"blocks 1% draws nothing", {102, 18}, 1, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none, {}},
      {"blocks 2% one pixel", {102, 18}, 2, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 3, 16, 0)}},
      {"blocks 9% one short block", {102, 18}, 9, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 10, 16, 0)}},
      {"blocks 10% one block, no tail", {102, 18}, 10, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 9, 16, 0)}},
      {"blocks 21% two blocks and a tail", {102, 18}, 21, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 9, 16, 0), Fill(11, 2, 18, 16, 0), Fill(20, 2, 22, 16, 0)}},
      {"blocks 0% nothing", {102, 18}, 0, kBlocks, poHorizontal, false, 0, 70, 90, none, none, none, {}},
      {"smooth 50%", {102, 18}, 50, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 50, 16, 0)}},
      {"smooth 100% in level 3", {102, 18}, 100, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 100, 16, 3)}},
      {"smooth 75% in level 1", {202, 10}, 75, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 150, 8, 1)}},
      {"stacked 95%: three zones", {102, 18}, 95, kStacked, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 70, 16, 0), Fill(70, 2, 90, 16, 1), Fill(90, 2, 95, 16, 2)}},
      {"stacked 100% to the full size", {102, 18}, 100, kStacked, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 70, 16, 0), Fill(70, 2, 90, 16, 1), Fill(90, 2, 100, 16, 2)}},
      {"stacked 50%: one zone", {102, 18}, 50, kStacked, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 50, 16, 0)}},
      {"vertical smooth fills from the bottom", {18, 102}, 50, kSmooth, poVertical, false, 0, 70, 90, none, none,
       none, {Fill(2, 52, 16, 100, 0)}},
      {"vertical blocks", {18, 102}, 21, kBlocks, poVertical, false, 0, 70, 90, none, none, none,
       {Fill(2, 93, 16, 100, 0), Fill(2, 84, 16, 91, 0), Fill(2, 80, 16, 82, 0)}},
      {"vertical stacked", {18, 102}, 95, kStacked, poVertical, false, 0, 70, 90, none, none, none,
       {Fill(2, 32, 16, 100, 0), Fill(2, 12, 16, 32, 1), Fill(2, 7, 16, 12, 2)}},
      {"vertical zones", {18, 102}, 0, kBlocks, poVertical, false, 0, 70, 90, 0x0000FF, 0x00FF00, 0xFF0000,
       {Zone(1, 31, 17, 101, 0x0000FF), Zone(1, 11, 17, 31, 0x00FF00), Zone(1, 1, 17, 11, 0xFF0000)}},
      {"vertical infinite", {18, 102}, 0, kSmooth, poVertical, true, 50, 70, 90, none, none, none,
       {Fill(2, 2, 16, 100, 0), Cover(1, 63, 17, 101), Cover(1, 1, 17, 41)}},
      // Infinite: full, level 0, lit only from h - 10 to h + 12.
      {"infinite at the left end", {102, 18}, 0, kSmooth, poHorizontal, true, 0, 70, 90, none, none, none,
       {Fill(2, 2, 100, 16, 0), Cover(12, 1, 101, 17)}},
      {"infinite in the middle", {102, 18}, 30, kSmooth, poHorizontal, true, 50, 70, 90, none, none, none,
       {Fill(2, 2, 100, 16, 0), Cover(1, 1, 39, 17), Cover(61, 1, 101, 17)}},
      {"infinite at the right end", {102, 18}, 0, kSmooth, poHorizontal, true, 100, 70, 90, none, none, none,
       {Fill(2, 2, 100, 16, 0), Cover(1, 1, 88, 17)}},
      {"zone backgrounds, a none colour skipped", {102, 18}, 0, kBlocks, poHorizontal, false, 0, 70, 90, 0x0000FF,
       none, 0xFF0000, {Zone(1, 1, 71, 17, 0x0000FF), Zone(91, 1, 101, 17, 0xFF0000)}},
      // Percentages outside 0 .. 100 or out of order never make a negative
      // length.
      {"zone percentages out of range", {102, 18}, 0, kBlocks, poHorizontal, false, 0, 150, -20, 1, 2, 3,
       {Zone(1, 1, 101, 17, 1)}},
      {"zone percentages reversed", {102, 18}, 0, kBlocks, poHorizontal, false, 0, 60, 40, 1, 2, 3,
       {Zone(1, 1, 61, 17, 1), Zone(61, 1, 101, 17, 3)}},
      {"stacked with reversed levels", {102, 18}, 80, kStacked, poHorizontal, false, 0, 60, 40, none, none, none,
       {Fill(2, 2, 60, 16, 0), Fill(60, 2, 80, 16, 2)}},
      {"position above 100 held at 100", {102, 18}, 250, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none,
       {Fill(2, 2, 100, 16, 3)}},
      {"position below 0 held at 0", {102, 18}, -40, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none, {}},
      {"a bar too thin to fill", {102, 4}, 50, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none, {}},
      {"an empty bar", {0, 0}, 50, kSmooth, poHorizontal, false, 0, 70, 90, none, none, none, {}},
      {"a 3-pixel infinite bar", {3, 18}, 0, kSmooth, poHorizontal, true, 60, 70, 90, none, none, none, {}},
  };
  // Only the fields a row names are set; the rest keep their defaults.
  for (const Case& c : cases) {
    TCVGaugeSettings s;
    s.FloatPosition = c.position;
    s.CompletionSmooth = c.mode == kSmooth;
    s.Stacked = c.mode == kStacked;
    s.Orientation = c.orientation;
    s.Infinite = c.infinite;
    s.InfinitePos = c.infinite_pos;
    s.Level1Perc = c.level1;
    s.Level2Perc = c.level2;
    s.Level0BkColor = c.bk0;
    s.Level1BkColor = c.bk1;
    s.Level2BkColor = c.bk2;
    const TGaugeLayout layout = LayoutGauge(s, c.client);
    EXPECT_EQ(layout.pieces, c.expected) << c.name << ": " << Show(layout.pieces);
    // The outline is always the whole client rect, with negative sizes held at 0.
    EXPECT_EQ(layout.outline, (TRect{0, 0, std::max(c.client.cx, 0), std::max(c.client.cy, 0)})) << c.name;
    for (const TGaugePiece& p : layout.pieces) {
      EXPECT_GT(p.rect.Width(), 0) << c.name;
      EXPECT_GT(p.rect.Height(), 0) << c.name;
      EXPECT_GE(p.rect.Left, 0) << c.name;
      EXPECT_LE(p.rect.Right, c.client.cx) << c.name;
      EXPECT_LE(p.rect.Bottom, c.client.cy) << c.name;
    }
  }
}

// Traced from the rows: below Level1Perc is level 0, below Level2Perc level 1, below 100 level 2,
// otherwise level 3. So 100 with thresholds of 101 is still level 0, and reversed thresholds 40,
// 30 put 50 in level 2.
TEST(ProgressGauge, LevelsFollowTheThresholds) {
  struct Case {
    Single position;
    Integer level1, level2, level;
  };
  const Case cases[] = {{0, 70, 90, 0},   {69, 70, 90, 0},   {70, 70, 90, 1},   {89.5f, 70, 90, 1},
                        {90, 70, 90, 2},  {99, 70, 90, 2},   {100, 70, 90, 3},  {100, 101, 101, 0},
                        {50, 40, 30, 2}, {120, 70, 90, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(GaugeFillLevel(c.position, c.level1, c.level2), c.level) << c.position << " " << c.level1;
}

// Each band is length / steps + 1 long, cut at the end, and starts at round(i * length / steps).
TEST(ProgressGauge, GradientBands) {
  struct Case {
    const char* name;
    Integer length;
    TColor c1, c2;
    Integer steps;
    std::vector<TGradientBand> expected;
  };
  // For the falling channel the low byte drops by round(255 / 2) = 128, half to even, from 0xFF to
  // 0x7F.
  const Case cases[] = {
      // Starts round(i * 10 / 4) = 0, 2 (half to even), 5, 8; each 3 long,
      // the last cut to 2; blue moves by round(i * 255 / 4).
      {"four bands", 10, 0x000000, 0xFF0000, 4,
       {{0, 3, 0x000000}, {2, 3, 0x400000}, {5, 3, 0x800000}, {8, 2, 0xBF0000}}},
      {"falling channel", 4, 0x0000FF, 0x000000, 2, {{0, 3, 0x0000FF}, {2, 2, 0x00007F}}},
      {"steps below 1 are one band", 5, 0x123456, 0xFFFFFF, 0, {{0, 5, 0x123456}}},
      // More bands than pixels: each pixel shows the last band starting on
      // it (starts 0, 0, 1, 2 for two pixels in four bands).
      {"more bands than pixels", 2, 0x000000, 0x0000FF, 4, {{0, 1, 0x000040}, {1, 1, 0x000080}}},
      {"nothing to fill", 0, 0, 0xFFFFFF, 8, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GradientBands(c.length, c.c1, c.c2, c.steps), c.expected) << c.name;
  // A huge step count costs no more than the pixels.
  const auto bands = GradientBands(18, 0, 0xFFFFFF, std::numeric_limits<Integer>::max());
  // The step count is held to the pixel count: 18 bands of one pixel at offsets 0 to 17, with the
  // low channel never falling.
  ASSERT_EQ(bands.size(), 18u);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].offset, static_cast<Integer>(i));
    EXPECT_EQ(bands[i].length, 1);
    if (i > 0) {
      EXPECT_GE(bands[i].color & 0xFF, bands[i - 1].color & 0xFF);
    }
  }
  // System colours are resolved before mixing, never mixed as raw values.
  for (const TGradientBand& b : GradientBands(16, clBtnFace, clWindow, 8)) EXPECT_EQ(b.color & ~0xFFFFFF, 0);
}

// Invariant settings fix the separators the expected texts use.
TEST(ProgressGauge, Caption) {
  const TFormatSettings fs = InvariantFormatSettings();
  struct Case {
    const char* name;
    const char16_t* format;
    bool show_percentage, show_as_float;
    Single value, position;
    Integer max;
    const char16_t* expected;
  };
  // A format is used only when its items are at most two floating conversions: the first gets
  // Value, the second Max. Any other item or a star falls back to the percentage. Without
  // ShowPercentage the value itself is shown, with two decimals when ShowAsFloat is set, otherwise
  // rounded half to even, both with thousands separators.
  const Case cases[] = {
      {"percentage", u"", true, true, 37, 37, 100, u"37%"},
      {"format gets the value, then Max", u"%.1f of %.0f", true, true, 37.5f, 38, 200, u"37.5 of 200"},
      {"format by index", u"%1:.0f/%0:.2f", true, true, 3.25f, 3, 10, u"10/3.25"},
      {"an integer item is refused", u"%d items", true, true, 37, 37, 100, u"37%"},
      {"a string item is refused", u"%s", true, true, 37, 37, 100, u"37%"},
      {"a pointer item is refused", u"%p", true, true, 37, 37, 100, u"37%"},
      {"a third argument is refused", u"%f %f %f", true, true, 37, 37, 100, u"37%"},
      {"a star width is refused", u"%*f", true, true, 37, 37, 100, u"37%"},
      {"value as %n", u"", false, true, 1234.5f, 0, 100000, u"1,234.50"},
      {"value rounded with separators", u"", false, false, 1234567.5f, 0, 100000000, u"1,234,568"},
      {"value rounded half to even", u"", false, false, 2.5f, 0, 10, u"2"},
      {"an infinite value shown as text", u"", false, false, std::numeric_limits<Single>::infinity(), 0, 10,
       u"INF"},
  };
  // Each case uses fresh settings so no earlier case leaks a field.
  for (const Case& c : cases) {
    TCVGaugeSettings s;
    s.Format = c.format;
    s.ShowPercentage = c.show_percentage;
    s.ShowAsFloat = c.show_as_float;
    s.Value = c.value;
    s.FloatPosition = c.position;
    s.Max = c.max;
    EXPECT_EQ(GaugeCaption(s, fs), string(c.expected)) << c.name;
  }
}

// A bar on a panel, for the tests that paint or need a parent.
struct BarOnPanel {
  // The bar is created with the panel as its owner, and only the panel is deleted, so the panel
  // must free the bar.
  TWinControl* panel = new TWinControl(nullptr);
  TCVAdvProgressBar* bar = new TCVAdvProgressBar(panel);
  BarOnPanel() {
    panel->SetBounds(0, 0, 300, 100);
    // A parent is what lets Paint draw at all, as PaintsOnlyWithAParent shows.
    bar->SetParent(panel);
  }
  ~BarOnPanel() { delete panel; }
};

TEST(ProgressBar, Defaults) {
  TCVAdvProgressBar bar(nullptr);
  EXPECT_EQ(bar.Width(), 128);
  EXPECT_EQ(bar.Height(), 18);
  EXPECT_EQ(bar.Font().Name(), "Verdana");
  EXPECT_EQ(bar.Font().Size(), 10);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Level1Perc(), 70);
  EXPECT_EQ(bar.Level2Perc(), 90);
  EXPECT_EQ(bar.Level2Color(), 0x53A9FF);
  EXPECT_EQ(bar.Level3ColorTo(), 0xCACAFF);
  EXPECT_EQ(bar.Level0BkColor(), clNone);
  EXPECT_EQ(bar.BorderColor(), 0x808080);
  EXPECT_EQ(bar.BackgroundColor(), 0xFFFFFF);
  EXPECT_TRUE(bar.ShowBorder() && bar.ShowAsFloat() && bar.ShowPercentage() && bar.ShowPosition());
  EXPECT_TRUE(bar.ShowGradient() && bar.Rounded());
  EXPECT_FALSE(bar.Stacked() || bar.CompletionSmooth() || bar.Infinite() || bar.Animated());
  EXPECT_EQ(bar.Steps(), 8);
  EXPECT_EQ(bar.InfiniteInterval(), 50);
  EXPECT_EQ(bar.Orientation(), poHorizontal);
  EXPECT_TRUE(bar.Format().empty());
  EXPECT_EQ(TCVAdvProgressBar::Version(), u"1.2.0.1");
  // No timer runs for a new bar; one starts only once Infinite and Animated are both on.
  EXPECT_FALSE(bar.TimerRunning());
}

// Position is round(100 * (value - Min) / (Max - Min)), half to even, held in 0 to 100. So 1250 in
// 1000..2000 gives 25, and 25 in the reversed range 100..0 gives (25 - 100) / (0 - 100) = 75.
TEST(ProgressBar, PercentageOfTheRange) {
  struct Case {
    Integer min, max;
    Single value;
    Integer position;
  };
  const Case cases[] = {
      {0, 100, 50, 50},     {0, 100, 0.4f, 0},    {0, 100, 0.6f, 1},   {0, 100, 100, 100},
      // Outside the range: empty or full, never negative or over-full.
      {0, 100, -5, 0},      {0, 100, 150, 100},
      // The range need not start at 0: the share of (v - Min) in (Max - Min).
      {50, 150, 100, 50},   {50, 150, 20, 0},     {50, 150, 200, 100}, {-100, 100, 0, 50},
      {1000, 2000, 1250, 25},
      // Max = Min shows nothing; a reversed range counts from Min.
      {10, 10, 5, 0},       {100, 0, 25, 75},
      {0, 3, 1, 33},        {0, 8, 1, 12},  // 12.5 rounds half to even
  };
  for (const Case& c : cases) {
    TCVAdvProgressBar bar(nullptr);
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetFloatValue(c.value);
    EXPECT_EQ(bar.Position(), c.position) << c.min << ".." << c.max << " at " << c.value;
  }
}

// The float value is kept, and each range change recomputes Position from it: 50 of 0..200 is 25,
// and with Min 50 it is 0.
TEST(ProgressBar, RangeChangesShowTheHeldValueAgain) {
  TCVAdvProgressBar bar(nullptr);
  bar.SetFloatValue(50);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetMax(200);
  EXPECT_EQ(bar.Position(), 25);
  bar.SetMin(50);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetMax(50);
  // With Max equal to Min there is nothing to show, so Position is 0.
  EXPECT_EQ(bar.Position(), 0);
}

// A changed value repaints at once rather than waiting for an invalidation, counted per control by
// the headless host.
TEST(ProgressBar, ValueRepaintsAtOnceAndOnlyWhenItChanges) {
  THeadlessHost& host = BuiltInHeadlessHost();
  TCVAdvProgressBar bar(nullptr);
  host.ResetCounts();
  bar.SetFloatValue(10);
  EXPECT_EQ(host.RepaintCount(&bar), 1);
  bar.SetFloatValue(10);
  EXPECT_EQ(host.RepaintCount(&bar), 1);
  // NaN is ignored: no repaint, and the held value stays 10.
  bar.SetFloatValue(std::numeric_limits<Single>::quiet_NaN());
  EXPECT_EQ(host.RepaintCount(&bar), 1);
  EXPECT_EQ(bar.Value(), 10);
  // An infinite value clamps to a full bar.
  bar.SetFloatValue(std::numeric_limits<Single>::infinity());
  EXPECT_EQ(bar.Position(), 100);
}

// Each setter invalidates exactly once when its value changes.
TEST(ProgressBar, SettersInvalidate) {
  THeadlessHost& host = BuiltInHeadlessHost();
  TCVAdvProgressBar bar(nullptr);
  host.ResetCounts();
  bar.SetLevel1Color(0x123456);
  bar.SetStacked(true);
  bar.SetFormat(u"%f");
  EXPECT_EQ(host.InvalidateCount(&bar), 3);
  // The three background colours only when they change.
  bar.SetLevel0BkColor(clNone);
  // clNone is already the default for these, so neither call counts.
  bar.SetLevel1BkColor(clNone);
  EXPECT_EQ(host.InvalidateCount(&bar), 3);
  bar.SetLevel2BkColor(0xFF);
  EXPECT_EQ(host.InvalidateCount(&bar), 4);
  // A change of the bar's own font, after a copy into it, invalidates.
  TFont f;
  f.SetName("DejaVu Sans");
  // SetFont copies the font in, and that copy invalidates once.
  bar.SetFont(f);
  EXPECT_EQ(host.InvalidateCount(&bar), 5);
  // The bar watches its own font, so a change through Font() invalidates too.
  bar.Font().SetSize(14);
  EXPECT_EQ(host.InvalidateCount(&bar), 6);
  f.SetSize(20);  // the caller's font is not the bar's
  EXPECT_EQ(host.InvalidateCount(&bar), 6);
  EXPECT_EQ(bar.Font().Name(), "DejaVu Sans");
}

// A timer runs only while the bar is both infinite and animated. Each tick of InfiniteInterval ms
// moves InfinitePos by 4, turning at 100 and at 0.
TEST(ProgressBar, InfiniteSegmentBouncesOnTheHostClock) {
  TVirtualTimerService& clock = BuiltInHeadlessHost().Clock();
  auto bar = std::make_unique<TCVAdvProgressBar>(nullptr);
  const Integer running = clock.RunningCount();
  bar->SetInfinite(true);
  // Non-animated infinite mode keeps the lit window still; the clock moving does not shift it.
  EXPECT_FALSE(bar->TimerRunning());  // not animated: a fixed lit window
  clock.Advance(500);
  EXPECT_EQ(bar->InfinitePos(), 0);
  bar->SetAnimated(true);
  EXPECT_TRUE(bar->TimerRunning());
  EXPECT_EQ(clock.RunningCount(), running + 1);
  std::vector<Integer> seen;
  // Thirty ticks: 25 reach 100 (seen[24]), and five more come down to 80.
  for (int i = 0; i < 30; ++i) {
    clock.Advance(50);
    seen.push_back(bar->InfinitePos());
  }
  // Up by 4 to 100, then down by 4.
  EXPECT_EQ(seen[0], 4);
  EXPECT_EQ(seen[23], 96);
  EXPECT_EQ(seen[24], 100);
  EXPECT_EQ(seen[25], 96);
  EXPECT_EQ(seen[29], 80);
  // Down to 0, then up again.
  clock.Advance(50 * 20);
  // From 80, twenty more ticks of 4 reach 0; the next tick climbs again.
  EXPECT_EQ(bar->InfinitePos(), 0);
  clock.Advance(50);
  EXPECT_EQ(bar->InfinitePos(), 4);
  // The new interval applies at once and the position is kept: 50 ms no longer ticks, and 100 ms
  // moves 4 to 8.
  bar->SetInfiniteInterval(100);
  clock.Advance(50);
  EXPECT_EQ(bar->InfinitePos(), 4);
  clock.Advance(50);
  EXPECT_EQ(bar->InfinitePos(), 8);
  // Switching infinite on again starts from the left end.
  bar->SetInfinite(true);
  // SetInfinite(true) restarts from 0 even when infinite was already on.
  EXPECT_EQ(bar->InfinitePos(), 0);
  bar->SetAnimated(false);
  EXPECT_FALSE(bar->TimerRunning());
  bar->SetAnimated(true);
  // A bar destroyed while animated leaves no timer behind.
  bar.reset();
  // The destructor must stop its timer; the clock's running count returns to where it began.
  EXPECT_EQ(clock.RunningCount(), running);
  // Advancing afterwards must run no tick for the destroyed bar.
  clock.Advance(1000);
}

TEST(ProgressBar, EraseIsAnsweredWithoutErasing) {
  TCVAdvProgressBar bar(nullptr);
  TRecordingCanvas canvas;
  // The bar returns 1 and draws nothing, so its paint is the only drawing of its area.
  EXPECT_EQ(bar.Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&canvas)), 1);
  EXPECT_TRUE(canvas.Ops.empty());
  // A plain control erases with its colour.
  TWinControl panel(nullptr);
  panel.SetBounds(0, 0, 10, 10);
  // The panel's erase records one fill_rect; the bar's answer must differ from this.
  panel.Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&canvas));
  ASSERT_EQ(canvas.Ops.size(), 1u);
  EXPECT_EQ(canvas.Ops[0].kind, TCanvasOpKind::fill_rect);
}

// Nothing is drawn without a parent or while hidden; design mode draws a hidden bar all the same.
TEST(ProgressBar, PaintsOnlyWithAParent) {
  TCVAdvProgressBar lone(nullptr);
  TRecordingCanvas canvas;
  lone.Paint(canvas);
  EXPECT_TRUE(canvas.Ops.empty());
  BarOnPanel p;
  p.bar->SetVisible(false);
  p.bar->Paint(canvas);
  EXPECT_TRUE(canvas.Ops.empty());
  p.bar->SetDesigning(true);
  p.bar->Paint(canvas);
  EXPECT_FALSE(canvas.Ops.empty());
}

// Smooth 50% without gradient on a 102 by 18 bar at (10, 20) on the panel, rendered through the
// host so panel offsets apply.
TEST(ProgressBar, PaintsOutlineFillAndCentredCaption) {
  BarOnPanel p;
  p.bar->SetBounds(10, 20, 102, 18);
  p.bar->SetFloatValue(50);
  p.bar->SetCompletionSmooth(true);
  p.bar->SetShowGradient(false);
  TRecordingCanvas canvas(300, 100);
  THeadlessHost::Render(*p.panel, canvas);
  // The panel's erase, then the bar at its place on the panel.
  ASSERT_GE(canvas.Ops.size(), 4u);
  // Op 0 is the panel's erase; the bar's ops start at 1 with the rounded outline, its brush the
  // background and its pen the border colour.
  EXPECT_EQ(canvas.Ops[0].kind, TCanvasOpKind::fill_rect);
  EXPECT_EQ(canvas.Ops[1].kind, TCanvasOpKind::polygon);  // rounded outline
  EXPECT_EQ(canvas.Ops[1].brush.Color, 0xFFFFFF);
  EXPECT_EQ(canvas.Ops[1].pen.Color, 0x808080);
  for (const TPoint& pt : canvas.Ops[1].points) {
    EXPECT_TRUE(pt.X >= 10 && pt.X < 112 && pt.Y >= 20 && pt.Y < 38) << pt.X << "," << pt.Y;
  }
  // The pieces, composed into one bitmap, drawn over the smooth fill's place.
  EXPECT_EQ(canvas.Ops[2].kind, TCanvasOpKind::bitmap);
  // The fill rect (2, 2, 50, 16) moved by the bar's (10, 20).
  EXPECT_EQ(canvas.Ops[2].rect, (TRect{12, 22, 60, 36}));
  const std::vector<TCanvasOp> texts = canvas.TextOps();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"50%");
  // Three characters of 8 pixels, 16 high, centred in the bar.
  EXPECT_EQ(texts[0].x, 10 + (102 - 24) / 2);
  // The recording canvas measures 8 pixels per character and 16 high, so "50%" is 24 wide: x = 10
  // + 39 = 49 and y = 20 + 1 = 21.
  EXPECT_EQ(texts[0].y, 20 + (18 - 16) / 2);
  EXPECT_EQ(texts[0].font.Name, "Verdana");
  EXPECT_EQ(texts[0].bk_mode, TRANSPARENT);
}

TEST(ProgressBar, VerticalCaptionIsTurned) {
  BarOnPanel p;
  p.bar->SetOrientation(poVertical);
  p.bar->SetBounds(0, 0, 20, 100);
  p.bar->SetFloatValue(7);
  p.bar->SetRounded(false);
  TRecordingCanvas canvas(300, 100);
  p.bar->Paint(canvas);
  ASSERT_FALSE(canvas.Ops.empty());
  // Rounded is off, so the outline is a plain rectangle instead of a polygon.
  EXPECT_EQ(canvas.Ops[0].kind, TCanvasOpKind::rectangle);
  const std::vector<TCanvasOp> texts = canvas.TextOps();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"7%");
  // A vertical bar's caption font is turned by 900 tenths of a degree.
  EXPECT_EQ(texts[0].font.Orientation, 900);
}

TEST(ProgressBar, GradientFillsBothHalvesAcrossTheBar) {
  BarOnPanel p;
  p.bar->SetBounds(0, 0, 102, 20);
  p.bar->SetCompletionSmooth(true);
  // With no caption only the outline and the pieces bitmap are drawn.
  p.bar->SetShowPosition(false);
  p.bar->SetSteps(2);
  p.bar->SetFloatValue(50);
  TRecordingCanvas canvas(300, 100);
  p.bar->Paint(canvas);
  ASSERT_EQ(canvas.Ops.size(), 2u);  // the outline, then the pieces
  EXPECT_EQ(canvas.Ops[1].kind, TCanvasOpKind::bitmap);
  // The 16-pixel-thick fill in two halves of 8, each in 2 bands 5 long
  // starting at 0 and 4 (the second over the first's last row); -112.5 and
  // 112.5 round half to even.
  const TCVGaugeSettings s = p.bar->GaugeSettings();
  TRect box;
  // The bitmap is composed again from the bar's own settings, so its pixels can be read; box
  // receives where it belongs in the bar.
  const TBitmap bmp = ComposeGaugePieces(LayoutGauge(s, TSize{102, 20}), s, box);
  ASSERT_EQ(box, (TRect{2, 2, 50, 18}));
  const std::uint32_t rows[16] = {0xFFE1FFE1, 0xFFE1FFE1, 0xFFE1FFE1, 0xFFE1FFE1, 0xFF71FF71, 0xFF71FF71,
                                  0xFF71FF71, 0xFF71FF71, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00,
                                  0xFF70FF70, 0xFF70FF70, 0xFF70FF70, 0xFF70FF70};
  // The first and last columns must match row by row, so each band's colour runs the full length
  // of the fill and changes only across its thickness.
  for (Integer y = 0; y < 16; ++y) {
    EXPECT_EQ(bmp.Pixel(0, y), rows[y]) << y;
    EXPECT_EQ(bmp.Pixel(47, y), rows[y]) << y;
  }
}

// Pixels are 32-bit with opaque alpha in the top byte, so the TColor 0x0000FF reads back as
// 0xFFFF0000.
TEST(ProgressGauge, ComposedPiecesLeaveGapsClear) {
  // Blocks over zone backgrounds: the gaps show the zone colour, and
  // nothing outside a piece is painted at all.
  TCVGaugeSettings s;
  s.ShowGradient = false;
  s.FloatPosition = 21;
  s.Level0BkColor = 0x0000FF;
  TRect box;
  const TBitmap bmp = ComposeGaugePieces(LayoutGauge(s, TSize{102, 18}), s, box);
  // With a zone colour the box grows to zone 0's rect, 1 to 71, and bitmap pixels are offset by
  // its top-left (1, 1).
  ASSERT_EQ(box, (TRect{1, 1, 71, 17}));
  EXPECT_EQ(bmp.Pixel(0, 0), 0xFFFF0000u);         // zone 0 at (1, 1), red
  EXPECT_EQ(bmp.Pixel(2 - 1, 2 - 1), 0xFF00FF00u);  // the first block
  // Client x 10 lies in the 2-pixel gap between the blocks at 2..9 and 11..18, so the zone shows
  // through.
  EXPECT_EQ(bmp.Pixel(10 - 1, 5), 0xFFFF0000u);     // the gap shows the zone
  s.Level0BkColor = clNone;
  const TBitmap plain = ComposeGaugePieces(LayoutGauge(s, TSize{102, 18}), s, box);
  // Without a zone the box shrinks to the fills, 2 to 22 at 21%, and pixel 7 is client x 9, the
  // gap.
  ASSERT_EQ(box, (TRect{2, 2, 22, 16}));
  // A zero pixel is fully transparent, so the gap leaves whatever is beneath it.
  EXPECT_EQ(plain.Pixel(9 - 2, 5), 0u);  // the gap: nothing painted
  // No pieces, no bitmap.
  s.FloatPosition = 0;
  // At position 0 there are no pieces, so both the bitmap and box are empty.
  const TBitmap none = ComposeGaugePieces(LayoutGauge(s, TSize{102, 18}), s, box);
  EXPECT_EQ(none.Width, 0);
  EXPECT_EQ(box, TRect{});
}

}  // namespace
}  // namespace cv
