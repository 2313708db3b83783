// The Cairo and Pango canvas: real fonts (fontconfig), shaping (HarfBuzz),
// bidirectional text (FriBidi), drawn on an image surface (PNG) or an SVG
// surface.  Loaded on demand by platform/canvas_library.cpp; its only
// exports are the two C functions at the bottom.
//
// Text is measured and drawn with one reused PangoLayout.  Metrics are not
// hinted, so a width is the sum of the font's shaped advances at the pixel
// size (what hb-shape reports), rounded to the nearest pixel once for the
// whole text.  The library writes no file itself: the runtime hands it a
// writer that replaces files safely.
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/canvas.h"

namespace cv {
namespace {

using WriteFileFn = int (*)(const char* path, const void* data, std::size_t size);

// Converts UTF-16 to UTF-8 one code point at a time. A high surrogate followed by a low one is
// combined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes. Any
// other surrogate becomes U+FFFD, so the output is always well-formed UTF-8.
std::string Utf8(std::u16string_view s) {
  std::string out;
  // Every code unit yields at least one byte, so this is a lower bound; the string grows as needed
  // past it.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Cairo's write callback for both the SVG stream and PNG encoding; the closure is the std::string
// that collects the bytes, and the append never reports failure.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class TCairoCanvas final : public TCanvas {
 public:
  // A width of zero or less selects the context mode; otherwise `svg` picks between an SVG stream
  // surface and an RGB24 image surface of the given size.
  TCairoCanvas(bool svg, Integer width, Integer height, WriteFileFn writer)
      : svg_(svg), size_{width, height}, writer_(writer) {
    if (width <= 0) {
      // A canvas for other people's contexts: a private pixel until the
      // first one is given.
      on_context_ = true;
      size_ = TSize{1, 1};
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    } else if (svg_)
      surface_ = cairo_svg_surface_create_for_stream(&AppendToString, &svg_bytes_, width, height);
    else
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr_ = cairo_create(surface_);
    // A fresh page is white.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    fontmap_ = pango_cairo_font_map_new();
    // At 96 dots per inch a pixel size matches the points conversion in TCanvasFont::Size.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontmap_), 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, glyph advances are not snapped to whole pixels, so widths only get rounded
    // once, in LayoutWidth.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Index 0 is the left-to-right context and index 1 the right-to-left one; SetLayout picks
    // between them by the rtl flag.
    for (int d = 0; d < 2; ++d) {
      contexts_[d] = pango_font_map_create_context(fontmap_);
      pango_cairo_context_set_font_options(contexts_[d], options);
      // Unrounded glyph positions keep sub-pixel advances, so the sum of advances is not inflated
      // by per-glyph rounding.
      pango_context_set_round_glyph_positions(contexts_[d], FALSE);
      pango_context_set_base_dir(contexts_[d], d == 0 ? PANGO_DIRECTION_LTR : PANGO_DIRECTION_RTL);
    }
    cairo_font_options_destroy(options);
    // The contexts follow the surface once; drawing keeps the identity
    // transformation (rotated text updates them again).
    for (PangoContext* c : contexts_) pango_cairo_update_context(cr_, c);
    for (int d = 0; d < 2; ++d) {
      // Automatic direction is off, so the context's base direction governs even when the text
      // starts with strong characters of the other direction.
      scratch_[d] = pango_layout_new(contexts_[d]);
      pango_layout_set_auto_dir(scratch_[d], FALSE);
    }
  }

  // Release order matters: layouts go before the contexts they were made from, the contexts before
  // the font map, and cr_ before the surface it targets.
  ~TCairoCanvas() override {
    DropLayouts();
    for (PangoLayout* l : scratch_) g_object_unref(l);
    for (auto& [key, f] : fonts_) {
      pango_font_description_free(f.desc);
      pango_attr_list_unref(f.attrs);
    }
    for (PangoContext* c : contexts_) g_object_unref(c);
    g_object_unref(fontmap_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // Points a context canvas at `cr` (referenced until the next call) of
  // width x height; null goes back to the private pixel.
  bool SetContext(cairo_t* cr, Integer width, Integer height) {
    // Only a canvas built in context mode can be repointed; image and SVG canvases refuse.
    if (!on_context_) return false;
    // This drops the references held on the previous context and its target, whether they were the
    // private pixel or a caller's, taken in an earlier call.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    if (cr == nullptr || width <= 0 || height <= 0) {
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
      cr_ = cairo_create(surface_);
      size_ = TSize{1, 1};
      foreign_ = false;
    } else {
      // Both references are held until the next SetContext or destruction, so the caller's context
      // stays valid while the canvas paints on it.
      cr_ = cairo_reference(cr);
      surface_ = cairo_surface_reference(cairo_get_target(cr));
      size_ = TSize{width, height};
      foreign_ = true;
    }
    // The contexts pick up the new target's transformation and font options; text laid out
    // afterwards follows them.
    for (PangoContext* c : contexts_) pango_cairo_update_context(cr_, c);
    return Ok();
  }

  bool Ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  // The width is the layout's logical width rounded once; the height is ascent plus descent from
  // the font metrics, not the layout's own height.
  TSize TextExtent(std::u16string_view s) override {
    SetLayout(s, false);
    return TSize{LayoutWidth(), LineHeight()};
  }

  TCanvasTextMetrics TextMetrics() override {
    ApplyFont();
    return metrics_;
  }

  bool TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                    TSize* size) override {
    // A negative limit is refused before anything is measured, as the interface requires.
    if (max_extent < 0) return false;
    SetLayout(s, false);
    const std::string utf8 = Utf8(s);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    // Each entry is filled in the loop below with the rounded width of the prefix that ends after
    // that unit.
    if (dx != nullptr) dx->assign(s.size(), 0);
    Integer n = 0;
    bool fitting = true;
    // Walk the text by cursor positions (never inside a cluster).
    PangoLogAttr* attrs = nullptr;
    gint n_attrs = 0;
    // Pango gives one attribute entry per character plus one; entry i describes the position
    // before character i, that is after i characters.
    pango_layout_get_log_attrs(layout_, &attrs, &n_attrs);
    std::size_t unit = 0, byte = 0;
    std::size_t cp_index = 0;
    while (unit < s.size()) {
      // Advance one code point.
      const std::size_t u_len = (s[unit] >= 0xD800 && s[unit] <= 0xDBFF && unit + 1 < s.size()) ? 2 : 1;
      const unsigned char lead = static_cast<unsigned char>(utf8[byte]);
      // The UTF-8 length of a code point follows from its lead byte, which keeps `byte` in step
      // with `unit` across the two encodings.
      const std::size_t b_len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      unit += u_len;
      byte += b_len;
      ++cp_index;
      // The end of the text is always a boundary; elsewhere a prefix only counts as a place to
      // stop where Pango allows the cursor, so clusters and combined marks are never split.
      const bool boundary =
          unit >= s.size() || (attrs != nullptr && static_cast<gint>(cp_index) < n_attrs && attrs[cp_index].is_cursor_position);
      int x_pango = 0;
      // This gives the x offset, in Pango units, of the leading edge of the character that begins
      // at `byte`, which is where the prefix ends.
      if (line != nullptr)
        pango_layout_line_index_to_x(line, static_cast<int>(byte) - (byte > 0 ? 0 : 0), FALSE, &x_pango);
      // Past the last character there is no character left to query, so the full logical width
      // stands in; the last dx then equals the text's own width.
      if (byte >= utf8.size()) x_pango = LayoutWidthPango();
      // Rounds to the nearest pixel: 13.6 px is 13926 units, and (13926 + 512) / 1024 gives 14.
      const Integer w = (x_pango + PANGO_SCALE / 2) / PANGO_SCALE;
      if (dx != nullptr)
        for (std::size_t k = unit - u_len; k < unit; ++k) (*dx)[k] = w;
      if (boundary) {
        // Once a boundary no longer fits, later boundaries are ignored even if shaping makes one
        // of them narrower, so `fit` is always the first run of fitting prefixes, counted in code
        // units.
        if (fitting && w <= max_extent)
          n = static_cast<Integer>(unit);
        else
          fitting = false;
      }
    }
    g_free(attrs);
    if (fit != nullptr) *fit = n;
    if (size != nullptr) *size = TSize{LayoutWidth(), LineHeight()};
    return true;
  }

  void ExtTextOut(Integer x, Integer y, Cardinal options, const TRect* clip, std::u16string_view s) override {
    SetLayout(s, (options & ETO_RTLREADING) != 0);
    const Integer w = LayoutWidth();
    const Integer h = LineHeight();
    const Cardinal align = GetTextAlign();
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so it must be tested first. With x = 100 and w
    // = 40: centre gives 80, right gives 60, left gives 100.
    const Integer left = (align & TA_CENTER) == TA_CENTER ? x - w / 2 : (align & TA_RIGHT) != 0 ? x - w : x;
    // The save keeps the clip and any rotation local to this call; cairo_restore undoes both.
    cairo_save(cr_);
    if ((options & ETO_CLIPPED) != 0 && clip != nullptr) {
      cairo_rectangle(cr_, clip->Left, clip->Top, clip->Width(), clip->Height());
      cairo_clip(cr_);
    }
    // ETO_OPAQUE fills the whole clip rectangle; the opaque background mode fills only the text
    // cell, and only for unrotated text.
    if ((options & ETO_OPAQUE) != 0 && clip != nullptr) {
      Fill(Brush.Color, clip->Left, clip->Top, clip->Width(), clip->Height());
    } else if (GetBkMode() == OPAQUE && Font.Orientation == 0) {
      Fill(Brush.Color, left, y, w, h);
    }
    // Blank text leaves no ink unless it is underlined or struck out.
    const bool blank = s.find_first_not_of(u' ') == std::u16string_view::npos &&
                       (Font.Style & (FontStyleBit(fsUnderline) | FontStyleBit(fsStrikeOut))) == 0;
    if (!blank) {
      SetColour(Font.Color);
      if (Font.Orientation != 0) {
        // Rotation is about (x, y). Cairo's y axis points down, so an anticlockwise angle is
        // negative: an Orientation of 900 gives -pi/2.
        cairo_translate(cr_, x, y);
        cairo_rotate(cr_, -Font.Orientation * M_PI / 1800.0);
        // The alignment offset is applied along the rotated baseline, so the text stays aligned
        // about (x, y).
        cairo_move_to(cr_, left - x, 0);
        // The layout has to take on the rotated matrix before it is shown.
        pango_cairo_update_layout(cr_, layout_);
        pango_cairo_show_layout(cr_, layout_);
        cairo_restore(cr_);
        // Restoring first means the contexts return to the unrotated matrix that every other
        // layout made from them expects.
        for (PangoContext* c : contexts_) pango_cairo_update_context(cr_, c);
        return;
      }
      // pango_cairo_show_layout puts the layout's top-left corner at the current point, which
      // matches y being the top of the cell.
      cairo_move_to(cr_, left, y);
      pango_cairo_show_layout(cr_, layout_);
    }
    cairo_restore(cr_);
  }

  void TextRect(const TRect& r, Integer x, Integer y, std::u16string_view s) override {
    SetLayout(s, false);
    cairo_save(cr_);
    cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr_);
    // The fill happens after the clip, so only the part of the background inside r is painted.
    if (Brush.Style != bsClear) Fill(Brush.Color, r.Left, r.Top, r.Width(), r.Height());
    SetColour(Font.Color);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout_);
    cairo_restore(cr_);
  }

