// The drawer against independent oracles and on real surfaces:
//   - chunk order of mixed Arabic/Latin and Hebrew/Latin lines from Debian's
//     message catalogues against ICU's ubidi visual order;
//   - widths measured by the Cairo canvas against HarfBuzz (hb-shape,
//     fixtures/hb_widths.tsv made by fixtures/make_text_oracles.sh);
//   - PNG images of painted concordance lines with pixels checked at the
//     hits' measured boxes.  The images stay in <build>/test_artefacts/painting.
// Fonts are pinned: a private fontconfig set-up that sees only DejaVu Sans
// and two Noto fonts.
#include <gtest/gtest.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "painting/drawing/rtl_and_ltr_painting.h"
#include "platform/canvas_library.h"
#include "platform/canvas_recording.h"
#include "platform/utf.h"

namespace cv {
namespace {

// Both paths are built from directory macros supplied at compile time; the fixtures are read from
// the source tree, while the PNG images go under the build tree so that they survive the run.
const std::string kFixtures = std::string(CV_SOURCE_DIR_VALUE) + "/tests/painting/fixtures/";
const std::string kArtefacts = std::string(CV_BUILD_DIR_VALUE) + "/test_artefacts/painting/";

// Sets up the pinned fonts once, before any canvas loads fontconfig.
class PinnedFonts : public ::testing::Environment {
 public:
  // Runs once, before the first test, because the object is registered as a global environment
  // below. It links each font file that exists into test_fonts/files and writes a fonts.conf that
  // lists only that directory and a private cache. It then points FONTCONFIG_FILE at that file, so
  // every canvas made later can see only these fonts.
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(CV_BUILD_DIR_VALUE) / "test_fonts";
    fs::create_directories(dir / "files");
    for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
                          "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf"}) {
      const fs::path link = dir / "files" / fs::path(f).filename();
      std::error_code ec;
      // A font missing from the system is skipped, and an existing link is left as it is. The
      // error_code overload keeps a failed link from throwing, and that error is then ignored.
      if (fs::exists(f) && !fs::exists(link)) fs::create_symlink(f, link, ec);
    }
    std::ofstream conf(dir / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << (dir / "files").string() << "</dir>\n"
         << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    conf.close();
    // The last argument, 1, overwrites any FONTCONFIG_FILE inherited from the environment. This
    // must happen before fontconfig is first loaded, which is why it runs in the environment's
    // SetUp and not inside a test.
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // Created here so that the later SaveToFile calls have a directory to write into.
    fs::create_directories(kArtefacts);
  }
};
// Registration happens during static initialisation and gtest takes ownership of the object; the
// pointer exists only so that the call is made.
const auto* const kPinned = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

// Each non-empty UTF-8 line becomes one UTF-16 string. A file that cannot be opened gives an empty
// vector, which the caller's ASSERT_GE then rejects.
std::vector<string> ReadLines(const std::string& path) {
  std::vector<string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(Utf8ToUtf16(line));
  return out;
}

// The painted chunks, left to right, without spaces.
std::vector<string> PaintedOrder(const string& line, Cardinal lcid) {
  TMyTextDrawer drawer;
  // The canvas and the drawing rectangle are 100000 pixels wide, so the line is never shortened or
  // clipped and every chunk shows up as a text operation.
  TRecordingCanvas canvas(100000, 100);
  drawer.DrawAChunkofText(line, canvas, Rect(0, 0, 100000, 40), lcid, default_aligned, false, false, false, false);
  std::vector<TCanvasOp> ops = canvas.TextOps();
  // Sorting by left edge gives the visual order; stable_sort keeps paint order for operations that
  // start at the same x.
  std::stable_sort(ops.begin(), ops.end(), [](const TCanvasOp& a, const TCanvasOp& b) { return a.left < b.left; });
  std::vector<string> out;
  for (const TCanvasOp& op : ops)
    if (op.text.find_first_not_of(u' ') != string::npos) out.push_back(op.text);
  return out;
}

