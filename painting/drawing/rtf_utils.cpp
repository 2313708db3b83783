/*
 * Colours and scrolls text in a rich-edit control through TRichEditControl, and implements that
 * interface in memory for TMemoryRichEdit. Searching works on a lower-cased copy of the text with
 * carriage returns removed. Folding keeps every UTF-16 unit in place, so a position found in the
 * copy is also a position in the control.
 */
#include "painting/drawing/rtf_utils.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/my_kpsmall.h"

namespace cv {

namespace {

string WithoutCarriageReturns(const string& s) {
  string out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (c != u'\r') out.push_back(c);
  return out;
}

// Surrogates are left as they are and every other unit is lower-cased on its own, so the result
// has the same length as its input.
string Folded(std::u16string_view s) {
  string out(s);
  for (char16_t& c : out)
    if (!U16_IS_SURROGATE(c)) c = static_cast<char16_t>(u_tolower(c));
  return out;
}

// U16_GET reads the whole code point even when i falls on either half of a surrogate pair.
bool IsLetterAt(const string& s, std::size_t i) {
  UChar32 c;
  U16_GET(s.data(), 0, i, s.size(), c);
  return u_isalpha(c) != 0;
}

bool IsWordCharAt(const string& s, std::size_t i) {
  UChar32 c;
  U16_GET(s.data(), 0, i, s.size(), c);
  return u_isalnum(c) != 0 || c == u'_';
}

// Word characters are letters, digits and underscore; the start and the end of the text count as
// boundaries.
bool WholeWordAt(const string& s, std::size_t p, std::size_t n) {
  if (p > 0 && IsWordCharAt(s, p - 1)) return false;
  if (p + n < s.size() && IsWordCharAt(s, p + n)) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The in-memory control

TMemoryRichEdit::TMemoryRichEdit(const string& text) { SetText(text); }

void TMemoryRichEdit::SetText(const string& text) {
  text_ = text;
  formats_.assign(WithoutCarriageReturns(text).size(), CharFormat{});
}

TMemoryRichEdit::CharFormat TMemoryRichEdit::Format(Integer position) const {
  if (position < 0 || position >= static_cast<Integer>(formats_.size())) return CharFormat{};
  return formats_[static_cast<std::size_t>(position)];
}

void TMemoryRichEdit::SetRedraw(bool on) {
  redraw = on;
  ++redraw_switches;
}

void TMemoryRichEdit::SetSelection(Integer start, Integer length) {
  const Integer size = static_cast<Integer>(formats_.size());
  // Clamps to the text: with 10 characters, start 8 and length 5 select only positions 8 and 9.
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
}

void TMemoryRichEdit::SetSelectionFont(TColor colour, TFontStyles styles) {
  for (Integer i = sel_start_; i < sel_start_ + sel_length_; ++i) {
    formats_[static_cast<std::size_t>(i)].colour = colour;
    formats_[static_cast<std::size_t>(i)].styles = styles;
  }
}

void TMemoryRichEdit::SetSelectionBackColour(TColor colour) {
  for (Integer i = sel_start_; i < sel_start_ + sel_length_; ++i) formats_[static_cast<std::size_t>(i)].back = colour;
}

void TMemoryRichEdit::LineScroll(Integer lines) {
  first_visible = std::max(0, first_visible + lines);
  scrolled_lines += lines;
}

Integer TMemoryRichEdit::LineOf(Integer position) const {
  const string plain = WithoutCarriageReturns(text_);
  const auto end = plain.begin() + std::clamp<Integer>(position, 0, static_cast<Integer>(plain.size()));
  return static_cast<Integer>(std::count(plain.begin(), end, u'\n'));
}

void TMemoryRichEdit::ScrollCaret() {
  const Integer line = LineOf(caret);
  const Integer visible = font_height != 0 ? std::max(1, client_height / std::abs(font_height)) : 1;
  if (line < first_visible)
    first_visible = line;
  else if (line >= first_visible + visible)
    first_visible = line - visible + 1;
}

// ---------------------------------------------------------------------------
// Routines

void SetRicheditMargins(TRichEditControl& edit, Integer left, Integer right) { edit.SetMargins(left, right); }

void RichEdit_SetSelBgColor(TRichEditControl& edit, TColor colour) { edit.SetSelectionBackColour(colour); }

void RichEdit_ColourASection(TRichEditControl& edit, TColor font_colour, TColor back_colour,
                             const T3_longint_rec& section, TFontStyles styles) {
  edit.SetSelection(section.long0, section.long1);
  edit.SetSelectionFont(font_colour, styles);
  RichEdit_SetSelBgColor(edit, back_colour);
}

void CentreLineVerticallyInEdit(TRichEditControl& edit, Integer line) {
  const Integer font_height = std::abs(edit.FontHeight());
  const Integer visible =
      font_height == 0 ? 1 : static_cast<Integer>(std::lround(static_cast<double>(edit.ClientHeight()) / font_height));
  const Integer target =
      visible <= 1 ? line : std::max<Integer>(0, line - static_cast<Integer>(std::lround(visible / 2.0)) + 1);
  const Integer first = edit.FirstVisibleLine();
  if (first != target) edit.LineScroll(target - first);
}

void RichEdit_ScrollToPOsition(TRichEditControl& edit, Integer pos) {
  // A negative position or a hidden control leaves focus and caret untouched.
  if (pos < 0 || !edit.Showing()) return;
  edit.SetFocus();
  edit.SetCaret(pos);
  edit.ScrollCaret();
}

Integer RichEdit_ColourAllTheseWords(TRichEditControl& edit, const string& start_text, TColor font_colour,
                                     TColor back_colour, TColor avoid_font_colour, TColor avoid_back_colour,
                                     TFontStyles styles, TFontStyles avoid_styles, const TSimpleSearchlist* words,
                                     T3LongintList* positions, const std::function<void(Integer)>& progress,
                                     bool& busy) {
  Integer result = -1;
  if (words == nullptr || words->Count() == 0 || positions == nullptr) return result;
  busy = true;
  positions->Clear();
  const string text = WithoutCarriageReturns(edit.Text());
  const string folded = Folded(text);
  // Redraw stays off while colouring and is switched back on at the end, even when busy stops the
  // loop early.
  edit.SetRedraw(false);

  // Occurrences that end at or before the end of start_text stay uncoloured.
  Integer start_end = -1;
  if (!start_text.empty()) {
    const string needle = Folded(WithoutCarriageReturns(start_text));
    for (std::size_t p = folded.find(needle); p != string::npos; p = folded.find(needle, p + 1))
      if (WholeWordAt(text, p, needle.size())) {
        // Index of the last character of start_text's first whole-word occurrence; -1 leaves every
        // occurrence colourable.
        start_end = static_cast<Integer>(p + needle.size()) - 1;
        break;
      }
  }

  const Integer count = words->Count();
  for (Integer k = 0; k < count && busy; ++k) {
    // Percentage before word k; with 4 words the calls get 0, 25, 50 and 75.
    if (progress) progress(k * 100 / count);
    MyYieldProcess();
    // Checked again because the yield can let other code clear busy.
    if (!busy) break;
    const TSimpleSearch_rec w = words->GetAValue(k);
    const string needle = Folded(WithoutCarriageReturns(w.seek));
    if (needle.empty()) continue;
    const bool left = w.flags.Has(myLeftBounded), right = w.flags.Has(myRightBounded);
    const bool whole = left && right;
    const bool avoid = w.flags.Has(mySW_To_Avoid);
    // Each search step starts after the previous match, so occurrences never overlap: "aa" in
    // "aaa" is found only at 0.
    for (std::size_t p = folded.find(needle); p != string::npos; p = folded.find(needle, p + needle.size())) {
      const std::size_t e = p + needle.size();
      // With both bounds the whole-word test applies, so digits and underscore also join words.
      // With one bound, only a letter on that side rejects: left-bounded "cat" is refused in
      // "xcat" but accepted in "1cat".
      bool accepted;
      if (whole)
        accepted = WholeWordAt(text, p, needle.size());
      else
        accepted = !((right && e < text.size() && IsLetterAt(text, e)) || (left && p > 0 && IsLetterAt(text, p - 1)));
      // A rejected occurrence is passed over; the search goes on after it.
      if (!accepted) continue;
      const T3_longint_rec found{static_cast<Integer>(p), static_cast<Integer>(needle.size()), k};
      positions->AddOne(found);
      // Every accepted occurrence is recorded, but it is coloured only if its last character lies
      // after start_end.
      if (static_cast<Integer>(e) - 1 > start_end) {
        if (avoid)
          RichEdit_ColourASection(edit, avoid_font_colour, avoid_back_colour, found, avoid_styles);
        else
          RichEdit_ColourASection(edit, font_colour, back_colour, found, styles);
      }
    }
    // Refreshed after each word from the first entry of positions, so an early stop still reports
    // what was found.
    if (positions->Count() > 0) result = positions->GetAValue(0).long0;
  }
  busy = false;
  edit.SetRedraw(true);
  if (result >= 0) RichEdit_ScrollToPOsition(edit, result);
  return result;
}

}  // namespace cv