  void FillRect(const TRect& r) override {
    if (Brush.Style != bsClear) Fill(Brush.Color, r.Left, r.Top, r.Width(), r.Height());
  }

  void Rectangle(const TRect& r) override {
    FillRect(r);
    // The half-pixel offsets put a one-pixel line on pixel centres, and Right/Bottom are
    // exclusive: for r from 10 to 20 the stroke runs from 10.5 to 19.5 and covers pixels 10 to 19.
    cairo_rectangle(cr_, r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
    Stroke();
  }

  void Ellipse(const TRect& r) override {
    cairo_save(cr_);
    // The path is built as a unit circle under a scale, then the transformation is restored before
    // stroking, so the pen width is not stretched with the ellipse.
    cairo_translate(cr_, r.Left + r.Width() / 2.0, r.Top + r.Height() / 2.0);
    // A minimum of 1 keeps the scale from ever being zero, which would make the matrix singular
    // and put the context in error.
    cairo_scale(cr_, std::max(r.Width(), 1) / 2.0, std::max(r.Height(), 1) / 2.0);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    if (Brush.Style != bsClear) {
      SetColour(Brush.Color);
      // The preserve variant keeps the path so Stroke can outline the same shape.
      cairo_fill_preserve(cr_);
    }
    Stroke();
  }

  void Polygon(const std::vector<TPoint>& points) override {
    if (points.empty()) return;
    cairo_move_to(cr_, points[0].X + 0.5, points[0].Y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].X + 0.5, points[i].Y + 0.5);
    cairo_close_path(cr_);
    if (Brush.Style != bsClear) {
      SetColour(Brush.Color);
      cairo_fill_preserve(cr_);
    }
    Stroke();
  }