// ICU's visual order of the same chunks: each chunk placed by the visual
// position of its first unit in a right-to-left paragraph.
std::vector<string> UbidiOrder(const string& line, Cardinal lcid) {
  TRecordingCanvas canvas;
  TWordChunkList list(BogStandardColoursAndTypeface(), false, u' ');
  // The line is split into the word-chunk list under the base direction of the lcid, so that each
  // chunk's text can be matched to its offset in the line.
  list.LoadFrom(line, static_cast<Integer>(line.size()), 0, nullptr, canvas, lcid, BaseDirectionOfLCID(lcid), false);
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(line.size()), 0, &status);
  // The paragraph level is always UBIDI_RTL, whichever lcid is passed.
  ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.data()), static_cast<int32_t>(line.size()), UBIDI_RTL,
                nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<std::pair<int32_t, string>> placed;
  // at holds the UTF-16 offset of the current chunk's first unit. It starts at the first non-space
  // unit and grows by each chunk's length, spaces included.
  std::size_t at = line.find_first_not_of(u' ');
  for (Integer i = 0; i < list.Count(); ++i) {
    const string w = list.GetAWordChunk(i).w;
    if (w.find_first_not_of(u' ') != string::npos)
      placed.emplace_back(ubidi_getVisualIndex(bidi, static_cast<int32_t>(at), &status), w);
    at += w.size();
  }
  ubidi_close(bidi);
  // The pairs sort by visual index and, on equal indices, by text; the strings then come out left
  // to right.
  std::stable_sort(placed.begin(), placed.end());
  std::vector<string> out;
  for (auto& p : placed) out.push_back(p.second);
  return out;
}

TEST(BidiOrder, ChunksAgreeWithUbidiOnRealCatalogueLines) {
  struct Set {
    const char* file;
    Cardinal lcid;
  };
  for (const Set& set : {Set{"bidi_lines_ar.txt", 0x0401}, Set{"bidi_lines_he.txt", 0x040D}}) {
    const std::vector<string> lines = ReadLines(kFixtures + set.file);
    // At least 50 lines are required, so an empty or truncated fixture fails instead of passing
    // with nothing compared.
    ASSERT_GE(lines.size(), 50u) << set.file;
    int agree = 0;
    for (const string& line : lines) {
      const std::vector<string> ours = PaintedOrder(line, set.lcid);
      const std::vector<string> icu = UbidiOrder(line, set.lcid);
      // Any line whose two orderings differ is reported by its text and fails the test; the count
      // of agreeing lines is still written into the XML report.
      if (ours == icu)
        ++agree;
      else
        ADD_FAILURE() << set.file << ": " << Utf16ToUtf8(line);
    }
    RecordProperty(set.file, agree);
  }
}

TEST(CairoCanvas, WidthsAgreeWithHarfBuzz) {
  std::unique_ptr<TCanvas> canvas = CreateImageCanvas(100, 100);
  if (!canvas) GTEST_SKIP() << CairoCanvasLoadError();
  canvas->Font.Name = "DejaVu Sans";
  canvas->Font.PixelSize = 13;
  std::ifstream in(kFixtures + "hb_widths.tsv");
  std::string row;
  int rows = 0;
  while (std::getline(in, row)) {
    // Each row is font name, tab, text, tab, advance. first equal to tab would mean the row has
    // only one tab.
    const std::size_t first = row.find('\t'), tab = row.rfind('\t');
    ASSERT_NE(first, tab);
    canvas->Font.Name = row.substr(0, first);
    const string text = Utf8ToUtf16(row.substr(first + 1, tab - first - 1));
    // The oracle's advance is divided by 64, so a value of 832 becomes 13.0 pixels.
    const double hb = std::stod(row.substr(tab + 1)) / 64.0;
    const Integer ours = canvas->TextWidth(text);
    // The canvas width is an integer and the oracle's is fractional, so a difference of up to one
    // pixel is accepted.
    EXPECT_LE(std::abs(ours - hb), 1.0) << row.substr(0, tab) << " ours " << ours << " hb " << hb;
    ++rows;
  }
  // At least 40 rows must have been checked, so an unreadable fixture cannot pass.
  EXPECT_GE(rows, 40);
}

