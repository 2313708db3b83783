/*
 * Splits a line of UTF-16 text into word chunks, gives each a bidi direction, measures each on a
 * canvas in its own style, and paints the chunks as wrapped paragraphs, single lines or
 * concordance lines laid out around a centre hit. TWordChunkList::LoadFrom cuts the text into
 * grapheme clusters, groups them into chunks through AddChunk, and then settles every chunk's
 * direction in ResolveDirections. WhichWordsFit and ReorderOddRuns then choose the chunks for one
 * painted line and put opposite-direction runs into visual order. TMyTextDrawer turns search-word
 * hits into extra-font ranges and sets shared state (BaseDirection, Alignamento, Selecionado,
 * edge_margin, line_height, Transparent_Background) in DrawAChunkofText, ParseAndPaintOneLine or
 * DrawConcText. PaintOneLine and ConcPaintOneLineByWordNumbers read that state, so one of those
 * entry points must run first.
 */
#include "painting/drawing/rtl_and_ltr_painting.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "text/char_types.h"

namespace cv {

// The mask keeps the primary-language part of a Windows LCID. For example, 0x0401 & 0x3FF gives
// 0x01, so the result is right to left. Every language not listed, including an LCID of zero,
// reads left to right.
TBiDiMode BaseDirectionOfLCID(Cardinal lcid) {
  switch (lcid & 0x3FF) {
    case 0x01:  // Arabic
    case 0x0D:  // Hebrew
    case 0x29:  // Farsi
    case 0x63:  // Pashto
      return bdRightToLeft;
    default:
      return bdLeftToRight;
  }
}

namespace {

// Direction classes, as the CT_CTYPE2 values.
constexpr int kTypeNone = -1;

// True for a code point that belongs to the cluster before it: a mark of any of the three mark
// categories, the zero width joiner, a variation selector or an emoji modifier.
bool IsClusterExtender(UChar32 c) {
  if (c < 0x300) return false;   // no marks, joiners or selectors below U+0300
  if (c == 0x200D) return true;  // zero width joiner
  const int8_t cat = u_charType(c);
  return cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK || cat == U_COMBINING_SPACING_MARK ||
         u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR) || u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
}

// Maps ICU bidi classes onto the CT_CTYPE2 codes that LoadFrom switches on. Every class not listed
// (explicit embeddings, boundary neutrals and so on) becomes C2_NOTAPPLICABLE, which LoadFrom
// breaks on as it does on whitespace. The zero width non-joiner is tested first so it groups with
// the other neutrals whatever class ICU gives it.
Word DirectionClassOf(UChar32 c) {
  if (c == 0x200C) return C2_OTHERNEUTRAL;  // zero width non-joiner: a neutral
  switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT: return C2_LEFTTORIGHT;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return C2_RIGHTTOLEFT;
    case U_EUROPEAN_NUMBER: return C2_EUROPENUMBER;
    case U_EUROPEAN_NUMBER_SEPARATOR: return C2_EUROPESEPARATOR;
    case U_EUROPEAN_NUMBER_TERMINATOR: return C2_EUROPETERMINATOR;
    case U_ARABIC_NUMBER: return C2_ARABICNUMBER;
    case U_COMMON_NUMBER_SEPARATOR: return C2_COMMONSEPARATOR;
    case U_BLOCK_SEPARATOR: return C2_BLOCKSEPARATOR;
    case U_SEGMENT_SEPARATOR: return C2_SEGMENTSEPARATOR;
    case U_WHITE_SPACE_NEUTRAL: return C2_WHITESPACE;
    case U_OTHER_NEUTRAL: return C2_OTHERNEUTRAL;
    default: return C2_NOTAPPLICABLE;
  }
}

// ASCII from a table: most text of most lines.
Word DirectionClass(UChar32 c) {
  // Built once, on the first call, from the same mapping used above 127. The two paths therefore
  // always agree.
  static const auto ascii = [] {
    std::array<Word, 128> t{};
    for (UChar32 i = 0; i < 128; ++i) t[static_cast<std::size_t>(i)] = DirectionClassOf(i);
    return t;
  }();
  return c < 128 ? ascii[static_cast<std::size_t>(c)] : DirectionClassOf(c);
}

// Below 128 only the six ASCII brackets count. Above that, any code point ICU gives a
// paired-bracket type counts, whether it opens or closes.
bool IsBracket(UChar32 c) {
  if (c < 128) return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}';
  return u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE;
}

// BMP code points come from the CType3 table. Outside the BMP only the four symbol categories give
// C3_SYMBOL, and everything else gives 0. LoadFrom only tests whether the result is at least
// C3_SYMBOL.
Word TextProperties(UChar32 c) {
  if (c <= 0xFFFF) return CType3Table()[c];
  const int8_t cat = u_charType(c);
  return (cat == U_MATH_SYMBOL || cat == U_CURRENCY_SYMBOL || cat == U_MODIFIER_SYMBOL || cat == U_OTHER_SYMBOL)
             ? C3_SYMBOL
             : 0;
}

// One step of the walk: a base code point with the marks, joiners and
// selectors that follow it.
struct Cluster {
  // Offset of the cluster's first UTF-16 unit in the string.
  std::size_t pos = 0;
  // Length of the whole cluster in UTF-16 units, with its extenders included.
  std::size_t len = 0;
  // The cluster's first code point; a surrogate pair is decoded into one value.
  UChar32 base = 0;
};

std::vector<Cluster> Clusters(std::u16string_view s, std::size_t from) {
  std::vector<Cluster> out;
  std::size_t i = from;
  while (i < s.size()) {
    Cluster c;
    c.pos = i;
    U16_NEXT(s.data(), i, s.size(), c.base);
    while (i < s.size()) {
      // Reads ahead with a copy of the index, so a code point that is not an extender is left for
      // the next cluster.
      std::size_t j = i;
      UChar32 next;
      U16_NEXT(s.data(), j, s.size(), next);
      if (!IsClusterExtender(next)) break;
      i = j;
    }
    c.len = i - c.pos;
    out.push_back(c);
  }
  return out;
}

bool IsLetterOrDigit(UChar32 c) { return u_isalnum(c) != 0; }

bool IsMark(UChar32 c) {
  const int8_t cat = u_charType(c);
  return cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK || cat == U_COMBINING_SPACING_MARK;
}

// Upper case unit by unit where the mapping keeps the code point's length,
// so positions in the copy are positions in the original.
string UpperKeepingPositions(std::u16string_view s) {
  // Works on a copy and writes each upper-case code point over its own units. The copy therefore
  // always has the same length as s.
  string out(s);
  std::size_t i = 0;
  while (i < out.size()) {
    const std::size_t start = i;
    UChar32 c;
    U16_NEXT(out.data(), i, out.size(), c);
    const UChar32 u = u_toupper(c);
    // Only a mapping that changes the code point and needs the same number of units is written.
    // For example, 'a' (one unit) becomes 'A' in place, but a lower-case code point whose upper
    // case needs a different number of units is kept as it is.
    if (u != c && U16_LENGTH(u) == static_cast<int32_t>(i - start)) {
      std::size_t k = start;
      UBool err = false;  // cannot be set: the length was checked above
      U16_APPEND(out.data(), k, out.size(), u, err);
      (void)err;
    }
  }
  return out;
}

// The union of the record's default and highlight typeface bits.
TMy_typefaces TypefacesOf(const TExtraFontRec& e) { return static_cast<TMy_typefaces>(e.default_typeface | e.highlight_typeface); }

}  // namespace

// ---------------------------------------------------------------------------
// Word chunks

TWordChunkList::TWordChunkList(const TMyCanvasColourRecAndTypeface& e, bool is_concordancing, WideChar APad_character)
    : fdefault(e), searchword_padding_character(APad_character), concordancing(is_concordancing) {}

// An index out of range gives a default-constructed chunk instead of failing.
TWordChunk TWordChunkList::GetAWordChunk(Integer i) const {
  if (i < 0 || i >= Count()) return TWordChunk{};
  return chunks_[static_cast<std::size_t>(i)];
}