  void Line(Integer x1, Integer y1, Integer x2, Integer y2) override {
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
    Stroke();
  }

  // Reads pixels straight out of the image surface. Points of `src` that fall outside the canvas
  // come back as opaque white.
  bool CopyToBitmap(const TRect& src, TBitmap& out) override {
    // Another's surface may be of any kind and offset: its pixels are not ours.
    if (svg_ || foreign_) return false;
    // Flushing ensures pending drawing has reached the pixel data before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    out.SetSize(src.Width(), src.Height());
    for (Integer y = 0; y < out.Height; ++y)
      for (Integer x = 0; x < out.Width; ++x) {
        const Integer sx = src.Left + x, sy = src.Top + y;
        std::uint32_t p = 0xFFFFFFFFu;
        if (sx >= 0 && sy >= 0 && sx < size_.cx && sy < size_.cy) {
          std::uint32_t v;
          // RGB24 pixels are native-endian 32-bit words whose high byte is unused. The mask keeps
          // RGB and forces alpha to 0xFF, giving the 0xAARRGGBB layout of TBitmap.
          std::memcpy(&v, data + static_cast<std::size_t>(sy) * stride + static_cast<std::size_t>(sx) * 4, 4);
          p = 0xFF000000u | (v & 0xFFFFFFu);
        }
        out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = p;
      }
    return true;
  }

