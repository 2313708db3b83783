// Painting text word by word: paragraphs and cells, single lines and
// concordance lines, in left-to-right and right-to-left languages.
//
// A line is cut into measured word chunks (TWordChunkList): words, single
// spaces and punctuation, each with a direction and its own colours.  The
// drawer decides which chunks fit on a line, reverses runs of chunks whose
// direction differs from the line's (so an English phrase inside Arabic
// reads in its own order), and paints each chunk with ExtTextOut.  In
// right-to-left lines x is the right end of the text and moves leftwards.
//
// Unit model: texts are UTF-16; positions handed in and kept (midpoint,
// extra-font ranges, hits) count code units from 0 unless said otherwise.
// Chunks are cut only between code points, and a combining mark, a zero
// width joiner or a variation selector always stays with the character
// before it, taking that character's direction.
//
// Ownership: a drawer owns its own search list and its default extra-font
// list; a caller's search list (AssignOtherSWList) and a caller's extra-font
// list (SetExtraFontList, DrawConcText) are used, never changed or freed.
// Chunk lists and hit lists live for one call.
#pragma once

#include <memory>
#include <vector>

#include "core/my_types_mini.h"
#include "painting/cv_alignment.h"
#include "platform/canvas.h"
#include "search/search_items.h"
#include "stored/wdef_lists.h"
#include "stored/wdef_utilities.h"

namespace cv {

// Where painted output goes.
enum TCVoutput : Byte { pra_screen, pra_screen_test, pra_clipboard, pra_printer, pra_print_preview };

// Right to left exactly for the primary languages Arabic, Hebrew, Farsi and
// Pashto.
TBiDiMode BaseDirectionOfLCID(Cardinal lcid);

struct TWordChunk {
  string w;                 // the text, with padding when it was added
  Integer pixel_width = 0;  // measured in the chunk's own font style
  Boolean odd_direction = false;
  TExtraFontRec colourAndFont{};
};

struct TWordsWhichFit {
  Integer first_segment = 0;
  Integer last_segment = 0;
  Integer pixels = 0;
  Boolean reorder_check_needed = false;
};

enum TNextWordFitting : Byte { nw_untested, nw_fits_OK, nw_wont_fit, nw_done_all, nw_found_span };

struct TNextWordFitPlusLastWordnumber {
  TNextWordFitting nextword_fit = nw_untested;
  Integer last_wordnumber_painted = 0;
};

class TWordChunkList {
 public:
  TWordChunkList(const TMyCanvasColourRecAndTypeface& e, bool is_concordancing, WideChar APad_character);

  TMyCanvasColourRecAndTypeface fdefault;
  WideChar searchword_padding_character;
  bool concordancing;
  TBiDiMode BaseDirection = bdLeftToRight;
  bool has_odd_directions = false;

  Integer Count() const { return static_cast<Integer>(chunks_.size()); }
  void Clear() {
    chunks_.clear();
    kinds_.clear();
  }
  // A copy; an all-zero chunk outside the list.
  TWordChunk GetAWordChunk(Integer i) const;
  // Read-only access for painting; i must be within the list.
  const TWordChunk& Chunk(Integer i) const { return chunks_[static_cast<std::size_t>(i)]; }
  // Sum of the widths of the chunks named (names outside the list count 0).
  Integer LineWidth(const std::vector<Integer>& wordnums) const;

  // Cuts the_lot into chunks and measures each on aCanvas.  midpoint counts
  // units from 0 (the first unit of the hit in concordance mode); the hit
  // ends before midpoint + hit_characters.  Extra-font ranges apply to the
  // chunk whose middle unit they hold; with fExtraFontList null none apply.
  // Returns the index of the centre chunk in concordance mode, else -1.
  Integer LoadFrom(const string& the_lot, Integer midpoint, Integer hit_characters, const TExtraFontList* fExtraFontList,
                   TCanvas& aCanvas, Cardinal TheLCID, TBiDiMode aBaseDirection, bool pad_SWord);

  TWordsWhichFit WhichWordsFit(Integer start_word, Integer Rect_width, bool trim_end_spaces) const;
  // Reverses runs of more than two odd-direction chunks within first..last
  // (a run's trailing space stays in place).
  void ReorderOddRuns(Integer first, Integer last);