// Adds the pixel widths of the listed chunks and silently skips any index outside the list.
Integer TWordChunkList::LineWidth(const std::vector<Integer>& wordnums) const {
  Integer w = 0;
  for (Integer k : wordnums)
    if (k >= 0 && k < Count()) w += chunks_[static_cast<std::size_t>(k)].pixel_width;
  return w;
}

void TWordChunkList::AddChunk(const string& the_lot, std::size_t s, std::size_t n, TBiDiMode d, Integer midpoint,
                              Integer hit_characters, bool pad_SWord, const TExtraFontList* fonts, TCanvas& canvas,
                              Integer& centre, bool& hit_seen) {
  // An empty span adds nothing, so chunks_ and kinds_ always keep the same length.
  if (n == 0) return;
  TWordChunk chunk;
  chunk.w.assign(the_lot, s, n);
  const Integer si = static_cast<Integer>(s), ni = static_cast<Integer>(n);
  // Index of the hit's last character; a hit length below 1 counts as 1. For example, midpoint 10
  // with 4 hit characters gives 13.
  const Integer hit_last = midpoint + std::max<Integer>(hit_characters, 1) - 1;
  if (concordancing) {
    const bool holds_last = si <= hit_last && hit_last < si + ni;
    if (midpoint >= 0 && si <= midpoint && midpoint < si + ni) {
      // The chunk's future index, since it is pushed at the end of this call. LoadFrom returns
      // this value as the centre chunk.
      centre = Count();
      hit_seen = true;
      // The pad goes in front of the chunk holding the hit's first character. It also goes after
      // that chunk when the same chunk holds the hit's last character. Pads are added before
      // measuring, so they are counted in pixel_width.
      if (pad_SWord) {
        chunk.w.insert(chunk.w.begin(), searchword_padding_character);
        if (holds_last) chunk.w.push_back(searchword_padding_character);
      }
    } else if (pad_SWord && hit_seen && holds_last) {
      chunk.w.push_back(searchword_padding_character);
    }
  }
  chunk.colourAndFont.default_colours = true;
  // A first guess from the direction the chunk was cut with. ResolveDirections later replaces both
  // this flag and has_odd_directions.
  chunk.odd_direction = d != BaseDirection;
  if (chunk.odd_direction) has_odd_directions = true;

  // Measured in the chunk's own style: the list's default typeface unless a
  // range of the extra-font list gives another (never whatever style the
  // canvas was left in by earlier painting).
  const TFontStyles old_style = canvas.Font.Style;
  canvas.Font.Style = TypeFaceToFontStyles(fdefault.default_typeface);
  // A chunk that is exactly one space skips the font ranges and is measured in the default style.
  if (fonts != nullptr && chunk.w != u" ") {
    // Middle of the chunk in the_lot's coordinates. It uses the padded text length, so a pad can
    // shift it by one. For example, an unpadded "word" at s = 4 gives m = 6.
    const Integer m = si + static_cast<Integer>(chunk.w.size()) / 2;
    bool applied = false;
    const Integer count = fonts->Count();
    for (Integer k = 0; k < count; ++k) {
      const TExtraFontRec e = fonts->GetAFontFrec(k);
      // Ranges must be sorted by start: the scan stops at the first range starting past m, so
      // later ranges are never looked at.
      if (e.basics.switch_on_at_char > m) break;
      // A negative end is an open range: it runs to the end of the line.
      if (e.basics.switch_off_at_char < 0 || m <= e.basics.switch_off_at_char) {
        chunk.colourAndFont = e;
        chunk.colourAndFont.default_colours = false;
        applied = true;
      }
    }
    if (applied) {
      const TFontStyles style = TypeFaceToFontStyles(TypefacesOf(chunk.colourAndFont));
      // The canvas style is only changed when it differs, to skip a redundant font change before
      // measuring.
      if (style != canvas.Font.Style) canvas.Font.Style = style;
    }
  }
  chunk.pixel_width = canvas.TextWidth(chunk.w);
  // Put back so measuring leaves the canvas as the caller had it.
  canvas.Font.Style = old_style;
  // The first strong or number character decides: L, R, E (European number) or A (Arabic number).
  // N means none was found, and the loop stops as soon as one is found.
  char kind = 'N';
  for (std::size_t i = s; i < s + n && kind == 'N';) {
    UChar32 c;
    U16_NEXT(the_lot.data(), i, s + n, c);
    switch (DirectionClass(c)) {
      case C2_LEFTTORIGHT: kind = 'L'; break;
      case C2_RIGHTTOLEFT: kind = 'R'; break;
      case C2_EUROPENUMBER: kind = 'E'; break;
      case C2_ARABICNUMBER: kind = 'A'; break;
      default: break;
    }
  }
  // A neutral chunk that is exactly one code point (one unit, or a surrogate pair) and is an
  // opening or closing bracket is marked '(' or ')' for bracket pairing in ResolveDirections.
  if (n <= 2 && kind == 'N') {
    UChar32 c;
    std::size_t i = s;
    U16_NEXT(the_lot.data(), i, s + n, c);
    if (i == s + n) {
      if (c < 128) {
        if (c == u'(' || c == u'[' || c == u'{') kind = '(';
        if (c == u')' || c == u']' || c == u'}') kind = ')';
      } else {
        const int type = u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        if (type == U_BPT_OPEN) kind = '(';
        if (type == U_BPT_CLOSE) kind = ')';
      }
    }
  }
  // kinds_ runs parallel to chunks_ and is read by ResolveDirections and reversed with it in
  // ReorderOddRuns.
  kinds_.push_back(kind);
  chunks_.push_back(std::move(chunk));
}