  void DrawBitmap(const TRect& dest, const TBitmap& bitmap) override {
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || dest.Width() <= 0 || dest.Height() <= 0) return;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.Width, bitmap.Height);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (Integer y = 0; y < bitmap.Height; ++y)
      for (Integer x = 0; x < bitmap.Width; ++x) {
        const std::uint32_t p = bitmap.Pixels[static_cast<std::size_t>(y) * bitmap.Width + x];
        const std::uint32_t a = p >> 24;
        // Cairo keeps colours premultiplied by alpha.
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        const std::uint32_t v = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, &v, 4);
      }
    // The surface is told its data was written behind cairo's back before it is used as a source.
    cairo_surface_mark_dirty(img);
    cairo_save(cr_);
    cairo_rectangle(cr_, dest.Left, dest.Top, dest.Width(), dest.Height());
    cairo_clip(cr_);
    cairo_translate(cr_, dest.Left, dest.Top);
    // The bitmap is stretched to exactly fill dest; a 10-pixel-wide bitmap into a 30-wide dest
    // scales by 3. Nearest filtering keeps pixel edges sharp.
    cairo_scale(cr_, static_cast<double>(dest.Width()) / bitmap.Width, static_cast<double>(dest.Height()) / bitmap.Height);
    cairo_set_source_surface(cr_, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    // The restore has already dropped cr_'s source, so destroying the local surface here is fine.
    cairo_surface_destroy(img);
  }

  std::vector<TUnicodeRange> FontUnicodeRanges() override {
    std::vector<TUnicodeRange> out;
    ApplyFont();
    // Pango loads the font that fontconfig matches for the description, which may be a substitute
    // family.
    PangoFont* font = pango_font_map_load_font(fontmap_, contexts_[0], font_->desc);
    if (font == nullptr) return out;
    // The coverage of the font Pango chose for the family and style.
    PangoCoverage* coverage = pango_font_get_coverage(font, pango_language_from_string("en"));
    if (coverage != nullptr) {
      // Every code point up to 0x10FFFF is tested in ascending order. Only exact coverage counts,
      // and consecutive hits merge: 0x41, 0x42 and 0x43 become {0x41, 3}.
      for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
        if (pango_coverage_get(coverage, static_cast<int>(c)) != PANGO_COVERAGE_EXACT) continue;
        if (!out.empty() && out.back().low + out.back().count == c)
          ++out.back().count;
        else
          out.push_back(TUnicodeRange{c, 1});
      }
      pango_coverage_unref(coverage);
    }
    g_object_unref(font);
    return out;
  }

  TSize Size() const override { return size_; }

  bool SaveToFile(const std::string& path) override {
    // A context canvas never saves, and an SVG canvas saves only once, because finishing its
    // surface ends the document.
    if (writer_ == nullptr || finished_ || on_context_) return false;
    std::string bytes;
    if (svg_) {
      // Finishing flushes the rest of the SVG into svg_bytes_; no further drawing reaches the file
      // after this.
      cairo_surface_finish(surface_);
      finished_ = true;
      if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
      // The swap hands the bytes over and leaves svg_bytes_ empty.
      bytes.swap(svg_bytes_);
    } else {
      cairo_surface_flush(surface_);
      if (cairo_surface_write_to_png_stream(surface_, &AppendToString, &bytes) != CAIRO_STATUS_SUCCESS) return false;
    }
    // The writer signals success by returning 0.
    return writer_(path.c_str(), bytes.data(), bytes.size()) == 0;
  }

 private:
  // Fonts are kept per family, size and style: description, attributes
  // (underline, strike-out) and metrics, made once.
  struct FontState {
    PangoFontDescription* desc = nullptr;
    PangoAttrList* attrs = nullptr;
    TCanvasTextMetrics metrics;
  };

  // The key holds only what the description, attributes and metrics depend on; colour and
  // orientation stay out, so they share one entry. \x01 separates the parts.
  std::string FontKey() const {
    return Font.Name + '\x01' + std::to_string(Font.PixelSize) + '\x01' + std::to_string(Font.Style);
  }

  void ApplyFont() {
    // The fast path compares every field of Font, colour included, so a change of colour alone
    // still costs only a map lookup.
    if (font_ != nullptr && applied_font_ == Font) return;
    const std::string key = FontKey();
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      FontState f;
      f.desc = pango_font_description_new();
      pango_font_description_set_family(f.desc, Font.Name.c_str());
      // The size is absolute, in Pango units of device pixels, and at least 1 pixel.
      pango_font_description_set_absolute_size(f.desc, std::max(Font.PixelSize, 1) * PANGO_SCALE);
      pango_font_description_set_weight(f.desc,
                                        (Font.Style & FontStyleBit(fsBold)) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(f.desc,
                                       (Font.Style & FontStyleBit(fsItalic)) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      f.attrs = pango_attr_list_new();
      if ((Font.Style & FontStyleBit(fsUnderline)) != 0)
        pango_attr_list_insert(f.attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if ((Font.Style & FontStyleBit(fsStrikeOut)) != 0)
        pango_attr_list_insert(f.attrs, pango_attr_strikethrough_new(TRUE));
      PangoFontMetrics* m = pango_context_get_metrics(contexts_[0], f.desc, nullptr);
      // Ascent and descent are each rounded to the nearest pixel; LineHeight adds them.
      f.metrics.Ascent = (pango_font_metrics_get_ascent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
      f.metrics.Descent = (pango_font_metrics_get_descent(m) + PANGO_SCALE / 2) / PANGO_SCALE;
      pango_font_metrics_unref(m);
      // The map entry owns desc and attrs from here on, and the destructor frees them.
      it = fonts_.emplace(key, f).first;
    }
    // Pointers into an unordered_map stay valid across rehashing, so font_ survives later inserts.
    font_ = &it->second;
    font_key_ = key;
    metrics_ = font_->metrics;
    applied_font_ = Font;
  }

  // Laid-out texts are kept by font, direction and text, so a word met again
  // is neither shaped nor measured again.  The cache is emptied when full.
  static constexpr std::size_t kLayoutCacheSize = 8192;
  // Longer texts (whole lines, sentences) rarely come again: laid out afresh.
  static constexpr std::size_t kLongestCachedText = 48;

  void SetLayout(std::u16string_view s, bool rtl) {
    ApplyFont();
    // Long texts reuse the scratch layout for their direction. It is overwritten on every call, so
    // layout_ is only good until the next SetLayout.
    if (s.size() > kLongestCachedText) {
      PangoLayout* layout = scratch_[rtl ? 1 : 0];
      pango_layout_set_font_description(layout, font_->desc);
      pango_layout_set_attributes(layout, font_->attrs);
      const std::string utf8 = Utf8(s);
      pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
      PangoRectangle logical;
      pango_layout_get_extents(layout, nullptr, &logical);
      layout_ = layout;
      layout_width_ = logical.width;
      return;
    }
    // The key is the font key, then a direction byte (\x02 for right to left, \x03 for left to
    // right), then the raw UTF-16 bytes of the text.
    std::string key = font_key_;
    key.push_back(rtl ? '\x02' : '\x03');
    key.append(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t));
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
      // When the cache is full, every cached layout is released at once rather than evicted one by
      // one.
      if (layouts_.size() >= kLayoutCacheSize) DropLayouts();
      PangoLayout* layout = pango_layout_new(contexts_[rtl ? 1 : 0]);
      pango_layout_set_auto_dir(layout, FALSE);
      pango_layout_set_font_description(layout, font_->desc);
      pango_layout_set_attributes(layout, font_->attrs);
      const std::string utf8 = Utf8(s);
      pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
      PangoRectangle logical;
      pango_layout_get_extents(layout, nullptr, &logical);
      // The width is stored in Pango units and is only rounded when it is read.
      it = layouts_.emplace(std::move(key), CachedLayout{layout, logical.width}).first;
    }
    layout_ = it->second.layout;
    layout_width_ = it->second.width;
  }

  // layout_ is cleared because it may point into the released layouts; the scratch layouts are not
  // in the map and survive.
  void DropLayouts() {
    for (auto& [key, l] : layouts_) g_object_unref(l.layout);
    layouts_.clear();
    layout_ = nullptr;
  }

  int LayoutWidthPango() const { return layout_width_; }
  Integer LayoutWidth() { return (LayoutWidthPango() + PANGO_SCALE / 2) / PANGO_SCALE; }
  Integer LineHeight() const { return metrics_.Ascent + metrics_.Descent; }

  void SetColour(TColor c) {
    // A TColor is $BBGGRR, so the low byte is red and the third byte is blue.
    const TColor rgb = RGBOf(c);
    cairo_set_source_rgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
  }

  void Fill(TColor c, double x, double y, double w, double h) {
    if (w <= 0 || h <= 0) return;
    SetColour(c);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  void Stroke() {
    SetColour(Pen.Color);
    // Pen widths below 1, zero included, stroke one pixel wide.
    cairo_set_line_width(cr_, std::max(Pen.Width, 1));
    cairo_stroke(cr_);
  }

  bool svg_;
  bool on_context_ = false;  // paints on contexts the caller gives
  bool foreign_ = false;     // a caller's context is set now
  // In context mode this is 1 by 1 until a context is set, then the size given with that context.
  TSize size_;
  // May be null; SaveToFile then always fails.
  WriteFileFn writer_;
  // Set once an SVG surface has been finished; it blocks any later save.
  bool finished_ = false;
  // The SVG document as cairo streams it; emptied by the save.
  std::string svg_bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoFontMap* fontmap_ = nullptr;
  PangoContext* contexts_[2] = {nullptr, nullptr};  // left to right, right to left
  struct CachedLayout {
    PangoLayout* layout = nullptr;
    int width = 0;  // logical width, Pango units
  };
  std::unordered_map<std::string, FontState> fonts_;
  std::unordered_map<std::string, CachedLayout> layouts_;
  FontState* font_ = nullptr;
  std::string font_key_;
  PangoLayout* scratch_[2] = {nullptr, nullptr};  // for long texts, by direction
  PangoLayout* layout_ = nullptr;  // the layout last set (cached or scratch)
  // Logical width of layout_ in Pango units, kept in step with it by SetLayout.
  int layout_width_ = 0;
  TCanvasFont applied_font_;
  TCanvasTextMetrics metrics_;
};

}  // namespace
}  // namespace cv