 private:
  void AddChunk(const string& the_lot, std::size_t s, std::size_t n, TBiDiMode d, Integer midpoint,
                Integer hit_characters, bool pad_SWord, const TExtraFontList* fonts, TCanvas& canvas,
                Integer& centre, bool& hit_seen);
  // After cutting: each chunk's direction as the Unicode bidirectional
  // algorithm resolves it at word level (numbers after left-to-right text
  // are left to right, brackets take the direction of what they enclose,
  // neutrals between two runs of one direction take it, others the base).
  void ResolveDirections();
  // Per chunk: 'L', 'R', 'E' (European digits), 'A' (Arabic digits),
  // 'N' (neutral), '(' or ')' (a bracket on its own).
  std::vector<char> kinds_;
  std::vector<TWordChunk> chunks_;
};

void ReorderAnyLTRSinRTLSequences(TWordChunkList& list, Integer first, Integer last);

// The hits of the search words in s, each as (end << 32) | start with start
// counted from 1 and end one past the hit, sorted ascending.  A search word
// with an empty text has no hits.
std::vector<Int64> FindBoundedSWPositionsInString(TBaseSearchItems& items, const string& s);
inline Integer HiInt64(Int64 v) { return static_cast<Integer>(static_cast<std::uint64_t>(v) >> 32); }
inline Integer LoInt64(Int64 v) { return static_cast<Integer>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu); }

class TMyTextDrawer {
 public:
  TMyTextDrawer();
  ~TMyTextDrawer();
  TMyTextDrawer(const TMyTextDrawer&) = delete;
  TMyTextDrawer& operator=(const TMyTextDrawer&) = delete;

  WideChar searchword_padding_character = u' ';
  bool fjust_measuring = false;
  Integer line_height = 0;
  Integer interline_spacing = 2;
  TMyCanvasColourRecAndTypeface search_colours_and_style;
  TMyCanvasColourRecAndTypeface main_colours_and_typefaces;
  TBiDiMode BaseDirection = bdLeftToRight;
  bool DeletedEntry = false;
  bool text_fits_within_Rect = true;
  bool MonoChrome = false;
  Integer HorizontalConcDisplacement = 0;
  Integer edge_margin = 0;
  TCVAlignment Alignamento = default_aligned;
  bool Selecionado = false;
  bool VCentred = false;
  bool Word_wrapped = false;
  bool Transparent_Background = false;
  bool using_otherSWList = false;

  bool JustMeasuring() const { return fjust_measuring; }
  void SetJustMeasuring(bool v) { fjust_measuring = v; }

  // Search words.
  TSearchWordItems& Searchlist() { return using_otherSWList ? *otherswlist_ : *fSearchlist_; }
  void AssignOtherSWList(TSearchWordItems* anOtherSWList);
  Integer AddASearch(const TSearch_word_format_rec& aRec);
  void AddASearchRequest(const string& astring);
  void AddSearches(TSearchWordItems& aList);
  void ClearAllSearches() { Searchlist().Clear(); }
  void ClearOneSearch(const TSearch_word_format_rec& last_search);
  Integer IndexOfASearch(const TSearch_word_format_rec& aRec) { return Searchlist().TypeInIndexOf(aRec.typed_in_text); }
  void SetASearch(Integer idx, const TSearch_word_format_rec& aRec);
  bool LineContainsAnySearchWords(const string& s);
  Int64 TotalHits() { return Searchlist().TotalHits(); }

  // Colours.
  void SetMainColoursTo(const TMyCanvasColourRec& aColour) { main_colours_and_typefaces.colourset = aColour; }
  void SetColoursToMonochrome() { main_colours_and_typefaces.colourset = BogStandardColours(); }
  void SetMainFontFaceDeleted(bool Value);
  void IncludeOrExcludeInDefaultTypeface(TMy_typeface t, bool including);
  TMy_typefaces GetBaseTypefaces(bool highlight) const;
  void SetBaseTypefaces(bool highlight, TMy_typefaces set);
  TExtraFontRec DefaultExtraFontRec() const;
  void SetExtraFontList(const TExtraFontList* Value) { concExtraFontList_ = Value; }
  // The caller's list when one is set, else the drawer's own.
  const TExtraFontList* GetAdditionalFontList() const;