// Returns the index of the chunk holding midpoint when concordancing. If none holds it, it returns
// the last chunk, or -1 when nothing was loaded. Callers that are not concordancing pass the text
// length as midpoint and get -1.
Integer TWordChunkList::LoadFrom(const string& the_lot, Integer midpoint, Integer hit_characters,
                                 const TExtraFontList* fExtraFontList, TCanvas& aCanvas, Cardinal TheLCID,
                                 TBiDiMode aBaseDirection, bool pad_SWord) {
  Integer result = -1;
  has_odd_directions = false;
  // An empty text returns -1 with no chunks and has_odd_directions cleared.
  if (the_lot.empty()) return result;
  Integer first = -1;
  // Finds the first unit above a space, so leading spaces and control characters are skipped.
  for (std::size_t i = 0; i < the_lot.size(); ++i)
    if (the_lot[i] > u' ') {
      first = static_cast<Integer>(i);
      break;
    }
  // Loading starts at the first visible character, or earlier if midpoint comes first. A negative
  // midpoint, or a text with nothing above a space, returns -1 here.
  const Integer start_at = std::min(midpoint, first);
  if (start_at < 0) return result;

  BaseDirection = aBaseDirection;
  TBiDiMode dir = aBaseDirection, prevDir = aBaseDirection;
  int prevT = kTypeNone;
  bool inTag = false, tagClosed = false, numberish = false, hitSeen = false;
  const bool rtl_base = aBaseDirection == bdRightToLeft;
  std::size_t start = static_cast<std::size_t>(start_at);

  // Turns the pending text [start, p) into a chunk with direction d and moves start to p. While a
  // tag is open but not yet closed, the tag flags survive the cut; otherwise both are reset.
  auto close_before = [&](std::size_t p, TBiDiMode d) {
    if (p > start)
      AddChunk(the_lot, start, p - start, d, midpoint, hit_characters, pad_SWord, fExtraFontList, aCanvas, result,
               hitSeen);
    start = p;
    numberish = false;
    if (!(inTag && !tagClosed)) inTag = tagClosed = false;
  };

  const std::vector<Cluster> clusters = Clusters(the_lot, start);
  // Runs one step past the last cluster, with class kTypeNone, so the pending text is always cut
  // at the end of the line.
  for (std::size_t ci = 0; ci <= clusters.size(); ++ci) {
    const bool at_end = ci == clusters.size();
    const std::size_t p = at_end ? the_lot.size() : clusters[ci].pos;
    const std::size_t len = at_end ? 1 : clusters[ci].len;
    const UChar32 ch = at_end ? 0 : clusters[ci].base;
    if (!at_end && ch == 0x200D) continue;  // a joiner on its own changes nothing
    const int T = at_end ? kTypeNone : DirectionClass(ch);
    // Makes the current cluster a chunk of its own. For example, at the space in "ab cd" it cuts
    // "ab", then " ", and leaves start at 'c'.
    auto split_off = [&](TBiDiMode d) {
      close_before(p, d);
      close_before(std::min(p + len, the_lot.size()), d);
    };
    switch (T) {
      case kTypeNone:
      case C2_NOTAPPLICABLE:
      case C2_WHITESPACE:
        // Only the first of a run of spaces or not-applicable characters is split off. Any further
        // ones stay pending and join the next chunk, so "a  b" gives "a", " " and " b".
        if (prevT != C2_NOTAPPLICABLE && prevT != C2_WHITESPACE) split_off(dir);
        break;
      case C2_LEFTTORIGHT:
        dir = bdLeftToRight;
        // A new chunk starts when the strong direction changes, or when a tag has just closed. The
        // text before is cut with the direction it was gathered in.
        if (tagClosed || prevDir != bdLeftToRight) close_before(p, prevDir);
        break;
      case C2_RIGHTTOLEFT:
        dir = bdRightToLeft;
        if (tagClosed || prevDir != bdRightToLeft) close_before(p, prevDir);
        break;
      case C2_EUROPENUMBER:
      case C2_ARABICNUMBER:
        dir = bdLeftToRight;
        // Outside a tag, digits never start a chunk, so "abc123" stays one chunk. numberish lets a
        // following comma or period stay inside the number.
        numberish = !inTag;
        if (inTag && (tagClosed || prevDir != bdLeftToRight)) close_before(p, aBaseDirection);
        break;
      case C2_EUROPESEPARATOR:
      case C2_EUROPETERMINATOR:
        dir = bdLeftToRight;
        // A terminator or separator right after a separator does not cut. Otherwise a cut is made
        // when the direction changes or a tag has just closed, and the text before it takes the
        // base direction.
        if (prevT != C2_EUROPESEPARATOR && (tagClosed || prevDir != bdLeftToRight)) close_before(p, aBaseDirection);
        break;
      case C2_COMMONSEPARATOR:
      case C2_BLOCKSEPARATOR:
      case C2_SEGMENTSEPARATOR: {
        // Keeps the '/' of "</" inside the tag, since '/' is a common separator.
        if (T == C2_COMMONSEPARATOR && inTag && p > 0 && the_lot[p - 1] == u'<') break;
        // Keeps a comma or period between digits inside the number. For example, "1,234" and
        // "3.14" each stay one chunk.
        if (numberish && (ch == u',' || ch == u'.') && p + 1 < the_lot.size() && the_lot[p + 1] >= u'0' &&
            the_lot[p + 1] <= u'9')
          break;
        // Only the first of a run of separators splits off as its own chunk.
        if (prevT != C2_COMMONSEPARATOR && prevT != C2_BLOCKSEPARATOR && prevT != C2_SEGMENTSEPARATOR)
          split_off(dir);
        break;
      }
      case C2_OTHERNEUTRAL:
      default:
        // A '<' starts a tag. If it follows a strong or number character, or another tag that has
        // just closed, the text before it is cut first, so "<b>" starts its own chunk. The '>'
        // only sets tagClosed; the cut comes at the next strong character.
        if (ch == u'<') {
          if (tagClosed || prevT == C2_LEFTTORIGHT || prevT == C2_RIGHTTOLEFT || prevT == C2_EUROPENUMBER ||
              prevT == C2_ARABICNUMBER)
            close_before(p, aBaseDirection);
          inTag = true;
        } else if (ch == u'>') {
          tagClosed = true;
        }
        // A bracket stands alone, so it can take the direction of what it
        // encloses.
        if (!inTag && IsBracket(ch)) {
          split_off(dir);
          break;
        }
        // Outside a bracket, a neutral run starts its own chunk after a number, and also on a
        // right-to-left line when the character is a symbol.
        if (prevT != C2_OTHERNEUTRAL &&
            (numberish || dir != prevDir || (rtl_base && TextProperties(ch) >= C3_SYMBOL)))
          split_off(dir);
        break;
    }
    // Recorded for the next cluster. A lone joiner skipped above leaves both unchanged.
    prevT = T;
    prevDir = dir;
  }
  // Whatever is still pending (a line ending in a second space or a format
  // character) is kept, never dropped.
  close_before(the_lot.size(), dir);
  // Settles the final directions of all chunks from kinds_.
  ResolveDirections();
  // A concordance line whose midpoint fell in no chunk (past the end, or in skipped spaces)
  // centres on the last chunk.
  if (concordancing && result < 0 && midpoint >= 0) result = Count() - 1;
  return result;
}