// Forwards every call to a real canvas and notes where each text went.
class TSpyCanvas : public TCanvas {
 public:
  // The spy keeps its own Font, Brush, Pen, alignment and background mode. Sync copies them onto
  // the wrapped canvas before each forwarded call, so the real canvas paints with whatever the
  // drawer set on the spy.
  explicit TSpyCanvas(TCanvas& inner) : inner_(inner) {}
  struct Placed {
    string text;
    TRect box;
    TColor brush = 0;
    bool opaque = false;
  };
  std::vector<Placed> placed;

  TSize TextExtent(std::u16string_view s) override { return Sync().TextExtent(s); }
  TCanvasTextMetrics TextMetrics() override { return Sync().TextMetrics(); }
  bool TextExtentEx(std::u16string_view s, Integer m, Integer* f, std::vector<Integer>* dx, TSize* sz) override {
    return Sync().TextExtentEx(s, m, f, dx, sz);
  }
  void ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) override {
    TCanvas& c = Sync();
    const TSize sz = c.TextExtent(s);
    // With TA_RIGHT set, x is the text's right edge, so the box starts one text width to its left;
    // any other alignment takes x as the left edge.
    const Integer left = (GetTextAlign() & TA_RIGHT) != 0 ? x - sz.cx : x;
    // The brush colour and the opaque flag are kept so the test can tell a highlighted chunk from
    // plain text.
    placed.push_back(Placed{string(s), Rect(left, y, left + sz.cx, y + sz.cy), Brush.Color, GetBkMode() == OPAQUE});
    c.ExtTextOut(x, y, options, clip, s);
  }
  void TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) override { Sync().TextRect(r, x, y, s); }
  void FillRect(const TRect& r) override { Sync().FillRect(r); }
  void Rectangle(const TRect& r) override { Sync().Rectangle(r); }
  void Ellipse(const TRect& r) override { Sync().Ellipse(r); }
  void Polygon(const std::vector<TPoint>& p) override { Sync().Polygon(p); }
  void Line(Integer a, Integer b, Integer c, Integer d) override { Sync().Line(a, b, c, d); }
  bool CopyToBitmap(const TRect& src, TBitmap& out) override { return Sync().CopyToBitmap(src, out); }
  void DrawBitmap(const TRect& d, const TBitmap& b) override { Sync().DrawBitmap(d, b); }
  std::vector<TUnicodeRange> FontUnicodeRanges() override { return Sync().FontUnicodeRanges(); }
  // Size and SaveToFile use no drawing state, so they go straight to the wrapped canvas without
  // syncing.
  TSize Size() const override { return inner_.Size(); }
  bool SaveToFile(const std::string& path) override { return inner_.SaveToFile(path); }

 private:
  TCanvas& Sync() {
    inner_.Font = Font;
    inner_.Brush = Brush;
    inner_.Pen = Pen;
    inner_.SetTextAlign(GetTextAlign());
    inner_.SetBkMode(GetBkMode());
    return inner_;
  }
  TCanvas& inner_;
};