// The exports.  kind: 0 an image surface (PNG), 1 an SVG surface.  Returns
// null when the surface cannot be made; never throws.
extern "C" __attribute__((visibility("default"))) cv::TCanvas* CV7CreateCairoCanvas(std::int32_t kind,
                                                                                   std::int32_t width,
                                                                                   std::int32_t height,
                                                                                   cv::WriteFileFn writer) {
  // Only kinds 0 and 1 are accepted, and each side must be between 1 and 32767 pixels.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || (kind != 0 && kind != 1)) return nullptr;
  try {
    auto canvas = std::make_unique<cv::TCairoCanvas>(kind == 1, width, height, writer);
    // Cairo reports failure through a status rather than a null object, so the canvas is checked
    // before being handed out.
    if (!canvas->Ok()) return nullptr;
    // The caller owns the canvas from here and frees it with CV7FreeCairoCanvas.
    return canvas.release();
  } catch (...) {
    return nullptr;
  }
}

// Deletion goes through TCanvas's virtual destructor.
extern "C" __attribute__((visibility("default"))) void CV7FreeCairoCanvas(cv::TCanvas* canvas) { delete canvas; }

// A canvas for contexts that others own (a toolkit's paint callback): made
// with no size, it paints on a private pixel until a context is set.
extern "C" __attribute__((visibility("default"))) cv::TCanvas* CV7CreateCairoContextCanvas() {
  try {
    // A width of 0 selects context mode; with no writer, such a canvas can never save.
    auto canvas = std::make_unique<cv::TCairoCanvas>(false, 0, 0, nullptr);
    if (!canvas->Ok()) return nullptr;
    return canvas.release();
  } catch (...) {
    return nullptr;
  }
}

// Sets the context (a cairo_t*, or null) and size of a canvas made by
// CV7CreateCairoContextCanvas; 0 when done, -1 for any other canvas or a
// context in error.
extern "C" __attribute__((visibility("default"))) std::int32_t CV7SetCairoCanvasContext(cv::TCanvas* canvas,
                                                                                        void* cr,
                                                                                        std::int32_t width,
                                                                                        std::int32_t height) {
  // A canvas that is not a Cairo canvas gives -1 here; a Cairo canvas not made for contexts gives
  // -1 through SetContext.
  auto* c = dynamic_cast<cv::TCairoCanvas*>(canvas);
  if (c == nullptr) return -1;
  // A context already in error is refused before the canvas lets go of its current one.
  if (cr != nullptr && cairo_status(static_cast<cairo_t*>(cr)) != CAIRO_STATUS_SUCCESS) return -1;
  return c->SetContext(static_cast<cairo_t*>(cr), width, height) ? 0 : -1;
}