// Three passes over kinds_, each filling dir where it is still 0. The first settles strong chunks
// and numbers, the second bracket pairs, and the third the remaining neutrals. The result is then
// written back as odd_direction against the base.
void TWordChunkList::ResolveDirections() {
  const std::size_t n = chunks_.size();
  const char base = BaseDirection == bdLeftToRight ? 'L' : 'R';
  std::vector<char> dir(n, 0);
  // Strong chunks and numbers: digits after left-to-right text (or at the
  // start of a left-to-right line) read left to right; others count as
  // right to left.
  char last_strong = base;
  for (std::size_t i = 0; i < n; ++i) {
    const char k = kinds_[i];
    if (k == 'L' || k == 'R') {
      dir[i] = k;
      last_strong = k;
    } else if (k == 'E') {
      // For example, on a right-to-left line, R then E gives the number R. At the start of a
      // left-to-right line the number reads L.
      dir[i] = last_strong == 'L' ? 'L' : 'R';
    } else if (k == 'A') {
      dir[i] = 'R';
    }
  }
  // Bracket pairs: the base direction when they enclose text of it;
  // otherwise the other direction when they enclose it and follow it.
  std::vector<std::size_t> open;
  // A stack pairs each ')' with the nearest unmatched '('. An unmatched ')' is ignored, and an
  // unmatched '(' stays for the neutral pass. Inner pairs are settled first, and their new
  // directions then count for the pairs around them.
  for (std::size_t i = 0; i < n; ++i) {
    if (kinds_[i] == '(') {
      open.push_back(i);
    } else if (kinds_[i] == ')' && !open.empty()) {
      const std::size_t o = open.back();
      open.pop_back();
      bool has_base = false, has_other = false;
      for (std::size_t k = o + 1; k < i; ++k) {
        if (dir[k] == base) has_base = true;
        if (dir[k] != 0 && dir[k] != base) has_other = true;
      }
      char d = 0;
      // A pair with base-direction text inside takes the base. A pair with only other-direction
      // text inside takes the direction of the nearest settled chunk before it, or the base at the
      // line start. A pair with nothing settled inside is left for the neutral pass.
      if (has_base) {
        d = base;
      } else if (has_other) {
        char before = base;
        for (std::size_t k = o; k-- > 0;)
          if (dir[k] != 0) {
            before = dir[k];
            break;
          }
        d = before != base ? before : base;
      }
      if (d != 0) dir[o] = dir[i] = d;
    }
  }
  // Neutrals: the direction on both sides when it is the same, else the base.
  for (std::size_t i = 0; i < n;) {
    if (dir[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && dir[j] == 0) ++j;
    const char left = i > 0 ? dir[i - 1] : base;
    const char right = j < n ? dir[j] : base;
    const char d = left == right ? left : base;
    for (std::size_t k = i; k < j; ++k) dir[k] = d;
    i = j;
  }
  // Recomputed from the final directions, so it replaces the first guesses made in AddChunk.
  has_odd_directions = false;
  for (std::size_t i = 0; i < n; ++i) {
    chunks_[i].odd_direction = dir[i] != base;
    if (chunks_[i].odd_direction) has_odd_directions = true;
  }
}

// Adds chunk widths greedily from start_word until the next chunk would pass Rect_width. If even
// the first chunk does not fit, last_segment is start_word - 1. For example, widths 30, 5 and 40
// in 60 pixels give segments start..start+1, and pixels 30 when trimming (35 less the trailing
// space's 5).
TWordsWhichFit TWordChunkList::WhichWordsFit(Integer start_word, Integer Rect_width, bool trim_end_spaces) const {
  TWordsWhichFit r;
  r.first_segment = start_word;
  r.last_segment = start_word - 1;
  const TWordChunk* previous = nullptr;
  for (Integer i = std::max(start_word, 0); i < Count(); ++i) {
    const TWordChunk& c = chunks_[static_cast<std::size_t>(i)];
    // Set for any odd-direction chunk examined, including the one that overflows.
    if (c.odd_direction) r.reorder_check_needed = true;
    // A leading single space is skipped when trimming, and its width is not counted.
    if (i == start_word && trim_end_spaces && c.w == u" ") {
      previous = &c;
      continue;
    }
    if (r.pixels + c.pixel_width > Rect_width) {
      r.last_segment = i - 1;
      // The trailing space is taken off only if it was counted. A leading space at start_word was
      // skipped and never added, so it is excluded.
      if (trim_end_spaces && previous != nullptr && previous->w == u" " && i - 1 != start_word)
        r.pixels -= previous->pixel_width;
      return r;
    }
    r.last_segment = i;
    r.pixels += c.pixel_width;
    previous = &c;
  }
  return r;
}

// Reverses, in the list itself, each maximal run of odd-direction chunks in first..last, so they
// paint in visual order. Because the change is made in place, a second call over the same range
// reverses the run again.
void TWordChunkList::ReorderOddRuns(Integer first, Integer last) {
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  auto reverse_run = [&](Integer a, Integer b) {  // a..b inclusive
    // A run of one or two chunks is left in its order.
    if (b - a + 1 <= 2) return;
    // A last chunk that sorts at or below a single space (such as the space itself) stays at the
    // end of the run.
    if (chunks_[static_cast<std::size_t>(b)].w <= u" ") --b;
    std::reverse(chunks_.begin() + a, chunks_.begin() + b + 1);
    // kinds_ is reversed with the chunks so the two stay parallel.
    std::reverse(kinds_.begin() + a, kinds_.begin() + b + 1);
  };
  Integer run_start = -1;
  for (Integer i = first; i <= last; ++i) {
    if (chunks_[static_cast<std::size_t>(i)].odd_direction) {
      if (run_start < 0) run_start = i;
    } else if (run_start >= 0) {
      reverse_run(run_start, i - 1);
      run_start = -1;
    }
  }
  if (run_start >= 0) reverse_run(run_start, last);
}

void ReorderAnyLTRSinRTLSequences(TWordChunkList& list, Integer first, Integer last) {
  list.ReorderOddRuns(first, last);
}

// ---------------------------------------------------------------------------
// Search hits

std::vector<Int64> FindBoundedSWPositionsInString(TBaseSearchItems& items, const string& s) {
  // For every search item, collects every occurrence in s. Each hit packs two 1-based values: the
  // start plus one in the low 32 bits, and the exclusive end plus one in the high 32 bits. For
  // example, "cat" in "a cat" has p = 2 and e = 5, stored as high 6 and low 3.
  std::vector<Int64> hits;
  string upper_s;
  bool have_upper = false;
  for (Integer k = 0; k < items.Count(); ++k) {
    const TSearch_word_format_rec* rec = items.GetPtr(k);
    if (rec == nullptr || rec->search_text.empty()) continue;
    const bool case_sensitive = rec->flags.Has(myCaseIsSensitive);
    const bool left_bounded = rec->flags.Has(myLeftBounded);
    const bool right_bounded = rec->flags.Has(myRightBounded);
    string needle = rec->search_text;
    const string* hay = &s;
    // Case-insensitive items share one upper-case copy of s, made on first need. Because it keeps
    // positions, offsets found in it are offsets in s.
    if (!case_sensitive) {
      if (!have_upper) {
        upper_s = UpperKeepingPositions(s);
        have_upper = true;
      }
      hay = &upper_s;
      needle = UpperKeepingPositions(needle);
    }
    std::size_t from = 0;
    while (from <= hay->size()) {
      const std::size_t p = hay->find(needle, from);
      if (p == string::npos) break;
      // Boundary tests read the original s. A letter, digit or mark just before the match rejects
      // it, and the search goes on one unit later.
      if (left_bounded && p > 0) {
        std::size_t q = p;
        UChar32 before;
        U16_PREV(s.data(), 0, q, before);
        if (IsLetterOrDigit(before) || IsMark(before)) {
          from = p + 1;
          continue;
        }
      }
      const std::size_t e = p + needle.size();
      from = e;
      // A letter, digit or mark just after the match rejects it. The search still resumes at the
      // match end, as it does after an accepted hit.
      if (right_bounded && e < s.size()) {
        UChar32 after;
        U16_GET(s.data(), 0, e, s.size(), after);
        if (IsLetterOrDigit(after) || IsMark(after)) continue;
      }
      hits.push_back((static_cast<Int64>(e + 1) << 32) | static_cast<Int64>(p + 1));
    }
  }
  // Sorting the packed values orders hits by end first and by start second.
  std::sort(hits.begin(), hits.end());
  return hits;
}

// ---------------------------------------------------------------------------
// The drawer

TMyTextDrawer::TMyTextDrawer()
    : search_colours_and_style(StyleSearchColoursAndTypeface()),
      main_colours_and_typefaces(BogStandardColoursAndTypeface()),
      fSearchlist_(std::make_unique<TSearchWordItems>()),
      defaultExtraFontList_(std::make_unique<TExtraFontList>()) {
  fSearchlist_->ColunaPraProcura = 1;
}

TMyTextDrawer::~TMyTextDrawer() = default;

void TMyTextDrawer::AssignOtherSWList(TSearchWordItems* anOtherSWList) {
  // A null argument turns using_otherSWList off and leaves otherswlist_ as it was.
  using_otherSWList = anOtherSWList != nullptr;
  if (anOtherSWList != nullptr) otherswlist_ = anOtherSWList;
}

Integer TMyTextDrawer::AddASearch(const TSearch_word_format_rec& aRec) { return Searchlist().AddOneSW(aRec); }

void TMyTextDrawer::AddASearchRequest(const string& astring) {
  if (!astring.empty()) Searchlist().AddedSearchWords(astring);
}

void TMyTextDrawer::AddSearches(TSearchWordItems& aList) {
  // Only records that IndexOf does not already find are added, so duplicates are skipped.
  for (Integer i = 0; i < aList.Count(); ++i) {
    TSearch_word_format_rec rec;
    aList.GetSWR(i, rec);
    if (Searchlist().IndexOf(rec) == -1) AddASearch(rec);
  }
}

void TMyTextDrawer::ClearOneSearch(const TSearch_word_format_rec& last_search) {
  const Integer i = Searchlist().IndexOf(last_search);
  // Does nothing when the record is not in the list.
  if (i >= 0) Searchlist().ClearOne(i);
}

void TMyTextDrawer::SetASearch(Integer idx, const TSearch_word_format_rec& aRec) {
  // An index outside the list is ignored.
  if (idx >= 0 && idx < Searchlist().Count()) Searchlist().PutSWR(idx, aRec);
}

// Runs the full bounded search and only asks whether any hit came back.
bool TMyTextDrawer::LineContainsAnySearchWords(const string& s) {
  return !FindBoundedSWPositionsInString(Searchlist(), s).empty();
}

// DeletedEntry also stops SetColoursAndTypeForWord from changing font colour and style. The
// strikeout set here therefore stays on the canvas style for every chunk.
void TMyTextDrawer::SetMainFontFaceDeleted(bool Value) {
  DeletedEntry = Value;
  IncludeOrExcludeInDefaultTypeface(tf_strikeout, Value);
}

void TMyTextDrawer::IncludeOrExcludeInDefaultTypeface(TMy_typeface t, bool including) {
  if (including)
    main_colours_and_typefaces.default_typeface |= TypefaceBit(t);
  else
    main_colours_and_typefaces.default_typeface &= static_cast<TMy_typefaces>(~TypefaceBit(t));
}

// Returns the highlight set when highlight is true, and the default set otherwise.
TMy_typefaces TMyTextDrawer::GetBaseTypefaces(bool highlight) const {
  return highlight ? main_colours_and_typefaces.highlight_typeface : main_colours_and_typefaces.default_typeface;
}

void TMyTextDrawer::SetBaseTypefaces(bool highlight, TMy_typefaces set) {
  (highlight ? main_colours_and_typefaces.highlight_typeface : main_colours_and_typefaces.default_typeface) = set;
}

// Fields of basics other than the colours are value-initialised to zero.
TExtraFontRec TMyTextDrawer::DefaultExtraFontRec() const {
  TExtraFontRec r{};
  r.basics.colour_rec = main_colours_and_typefaces.colourset;
  r.default_typeface = main_colours_and_typefaces.default_typeface;
  r.highlight_typeface = main_colours_and_typefaces.highlight_typeface;
  r.default_colours = false;
  return r;
}

// The list last given to DrawConcText when it is not null, and otherwise the drawer's own list of
// search hits.
const TExtraFontList* TMyTextDrawer::GetAdditionalFontList() const {
  return concExtraFontList_ != nullptr ? concExtraFontList_ : defaultExtraFontList_.get();
}

// A chunk with default colours uses the drawer's colours and honours Transparent_Background. A
// chunk with its own record always paints opaque in its own colours. MonoChrome overrides either
// set with the standard colours. Selection switches to the selected text and background slots.
TExtraFontRec TMyTextDrawer::SetColoursAndTypeForWord(const TWordChunk& chunk, TCanvas& canvas) {
  TMyCanvasColourRecAndTypeface c;
  bool transparent;
  if (chunk.colourAndFont.default_colours) {
    c = main_colours_and_typefaces;
    transparent = Transparent_Background;
  } else {
    c.colourset = chunk.colourAndFont.basics.colour_rec;
    c.default_typeface = chunk.colourAndFont.default_typeface;
    c.highlight_typeface = chunk.colourAndFont.highlight_typeface;
    transparent = false;
  }
  if (MonoChrome) c.colourset = BogStandardColours();
  if (Selecionado) {
    if (!transparent) {
      canvas.Brush.Color = c.colourset[tct_selected_background];
      canvas.SetBkMode(OPAQUE);
    }
    if (!DeletedEntry) canvas.Font.Color = c.colourset[tct_selected_text];
  } else {
    if (transparent) {
      canvas.SetBkMode(TRANSPARENT);
    } else {
      canvas.Brush.Color = c.colourset[tct_background];
      canvas.SetBkMode(OPAQUE);
    }
    if (!DeletedEntry) canvas.Font.Color = c.colourset[tct_text];
  }
  if (!DeletedEntry) SetFontStyle(canvas, c);
  return chunk.colourAndFont;
}

void TMyTextDrawer::SetFontStyle(TCanvas& canvas, const TMyCanvasColourRecAndTypeface& colours_and_typefaces) {
  // Picks the highlight typefaces while Selecionado is set, and the default ones otherwise.
  TryToSetFontStyle(canvas, TypeFaceToFontStyles(Selecionado ? colours_and_typefaces.highlight_typeface
                                                            : colours_and_typefaces.default_typeface));
}

void TMyTextDrawer::SetupHighlightOutputColours(TCanvas& canvas, bool Ahighlighted, TCVoutput Outputting,
                                                const TRect& R) {
  // Does nothing for a deleted entry. Otherwise MonoChrome can only stay on when printing or
  // previewing, and selection is always turned off for those outputs.
  if (DeletedEntry) return;
  const bool printing = Outputting == pra_printer || Outputting == pra_print_preview;
  MonoChrome = MonoChrome && printing;
  Selecionado = printing ? false : Ahighlighted;
}

// Start point one margin in from the reading side: right edge for right to left, left edge
// otherwise.
Integer TMyTextDrawer::GetPlaceXNearMargin(const TRect& R) const {
  return BaseDirection == bdRightToLeft ? R.Right - edge_margin : R.Left + edge_margin;
}

// Returns the line's left end for left to right and its right end for right to left, to match the
// canvas text alignment. For example, in a 0..200 rectangle a 60-pixel centred line gives 70 for
// left to right and 130 for right to left.
Integer TMyTextDrawer::GetPlaceXForLineWidth(const TRect& R, Integer W, TCVAlignment aligned) const {
  if (BaseDirection == bdLeftToRight) {
    switch (aligned) {
      case centre_aligned: return R.Left + (R.Right - R.Left - W) / 2;
      case right_aligned: return R.Right - edge_margin - W;
      default: return GetPlaceXNearMargin(R);
    }
  }
  switch (aligned) {
    case centre_aligned: return R.Right - (R.Right - R.Left - W) / 2;
    // For right to left, default alignment puts the line's right end W past the left margin, so
    // the line sits against the left margin.
    case default_aligned: return R.Left + edge_margin + W;
    default: return GetPlaceXNearMargin(R);
  }
}

TPoint TMyTextDrawer::DefaultRectPlace(const TRect& aRect, TBiDiMode Bidi) const {
  return TPoint{Bidi != bdLeftToRight ? aRect.Right : aRect.Left, aRect.Top};
}

// Measures and reorders only when the list has odd directions or the line is not default-aligned.
// Otherwise both the span end and its width are the largest 32-bit value, so PaintOneLine stops
// only through NextWordFitsOK.
TWordsWhichFit TMyTextDrawer::ComputedFitSpan(TWordChunkList& list, Integer start_word, Integer Rect_width) {
  if (list.has_odd_directions || Alignamento != default_aligned) {
    TWordsWhichFit fit = list.WhichWordsFit(start_word, Rect_width, Alignamento != default_aligned);
    if (fit.reorder_check_needed) list.ReorderOddRuns(fit.first_segment, fit.last_segment);
    return fit;
  }
  TWordsWhichFit fit;
  fit.first_segment = start_word;
  fit.last_segment = 2147483647;
  fit.pixels = 2147483647;
  return fit;
}

TNextWordFitting TMyTextDrawer::NextWordFitsOK(Integer X, Integer k, const TWordChunkList& list,
                                               const TRect& R) const {
  // An index past either end means every chunk is done.
  if (k < 0 || k >= list.Count()) return nw_done_all;
  const Integer w = list.Chunk(k).pixel_width;
  // For example, a left-to-right line at X = 150 with a 40-pixel chunk fits only if 190 is at most
  // R.Right minus the margin. A right-to-left line checks against the left margin instead.
  if (list.BaseDirection == bdLeftToRight) return X + w <= R.Right - edge_margin ? nw_fits_OK : nw_wont_fit;
  return X - w >= R.Left + edge_margin ? nw_fits_OK : nw_wont_fit;
}

void TMyTextDrawer::DrawOverLongWord(const TWordChunk& chunk, TCanvas& canvas, const TRect& R, Integer X,
                                     Integer Y) {
  // Drawing starts at the line's top, Y, and keeps the rectangle's sides.
  TRect work = R;
  work.Top = Y;
  // Characters are whole clusters: a surrogate pair or a base with its
  // marks is never cut.
  std::vector<string> text;
  for (const Cluster& c : Clusters(chunk.w, 0)) text.emplace_back(chunk.w, c.pos, c.len);
  auto joined = [&] {
    string s;
    for (const string& piece : text) s += piece;
    return s;
  };
  // The width of one "M" is kept free inside the rectangle.
  const Integer m_width = canvas.TextWidth(u"M");
  std::size_t mid = 0;
  // Removes three clusters around the middle each round until the rest fits or three or fewer are
  // left. For example, 10 clusters lose 4..6 (leaving 7), then 2..4 (leaving 4). The ellipsis then
  // goes where the last cut was made.
  while (true) {
    mid = text.size() / 2;
    const std::size_t from = mid > 0 ? mid - 1 : 0;
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(from),
               text.begin() + static_cast<std::ptrdiff_t>(std::min(from + 3, text.size())));
    if (text.size() <= 3 || canvas.TextWidth(joined()) < work.Width() - m_width) break;
  }
  const std::size_t at = std::min(mid > 0 ? mid - 1 : 0, text.size());
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), string(1, u'\u2026'));
  const string shortened = joined();
  Cardinal format = DT_RIGHT;
  // The default is right-set. Centring computes the left edge from the shortened width, and right
  // alignment ends the text at X.
  if (Alignamento == centre_aligned) {
    work.Left = R.Left + (R.Right - R.Left - canvas.TextWidth(shortened)) / 2;
    format = DT_CENTER;
  } else if (Alignamento == right_aligned) {
    work.Right = X;
  }
  canvas.DrawText(shortened, work, format | (list_rtl_ ? DT_RTLREADING : 0));
}

