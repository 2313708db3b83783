// Colouring and scrolling text in a rich-edit control, including colouring
// every occurrence of a list of search words.
//
// The control is reached through TRichEditControl, so the colouring works
// the same on a window's control and on TMemoryRichEdit, an in-memory model
// that keeps the text and every character's colours and style (used by the
// tests and by programs without a display).  Positions count UTF-16 units
// from 0 in the control's text with carriage returns taken out, as the
// control counts its characters.
#pragma once

#include <functional>
#include <vector>

#include "core/my_types_mini.h"
#include "lists/typed/typed_lists.h"
#include "lists/typed/typed_lists_records.h"
#include "platform/canvas.h"

namespace cv {

class TRichEditControl {
 public:
  virtual ~TRichEditControl() = default;
  // The whole text as the control gives it (line ends CR LF or LF).
  virtual string Text() = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void SetSelection(Integer start, Integer length) = 0;
  virtual void SetSelectionFont(TColor colour, TFontStyles styles) = 0;
  virtual void SetSelectionBackColour(TColor colour) = 0;
  virtual void SetMargins(Integer left, Integer right) = 0;
  virtual Integer ClientHeight() = 0;
  // The font's height in pixels; negative as a character height.
  virtual Integer FontHeight() = 0;
  virtual Integer FirstVisibleLine() = 0;
  virtual void LineScroll(Integer lines) = 0;
  virtual bool Showing() = 0;
  virtual void SetFocus() = 0;
  virtual void SetCaret(Integer position) = 0;
  virtual void ScrollCaret() = 0;
};

// The in-memory control.
class TMemoryRichEdit : public TRichEditControl {
 public:
  struct CharFormat {
    TColor colour = 0;
    TColor back = 0xFFFFFF;
    TFontStyles styles = 0;
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
  };
  explicit TMemoryRichEdit(const string& text = {});

  void SetText(const string& text);
  // Format of the character at a position (carriage returns not counted).
  CharFormat Format(Integer position) const;

  string Text() override { return text_; }
  void SetRedraw(bool on) override;
  void SetSelection(Integer start, Integer length) override;
  void SetSelectionFont(TColor colour, TFontStyles styles) override;
  void SetSelectionBackColour(TColor colour) override;
  void SetMargins(Integer left, Integer right) override { margins_ = {left, right}; }
  Integer ClientHeight() override { return client_height; }
  Integer FontHeight() override { return font_height; }
  Integer FirstVisibleLine() override { return first_visible; }
  void LineScroll(Integer lines) override;
  bool Showing() override { return showing; }
  void SetFocus() override { focused = true; }
  void SetCaret(Integer position) override { caret = position; }
  void ScrollCaret() override;

  Integer client_height = 300;
  Integer font_height = -15;
  Integer first_visible = 0;
  bool showing = true;
  bool focused = false;
  Integer caret = 0;
  bool redraw = true;
  Integer redraw_switches = 0;
  Integer scrolled_lines = 0;
  std::pair<Integer, Integer> margins_{0, 0};

 private:
  Integer LineOf(Integer position) const;
  string text_;
  std::vector<CharFormat> formats_;  // one per character, carriage returns left out
  Integer sel_start_ = 0, sel_length_ = 0;
};

void SetRicheditMargins(TRichEditControl& edit, Integer left, Integer right);
void RichEdit_SetSelBgColor(TRichEditControl& edit, TColor colour);
// section: long0 the start, long1 the length.
void RichEdit_ColourASection(TRichEditControl& edit, TColor font_colour, TColor back_colour,
                             const T3_longint_rec& section, TFontStyles styles);
// Scrolls so that `line` stands in the middle of the visible lines.  A font
// height of 0 counts as one visible line.
void CentreLineVerticallyInEdit(TRichEditControl& edit, Integer line);
void RichEdit_ScrollToPOsition(TRichEditControl& edit, Integer pos);

// Colours every occurrence of every word of `words` (plain search words
// with their flags) and records each as (position, length, word index) in
// `positions`.  Occurrences that end at or before the end of start_text
// (found as a whole word; nothing when empty) are recorded but not coloured.
// An occurrence that the boundary test rejects is skipped and the search
// goes on after it.  progress, when set, gets a percentage before each word;
// the loop yields between words and stops when busy is cleared.  Returns the
// position of the first recorded occurrence, or -1.
Integer RichEdit_ColourAllTheseWords(TRichEditControl& edit, const string& start_text, TColor font_colour,
                                     TColor back_colour, TColor avoid_font_colour, TColor avoid_back_colour,
                                     TFontStyles styles, TFontStyles avoid_styles, const TSimpleSearchlist* words,
                                     T3LongintList* positions, const std::function<void(Integer)>& progress,
                                     bool& busy);

}  // namespace cv