  // Paints a paragraph into aRect; returns the height used (0 for an empty
  // text).  The search words are highlighted through the drawer's own
  // extra-font list; a caller's list is never touched.
  Integer DrawAChunkofText(const string& aChunk, TCanvas& aCanvas, const TRect& aRect, Cardinal anLCID,
                           TCVAlignment aAligned, bool Aselected, bool aVCentred, bool aWord_wrapped,
                           bool aTransparentBackground);
  Integer DrawAChunkofText(const string& aChunk, TCanvas& aCanvas, const TRect& aRect, Cardinal anLCID) {
    return DrawAChunkofText(aChunk, aCanvas, aRect, anLCID, Alignamento, Selecionado, VCentred, Word_wrapped,
                            Transparent_Background);
  }
  // Paints the first line of `line` only, in the main colours: no extra-font
  // ranges apply, neither a caller's nor search hits.
  void ParseAndPaintOneLine(const string& line, TCanvas& aCanvas, const TRect& aRect, TCVAlignment anAlignment,
                            bool Aselected, bool aVCentred, Cardinal anLCID);
  // Paints a concordance line whose hit starts at unit `midpoint` (from 0)
  // and is hit_characters long, centred in R; returns R as the layout grew
  // it (only in measuring mode).  With no list given, no extra-font ranges
  // apply.
  TRect DrawConcText(const string& all_lines, Integer midpoint, Integer hit_characters, TCanvas& aCanvas,
                     Cardinal anLCID, const TExtraFontList* AConcExtraFontList, const TRect& R, bool Ahighlighted,
                     bool APaddingSW, TCVoutput Outputting);

  // The pieces.
  TNextWordFitPlusLastWordnumber PaintOneLine(Integer start_word, Integer line_number, const TRect& R,
                                              TWordChunkList& list, TCanvas& canvas, Cardinal options);
  TWordsWhichFit ComputedFitSpan(TWordChunkList& list, Integer start_word, Integer Rect_width);
  TNextWordFitting NextWordFitsOK(Integer X, Integer word_number, const TWordChunkList& list, const TRect& R) const;
  TNextWordFitPlusLastWordnumber ConcPaintOneLineByWordNumbers(const std::vector<Integer>& wordnums, const TPoint& P,
                                                               const TRect& R, TWordChunkList& list, TCanvas& canvas,
                                                               Cardinal options);
  void PaintAColouredConcLine(bool Aselected, bool reversed, TCanvas& canvas, const TRect& R, TPoint& P,
                              TWordChunkList& list, std::vector<Integer> wordnums);
  TExtraFontRec SetColoursAndTypeForWord(const TWordChunk& chunk, TCanvas& canvas);
  void SetFontStyle(TCanvas& canvas, const TMyCanvasColourRecAndTypeface& colours_and_typefaces);
  void SetupHighlightOutputColours(TCanvas& canvas, bool Ahighlighted, TCVoutput Outputting, const TRect& R);
  Integer GetPlaceXNearMargin(const TRect& R) const;
  Integer GetPlaceXForLineWidth(const TRect& aRect, Integer line_pixels, TCVAlignment aligned) const;
  TPoint DefaultRectPlace(const TRect& aRect, TBiDiMode Bidi) const;

 private:
  void DrawOverLongWord(const TWordChunk& chunk, TCanvas& canvas, const TRect& R, Integer X, Integer Y);

  TSearchWordItems* otherswlist_ = nullptr;
  std::unique_ptr<TSearchWordItems> fSearchlist_;
  std::unique_ptr<TExtraFontList> defaultExtraFontList_;
  const TExtraFontList* concExtraFontList_ = nullptr;
  bool list_rtl_ = false;
};

// Small painting routines.
bool IsANumber(const string& s);
Integer EllipsisOutputALine(TCanvas& canvas, const string& s, const TRect& R, Integer width);
void PutStringAsFilename(const TRect& R, TCanvas& canvas, const string& s);
void TransparentPutAString(TBiDiMode Bidi, const TRect& R, TCanvas& canvas, TPoint& P, const string& s,
                           bool as_filename);
bool ColourOrTypeFacesDifferent(const TExtraFontRec& a, const TExtraFontRec& b);
Cardinal GetMyTextFlags(TBiDiMode Bidi);
inline Integer GetMyDisplayMargins(Integer w, bool applies) { return applies ? w : 0; }
TPoint ComputedRectDeadCentre(const TRect& R, Integer height);
Integer ComputedTextDisplacement(TCanvas& canvas, Integer n);
Integer ComputedTextHeight(TCanvas& canvas);
TSize CanvasPixelWidthAndHeight(const string& s, TCanvas& canvas);
TSize CanvasPixelWidthAndHeight(const string& s, TCanvas& canvas, bool add_for_spaces);
TFontStyles TypeFaceToFontStyles(TMy_typefaces t);
TFontStyles LargerTypeFaceToFontStyles(TMy_typefaces a, TMy_typefaces b);
TMy_typefaces LargerOfTwoTypeFaces(TMy_typefaces a, TMy_typefaces b);
// Raises std::runtime_error("error setting font style") when refused.
void TryToSetFontStyle(TCanvas& canvas, TFontStyles styles);
void ShiftUpLinePixels(Integer& X, const TWordChunk& chunk, TBiDiMode Bidi);

}  // namespace cv