TNextWordFitPlusLastWordnumber TMyTextDrawer::PaintOneLine(Integer start_word, Integer line_number, const TRect& R,
                                                           TWordChunkList& list, TCanvas& canvas, Cardinal options) {
  // Paints one line starting at start_word and returns the last chunk index painted plus the fit
  // state of the next chunk. An out-of-range start returns the default result.
  TNextWordFitPlusLastWordnumber result;
  if (start_word < 0 || start_word >= list.Count()) return result;
  BaseDirection = list.BaseDirection;
  list_rtl_ = BaseDirection != bdLeftToRight;
  canvas.SetTextAlign(list_rtl_ ? TA_RIGHT : TA_LEFT);
  // The width available is the rectangle less a margin on each side.
  const TWordsWhichFit fit = ComputedFitSpan(list, start_word, R.Right - R.Left - 2 * edge_margin);
  Integer i = std::max(0, fit.first_segment);
  if (i >= list.Count()) return result;
  result.last_wordnumber_painted = i;
  Integer X;
  // Centred lines start half the free space in, and right or decimal alignment starts the line's
  // width in from the far edge. For right to left, X is the right end, since the canvas aligns
  // text right and X moves left.
  switch (Alignamento) {
    case centre_aligned: {
      const Integer half = (R.Right - R.Left - fit.pixels) / 2;
      X = list_rtl_ ? R.Right - half : R.Left + half;
      break;
    }
    case right_aligned:
    case decimal_aligned:
      X = list_rtl_ ? R.Left + fit.pixels + 1 : R.Right - fit.pixels - 1;
      break;
    default:
      X = GetPlaceXNearMargin(R);
  }
  // Line k is drawn k line steps below the rectangle's top.
  const Integer Y = R.Top + line_number * (line_height + interline_spacing);
  do {
    const TWordChunk& chunk = list.Chunk(i);
    // A space that starts a wrapped line after the first is not painted. continue goes straight to
    // the loop test, which goes on while the fit state is untested or OK.
    if (line_number > 0 && i == fit.first_segment && chunk.w == u" ") {
      ++i;
      continue;
    }
    // Too long when a default-aligned chunk is wider than the whole rectangle, or when nothing
    // fitted the span but the chunk has width.
    const bool over_long = (Alignamento == default_aligned && R.Right - R.Left < chunk.pixel_width) ||
                           (fit.pixels == 0 && chunk.pixel_width > 0);
    SetColoursAndTypeForWord(chunk, canvas);
    // While only measuring, nothing is drawn but X still advances, so the line widths and the
    // returned index are the same.
    if (!fjust_measuring) {
      if (over_long)
        DrawOverLongWord(chunk, canvas, R, X, Y);
      else
        canvas.ExtTextOut(X, Y, options, &R, chunk.w);
    }
    if (Transparent_Background) canvas.SetBkMode(TRANSPARENT);
    ShiftUpLinePixels(X, chunk, list.BaseDirection);
    result.last_wordnumber_painted = i;
    ++i;
    // Past the measured span the line ends with nw_found_span; inside it, the next chunk is
    // checked against the margin.
    result.nextword_fit = i > fit.last_segment ? nw_found_span : NextWordFitsOK(X, i, list, R);
  } while ((result.nextword_fit == nw_untested || result.nextword_fit == nw_fits_OK) && i < list.Count());
  return result;
}