// TColor keeps red in its low byte; the red and blue bytes are swapped and full alpha is added to
// match the bitmap's pixel format. For example, 0x00D7FF becomes 0xFFFFD700.
std::uint32_t Argb(TColor bgr) {
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

TEST(CairoCanvas, PaintedConcordanceLinesHaveHighlightsInsideTheHitBoxes) {
  // This canvas only checks that the Cairo canvas can be made; the test is skipped if it cannot.
  std::unique_ptr<TCanvas> image = CreateImageCanvas(640, 60);
  if (!image) GTEST_SKIP() << CairoCanvasLoadError();
  struct Hit {
    Integer start, length;
  };
  struct Case {
    const char* name;
    const char16_t* line;
    Cardinal lcid;
    // midpoint and hit_length give the centre hit's start and length in UTF-16 units.
    Integer midpoint, hit_length;
    std::vector<Hit> hits;  // ranges highlighted, the centre hit among them
  };
  const Case cases[] = {
      {"ltr", u"the painter drew a line of concordance text around the word here", 0x0409, 44, 4, {{44, 4}}},
      {"rtl", u"\u0643\u062A\u0628 \u0627\u0644\u0648\u0644\u062F \u0631\u0633\u0627\u0644\u0629 \u0637\u0648\u064A\u0644\u0629 \u0625\u0644\u0649 \u0635\u062F\u064A\u0642\u0647",
       0x0401, 10, 5, {{10, 5}}},
      {"mixed", u"\u05D4\u05E7\u05D5\u05D1\u05E5 New York \u05E0\u05E9\u05DE\u05E8 \u05D1\u05EA\u05D9\u05E7\u05D9\u05D9\u05D4 \u05D4\u05D6\u05D5",
       0x040D, 6, 3, {{6, 3}}},
      // Two hits overlapping: "new york" and "york city"; both keep their boxes.
      {"overlap", u"we flew to new york city last spring with friends", 0x0409, 11, 8, {{11, 8}, {15, 9}}},
  };
  const TColor highlight = 0x00D7FF;  // gold
  for (const Case& c : cases) {
    std::unique_ptr<TCanvas> real = CreateImageCanvas(640, 60);
    ASSERT_TRUE(real);
    real->Font.Name = "DejaVu Sans";
    real->Font.PixelSize = 15;
    TSpyCanvas spy(*real);
    spy.Font = real->Font;
    spy.Brush.Color = 0xFFFFFF;
    // The background is filled white through the spy, which is what the checks on rows 2 and 57
    // expect. Only ExtTextOut adds entries to placed, so this fill is not recorded.
    spy.FillRect(Rect(0, 0, 640, 60));
    TExtraFontList ranges;
    for (const Hit& h : c.hits) {
      TExtraFontRec e{};
      e.basics.switch_on_at_char = h.start;
      // The end of a range is its last character, inclusive: the hit at 44 with length 4 covers
      // characters 44 to 47.
      e.basics.switch_off_at_char = h.start + h.length - 1;
      e.basics.colour_rec = TMyCanvasColourRec{{0x000000, 0x000000, highlight, highlight}};
      ranges.AddOne(e);
    }
    TMyTextDrawer drawer;
    drawer.DrawConcText(c.line, c.midpoint, c.hit_length, spy, c.lcid, &ranges, Rect(0, 0, 640, 60), false, false,
                        pra_screen);
    // The image is saved before any pixel check, so a failing case still leaves its PNG behind.
    ASSERT_TRUE(real->SaveToFile(kArtefacts + "conc_" + c.name + ".png"));
    TBitmap bmp;
    ASSERT_TRUE(real->CopyToBitmap(Rect(0, 0, 640, 60), bmp));
    int boxes = 0;
    for (const TSpyCanvas::Placed& p : spy.placed) {
      // Boxes of spaces only, or at most 2 pixels wide, are skipped, because the one-pixel inset
      // on each side would leave nothing to test.
      if (p.text.find_first_not_of(u' ') == string::npos || p.box.Width() <= 2) continue;
      int hl = 0, total = 0;
      for (Integer y = p.box.Top + 1; y < p.box.Bottom - 1; ++y)
        for (Integer x = p.box.Left + 1; x < p.box.Right - 1; ++x) {
          ++total;
          if (bmp.Pixel(x, y) == Argb(highlight)) ++hl;
        }
      // An opaque box painted with the highlight brush must be more than half highlight colour.
      // Any other box must contain no highlight pixel at all, which catches highlight spilling
      // into neighbouring text.
      if (p.opaque && p.brush == highlight) {
        ++boxes;
        // Most of a highlighted box is highlight colour (the rest is ink).
        EXPECT_GT(hl * 2, total) << c.name << " " << Utf16ToUtf8(p.text);
      } else {
        EXPECT_EQ(hl, 0) << c.name << " " << Utf16ToUtf8(p.text);
      }
    }
    // There must be at least one highlighted box per hit, so in the overlap case both hits must
    // have been painted.
    EXPECT_GE(boxes, static_cast<int>(c.hits.size())) << c.name;
    // Above and below the line there is only background.
    for (Integer x = 0; x < 640; x += 7) {
      EXPECT_EQ(bmp.Pixel(x, 2), Argb(0xFFFFFF)) << c.name << " x " << x;
      EXPECT_EQ(bmp.Pixel(x, 57), Argb(0xFFFFFF)) << c.name << " x " << x;
    }
  }
}

}  // namespace
}  // namespace cv