Integer TMyTextDrawer::DrawAChunkofText(const string& aChunk, TCanvas& aCanvas, const TRect& aRect, Cardinal anLCID,
                                        TCVAlignment aAligned, bool Aselected, bool aVCentred, bool aWord_wrapped,
                                        bool aTransparentBackground) {
  // Paints a paragraph into aRect and returns the pixel height of the lines painted. For example,
  // a 16-pixel line step with three lines gives 48. An empty text returns 0 and changes nothing.
  if (aChunk.empty()) return 0;
  BaseDirection = BaseDirectionOfLCID(anLCID);
  aCanvas.SetTextAlign(BaseDirection != bdLeftToRight ? TA_RIGHT : TA_LEFT);
  Selecionado = Aselected;
  VCentred = aVCentred;
  Word_wrapped = aWord_wrapped;
  Alignamento = aAligned;
  Transparent_Background = aTransparentBackground;

  TWordChunkList list(main_colours_and_typefaces, false, u' ');
  // The hits go into the drawer's own list, sorted by start, so a caller's
  // list is never cleared and overlapping hits all keep their colours.
  TExtraFontList& hits = *defaultExtraFontList_;
  hits.Clear();
  if (Searchlist().Count() > 0) {
    std::vector<Int64> found = FindBoundedSWPositionsInString(Searchlist(), aChunk);
    // Sorted by start and then by end, as AddChunk needs, since it stops scanning at the first
    // range starting past a chunk's middle.
    std::sort(found.begin(), found.end(),
              [](Int64 a, Int64 b) { return LoInt64(a) != LoInt64(b) ? LoInt64(a) < LoInt64(b) : HiInt64(a) < HiInt64(b); });
    for (Int64 h : found) {
      TExtraFontRec e{};
      // The 1-based packing is turned into 0-based inclusive positions. For example, high 6 and
      // low 3 give characters 2..4.
      e.basics.switch_on_at_char = LoInt64(h) - 1;
      e.basics.switch_off_at_char = HiInt64(h) - 2;
      e.basics.colour_rec = search_colours_and_style.colourset;
      e.default_colours = false;
      e.default_typeface = search_colours_and_style.default_typeface;
      e.highlight_typeface = search_colours_and_style.highlight_typeface;
      hits.AddOne(e);
    }
  }
  const Cardinal options = GetMyTextFlags(BaseDirection);
  // With midpoint at the text's length, loading starts at the first visible character and no
  // centre chunk is sought.
  list.LoadFrom(aChunk, static_cast<Integer>(aChunk.size()), 0, &hits, aCanvas, anLCID, BaseDirection, false);

  aCanvas.Brush.Color = Selecionado ? main_colours_and_typefaces.colourset[tct_selected_background]
                                    : main_colours_and_typefaces.colourset[tct_background];
  if (Transparent_Background) {
    aCanvas.SetBkMode(TRANSPARENT);
  } else {
    // The background is filled once for the whole rectangle, unless it is transparent or the call
    // is only measuring.
    if (!fjust_measuring) aCanvas.FillRect(aRect);
    aCanvas.SetBkMode(OPAQUE);
  }
  // A wrapped line that is not right-aligned keeps the width of one "M" free at each side.
  edge_margin = (Word_wrapped && Alignamento != right_aligned) ? aCanvas.TextWidth(u"M") : 0;
  line_height = aCanvas.TextHeight(u"yTTG");
  const Integer step = line_height + interline_spacing;
  Integer i = 0, line = 0;
  Integer result = step;
  // Each pass starts after the last chunk painted, so every pass moves on by at least one chunk.
  // The loop stops after one line when not wrapping, when all chunks are done, or when the next
  // line would start at or below the rectangle's height.
  while (i < list.Count()) {
    const TNextWordFitPlusLastWordnumber r = PaintOneLine(i, line, aRect, list, aCanvas, options);
    result = step * (line + 1);  // the lines painted so far, this one included
    if (!Word_wrapped || r.nextword_fit == nw_done_all) break;
    i = r.last_wordnumber_painted + 1;
    ++line;
    // The next line starts below the rectangle's height: stop.
    if (step * line >= aRect.Height()) break;
  }
  return result;
}

void TMyTextDrawer::ParseAndPaintOneLine(const string& line, TCanvas& aCanvas, const TRect& aRect,
                                         TCVAlignment anAlignment, bool Aselected, bool aVCentred, Cardinal anLCID) {
  // Paints the text as a single line at the top of aRect, with the drawer's current margin and
  // colours.
  if (line.empty()) return;
  TWordChunkList list(main_colours_and_typefaces, false, u' ');
  // No extra-font ranges apply: the caller's list is left from the last
  // concordance line (its ranges belong to that text, and the list itself
  // may be gone), and the drawer's own holds an earlier paragraph's hits.
  list.LoadFrom(line, static_cast<Integer>(line.size()), 0, nullptr, aCanvas, anLCID, BaseDirectionOfLCID(anLCID),
                false);
  line_height = aCanvas.TextHeight(u"yTTG");
  Alignamento = anAlignment;
  // Only one line is painted; chunks that do not fit on it are dropped.
  PaintOneLine(0, 0, aRect, list, aCanvas, GetMyTextFlags(list.BaseDirection));
}

// Paints the listed chunks in the given order from P, advancing X in the list's reading direction.
// Indices outside the list are skipped. Painting stops after the first chunk whose next chunk in
// the list (k + 1) does not fit, or is past the end.
TNextWordFitPlusLastWordnumber TMyTextDrawer::ConcPaintOneLineByWordNumbers(const std::vector<Integer>& wordnums,
                                                                            const TPoint& P, const TRect& R,
                                                                            TWordChunkList& list, TCanvas& canvas,
                                                                            Cardinal options) {
  TNextWordFitPlusLastWordnumber result;
  BaseDirection = list.BaseDirection;
  canvas.SetTextAlign(BaseDirection != bdLeftToRight ? TA_RIGHT : TA_LEFT);
  Integer X = P.X;
  const Integer Y = P.Y;
  result.nextword_fit = nw_fits_OK;
  for (Integer k : wordnums) {
    if (result.nextword_fit != nw_fits_OK) break;
    if (k < 0 || k >= list.Count()) continue;
    const TWordChunk& chunk = list.Chunk(k);
    SetColoursAndTypeForWord(chunk, canvas);
    if (!fjust_measuring) canvas.ExtTextOut(X, Y, options, &R, chunk.w);
    if (Transparent_Background) canvas.SetBkMode(TRANSPARENT);
    ShiftUpLinePixels(X, chunk, list.BaseDirection);
    result.last_wordnumber_painted = k;
    result.nextword_fit = NextWordFitsOK(X, k + 1, list, R);
  }
  return result;
}

void TMyTextDrawer::PaintAColouredConcLine(bool Aselected, bool reversed, TCanvas& canvas, const TRect& R, TPoint& P,
                                           TWordChunkList& list, std::vector<Integer> wordnums) {
  // Transparent_Background is left on for the drawer after this call.
  Selecionado = Aselected;
  Transparent_Background = true;
  // wordnums is a by-value copy, so reversing it leaves the caller's vector as it was.
  if (reversed) std::reverse(wordnums.begin(), wordnums.end());
  ConcPaintOneLineByWordNumbers(wordnums, P, R, list, canvas, GetMyTextFlags(list.BaseDirection));
}

// Lays out a concordance line around its hit. The chunk holding midpoint starts at the rectangle's
// centre, shifted by HorizontalConcDisplacement. Following context flows to the right and wraps
// onto lines below; preceding context flows to the left and wraps onto lines above. Returns the
// rectangle, grown when measuring, and clears text_fits_within_Rect when the text overflowed.
TRect TMyTextDrawer::DrawConcText(const string& all_lines, Integer midpoint, Integer hit_characters,
                                  TCanvas& aCanvas, Cardinal anLCID, const TExtraFontList* AConcExtraFontList,
                                  const TRect& R, bool Ahighlighted, bool APaddingSW, TCVoutput Outputting) {
  TRect out = R;
  if (all_lines.empty()) return out;
  BaseDirection = BaseDirectionOfLCID(anLCID);
  Alignamento = centre_aligned;
  // Kept for GetAdditionalFontList until the next concordance call replaces it, even with null.
  concExtraFontList_ = AConcExtraFontList;
  text_fits_within_Rect = true;
  if (!fjust_measuring) SetupHighlightOutputColours(aCanvas, Ahighlighted, Outputting, R);
  const Integer height = ComputedTextHeight(aCanvas);
  edge_margin = aCanvas.TextWidth(u" ");
  TWordChunkList list(main_colours_and_typefaces, true, searchword_padding_character);
  TPoint centre = ComputedRectDeadCentre(R, height);
  centre.X += ComputedTextDisplacement(aCanvas, HorizontalConcDisplacement);
  // Without a list of its own a concordance line has no extra-font ranges.
  const Integer ci = list.LoadFrom(all_lines, midpoint, hit_characters, AConcExtraFontList, aCanvas, anLCID,
                                   BaseDirection, APaddingSW);
  if (ci >= 0) {
    aCanvas.SetTextAlign(TA_LEFT);
    const bool rtl = BaseDirection != bdLeftToRight;
    const Integer step = height + interline_spacing;
    using Lines = std::vector<std::vector<Integer>>;
    // Reorders odd runs over each collected line's index range. Each line's indices are
    // contiguous, so line widths do not change, and the index lists now pick up chunks in visual
    // order.
    auto reorder_lines = [&](const Lines& lines) {
      if (!list.has_odd_directions) return;
      for (const std::vector<Integer>& l : lines) {
        if (l.empty()) continue;
        const auto [lo, hi] = std::minmax_element(l.begin(), l.end());
        list.ReorderOddRuns(*lo, *hi);
      }
    };

    // Following context: from the centre chunk towards the end of the text.
    Lines following(1);
    {
      Integer x = centre.X, y = centre.Y;
      for (Integer k = ci; k < list.Count(); ++k) {
        const Integer w = list.Chunk(k).pixel_width;
        // A chunk that passes the right margin starts a new line one step lower at the left
        // margin. The chunk that caused the wrap goes on the new line.
        if (x + w > out.Right - edge_margin) {
          x = out.Left + edge_margin;
          y += step;
          // When not measuring, overflowing below the rectangle stops the walk, and the chunk that
          // caused it is not collected. When measuring, the bottom grows by one line height as
          // long as no more than eight lines are already collected.
          if (y + height > out.Bottom) {
            text_fits_within_Rect = false;
            if (!(fjust_measuring && following.size() <= 8)) break;
            out.Bottom += height;
          }
          following.emplace_back();
        }
        following.back().push_back(k);
        x += w;
      }
    }
    reorder_lines(following);
    if (!fjust_measuring) {
      for (std::size_t L = 0; L < following.size(); ++L) {
        if (following[L].empty()) continue;
        // The first line starts at the centre itself. Middle lines are centred, and the last line
        // is set against the side where reading starts.
        if (L == 0) {
          TPoint p = centre;
          PaintAColouredConcLine(Ahighlighted, false, aCanvas, out, p, list, following[0]);
        } else {
          const bool last = L + 1 == following.size();
          const TCVAlignment a = last ? (rtl ? right_aligned : default_aligned) : centre_aligned;
          const Integer x = GetPlaceXForLineWidth(out, list.LineWidth(following[L]), a);
          ConcPaintOneLineByWordNumbers(following[L], TPoint{x, centre.Y + step * static_cast<Integer>(L)}, out,
                                        list, aCanvas, GetMyTextFlags(list.BaseDirection));
        }
      }
    }

    // Preceding context: from the chunk before the centre towards the start.
    Lines preceding(1);
    {
      Integer x = centre.X, y = centre.Y;
      for (Integer k = ci - 1; k >= 0; --k) {
        const Integer w = list.Chunk(k).pixel_width;
        // Mirrors the following walk: a chunk passing the left margin wraps to a line one step
        // higher at the right margin, and the top grows the same way while measuring.
        if (x - w < out.Left + edge_margin) {
          x = out.Right - edge_margin;
          y -= step;
          if (y < out.Top) {
            text_fits_within_Rect = false;
            if (!(fjust_measuring && preceding.size() <= 8)) break;
            out.Top -= height;
          }
          preceding.emplace_back();
        }
        preceding.back().push_back(k);
        x -= w;
      }
    }
    reorder_lines(preceding);
    if (!fjust_measuring) {
      for (std::size_t L = 0; L < preceding.size(); ++L) {
        if (preceding[L].empty()) continue;
        // The first preceding line ends at the centre, or for right to left starts there but never
        // past the right margin. Its indices were gathered backwards, so they are painted
        // reversed.
        if (L == 0) {
          const Integer W = list.LineWidth(preceding[0]);
          TPoint p{centre.X - W, centre.Y};
          if (rtl) p.X = std::min(out.Right - edge_margin, centre.X + W);
          PaintAColouredConcLine(Ahighlighted, true, aCanvas, out, p, list, preceding[0]);
        } else {
          const bool last = L + 1 == preceding.size();
          const TCVAlignment a = last ? (rtl ? default_aligned : right_aligned) : centre_aligned;
          const Integer x = GetPlaceXForLineWidth(out, list.LineWidth(preceding[L]), a);
          // Indices were gathered from the centre backwards, so they are put back in ascending
          // order before painting.
          std::vector<Integer> ascending(preceding[L].rbegin(), preceding[L].rend());
          ConcPaintOneLineByWordNumbers(ascending, TPoint{x, centre.Y - step * static_cast<Integer>(L)}, out, list,
                                        aCanvas, GetMyTextFlags(list.BaseDirection));
        }
      }
    }
  }
  // Leaves the canvas left-aligned whatever the direction.
  aCanvas.SetTextAlign(TA_LEFT);
  return out;
}

// ---------------------------------------------------------------------------
// Small routines

bool IsANumber(const string& s) {
  // An empty string counts as a number. An all-ASCII string passes if it parses whole as an
  // integer or a double, where from_chars accepts no leading '+' or spaces. Anything else passes
  // only if every code point is a digit, '%', ',' or '.', so "1,5%" passes and "12a" fails.
  if (s.empty()) return true;
  std::string ascii;
  bool all_ascii = true;
  for (char16_t c : s) {
    if (c > 0x7F) {
      all_ascii = false;
      break;
    }
    ascii.push_back(static_cast<char>(c));
  }
  if (all_ascii) {
    long long i = 0;
    auto [p1, e1] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), i);
    if (e1 == std::errc() && p1 == ascii.data() + ascii.size()) return true;
    double d = 0;
    auto [p2, e2] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
    if (e2 == std::errc() && p2 == ascii.data() + ascii.size()) return true;
  }
  std::size_t i = 0;
  while (i < s.size()) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    if (u_isdigit(c) || c == u'%' || c == u',' || c == u'.') continue;
    return false;
  }
  return true;
}

// Clips to width pixels from the left edge and returns DrawText's result. Text containing ":\" or
// "\\" is treated as a path and gets its ellipsis in the middle; other text gets it at the end.
Integer EllipsisOutputALine(TCanvas& canvas, const string& s, const TRect& R, Integer width) {
  TRect r = R;
  r.Right = R.Left + width;
  const bool path = s.find(u":\\") != string::npos || s.find(u"\\\\") != string::npos;
  return canvas.DrawText(s, r, path ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
}

// Fills R first. Text with more than four pixels to spare is right-set four pixels in from the
// right edge; otherwise it starts four pixels in from the left and shortens as a path.
void PutStringAsFilename(const TRect& R, TCanvas& canvas, const string& s) {
  canvas.FillRect(R);
  const Integer w = canvas.TextWidth(s);
  TRect r = R;
  Cardinal format = DT_PATH_ELLIPSIS;
  if (R.Right - w > R.Left + 4) {
    r.Right = R.Right - 4;
    format |= DT_RIGHT;
  } else {
    r.Left = R.Left + 4;
  }
  canvas.DrawText(s, r, format);
}

// Writes with a clear brush and moves P past the text in reading direction. A filename ignores P
// and leaves it unchanged, and an empty string changes nothing further.
void TransparentPutAString(TBiDiMode Bidi, const TRect& R, TCanvas& canvas, TPoint& P, const string& s,
                           bool as_filename) {
  canvas.Brush.Style = bsClear;
  if (as_filename) {
    PutStringAsFilename(R, canvas, s);
    return;
  }
  if (s.empty()) return;
  if (Bidi == bdLeftToRight) {
    canvas.TextRect(R, P.X, P.Y, s);
    P.X += canvas.TextWidth(s);
    return;
  }
  // For right to left, P.X is the right end. A trailing space is written separately, to the left
  // of the text, so it lands at the end of the reading.
  string rest = s;
  if (s.back() == u' ') {
    const string body = s.substr(0, s.size() - 1);
    P.X -= canvas.TextWidth(body);
    canvas.TextRect(R, P.X, P.Y, body);
    rest = u" ";
  }
  P.X -= canvas.TextWidth(rest);
  canvas.TextRect(R, P.X, P.Y, rest);
}

// Byte-for-byte comparison of the two whole records.
bool ColourOrTypeFacesDifferent(const TExtraFontRec& a, const TExtraFontRec& b) {
  return std::memcmp(&a, &b, sizeof(TExtraFontRec)) != 0;
}

// Always clipped; right-to-left reading is added only for bdRightToLeft.
Cardinal GetMyTextFlags(TBiDiMode Bidi) { return ETO_CLIPPED | (Bidi == bdRightToLeft ? ETO_RTLREADING : 0); }

// Centres vertically only when the rectangle is at least two lines high, and otherwise uses its
// top. For example, top 0, bottom 50 and height 20 give Y = 15.
TPoint ComputedRectDeadCentre(const TRect& R, Integer height) {
  TPoint p;
  p.X = R.Left + (R.Right - R.Left) / 2;
  p.Y = (R.Bottom - R.Top >= 2 * height) ? R.Top + (R.Bottom - R.Top - height) / 2 : R.Top;
  return p;
}

// n widths of "n"; a negative n gives a shift to the left.
Integer ComputedTextDisplacement(TCanvas& canvas, Integer n) { return n == 0 ? 0 : n * canvas.TextWidth(u"n"); }

Integer ComputedTextHeight(TCanvas& canvas) { return canvas.TextHeight(u"Yy"); }

TSize CanvasPixelWidthAndHeight(const string& s, TCanvas& canvas) { return canvas.TextExtent(s); }

TSize CanvasPixelWidthAndHeight(const string& s, TCanvas& canvas, bool add_for_spaces) {
  TSize sz = canvas.TextExtent(s);
  // Adds one pixel for each space in the text.
  if (add_for_spaces) sz.cx += static_cast<Integer>(std::count(s.begin(), s.end(), u' '));
  return sz;
}

// Keeps only the low four bits of the typeface set; all higher bits are dropped.
TFontStyles TypeFaceToFontStyles(TMy_typefaces t) { return static_cast<TFontStyles>(t & 0x0F); }

TFontStyles LargerTypeFaceToFontStyles(TMy_typefaces a, TMy_typefaces b) {
  // The union of both sets, converted as above.
  return TypeFaceToFontStyles(static_cast<TMy_typefaces>(a | b));
}

// The first set unless it is empty.
TMy_typefaces LargerOfTwoTypeFaces(TMy_typefaces a, TMy_typefaces b) { return a != 0 ? a : b; }

void TryToSetFontStyle(TCanvas& canvas, TFontStyles styles) {
  // Any bit above the low four throws, and the canvas style is then left unchanged.
  if ((styles & ~0x0F) != 0) throw std::runtime_error("error setting font style");
  canvas.Font.Style = styles;
}

// Moves X past the chunk: leftward for right-to-left text, rightward otherwise.
void ShiftUpLinePixels(Integer& X, const TWordChunk& chunk, TBiDiMode Bidi) {
  if (Bidi != bdLeftToRight)
    X -= chunk.pixel_width;
  else
    X += chunk.pixel_width;
}

}  // namespace cv
