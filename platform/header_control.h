// The header control: a row of column headings ("sections") above a list.
//
// Sections lie side by side from x = 0, each as wide as its Width; a
// section's Left is the sum of the widths before it.  The header paints each
// section as a raised button with its text placed by its Alignment, or, for
// an owner-drawn section (hsOwnerDraw), calls OnDrawSection with the
// section's rectangle; during a paint Canvas() is the canvas painted on,
// with the header's font.
//
// Input, as the host sends it: pressing the left button within 3 pixels of
// a section's right edge starts dragging that edge (each mouse move sets the
// section's width, at least MinWidth, and fires OnSectionResize; releasing
// ends the drag); pressing elsewhere on a section and releasing on the same
// section fires OnSectionClick.  OnResize fires when the header's size
// changes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

enum TAlignment : Byte { taLeftJustify, taRightJustify, taCenter };
enum THeaderSectionStyle : Byte { hsText, hsOwnerDraw };

class THeaderControl;

class THeaderSection {
 public:
  const string& Text() const { return text_; }
  void SetText(std::u16string_view text);
  Integer Width() const { return width_; }
  // A negative width is taken as 0; MinWidth and MaxWidth (when not 0) bound it.
  void SetWidth(Integer width);
  // The sum of the widths of the sections before this one.
  Integer Left() const;
  Integer Right() const { return Left() + width_; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  THeaderSectionStyle Style() const { return style_; }
  void SetStyle(THeaderSectionStyle s);
  Integer MinWidth() const { return min_width_; }
  void SetMinWidth(Integer w) { min_width_ = w < 0 ? 0 : w; }
  Integer MaxWidth() const { return max_width_; }
  void SetMaxWidth(Integer w) { max_width_ = w < 0 ? 0 : w; }
  Integer Index() const { return index_; }
  THeaderControl& Header() const { return *header_; }

 private:
  friend class THeaderSections;
  THeaderSection(THeaderControl* header, Integer index) : header_(header), index_(index) {}
  THeaderControl* header_;
  Integer index_;
  string text_;
  Integer width_ = 50;
  Integer min_width_ = 0;
  Integer max_width_ = 10000;
  TAlignment alignment_ = taLeftJustify;
  THeaderSectionStyle style_ = hsText;
};

class THeaderSections {
 public:
  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Null outside 0 .. Count() - 1.
  THeaderSection* Items(Integer index) const;
  THeaderSection& operator[](Integer index) const { return *items_.at(static_cast<std::size_t>(index)); }
  // A new section at the end (width 50, left-justified, text style).
  THeaderSection& Add();
  void Delete(Integer index);  // ignored out of range
  void Clear();

 private:
  friend class THeaderControl;
  explicit THeaderSections(THeaderControl* header) : header_(header) {}
  THeaderControl* header_;
  std::vector<std::unique_ptr<THeaderSection>> items_;
};

using TDrawSectionEvent =
    std::function<void(THeaderControl& header, THeaderSection& section, const TRect& rect, bool pressed)>;
using TSectionNotifyEvent = std::function<void(THeaderControl& header, THeaderSection& section)>;

class THeaderControl : public TWinControl {
 public:
  explicit THeaderControl(TComponent* owner);
  ~THeaderControl() override;

  THeaderSections& Sections() { return sections_; }
  const THeaderSections& Sections() const { return sections_; }
  // The section under a client x, or -1.
  Integer SectionAtPos(Integer x) const;
  // The rectangle of a section in client coordinates (empty out of range).
  TRect SectionRect(Integer index) const;

  // The canvas being painted on, during a paint; null otherwise.
  TCanvas* Canvas() const { return paint_canvas_; }

  TDrawSectionEvent OnDrawSection;
  std::function<void(THeaderControl& header)> OnResize;
  TSectionNotifyEvent OnSectionResize;
  TSectionNotifyEvent OnSectionClick;

  void Paint(TCanvas& canvas) override;

  // What the user does, also reachable without the mouse: a click on a
  // section (OnSectionClick, when the index is a section), and dragging a
  // section's right edge to a width (OnSectionResize).
  void SectionClick(Integer index);
  void SectionResized(Integer index, Integer width);

 protected:
  void Resize() override;
  // The default look of a section: raised face, text by alignment.
  void DrawSectionDefault(TCanvas& canvas, THeaderSection& section, const TRect& rect, bool pressed);

 private:
  friend class THeaderSection;
  friend class THeaderSections;
  void Changed() { Invalidate(); }
  void MouseDown(TPoint p);
  void MouseMove(TPoint p);
  void MouseUp(TPoint p);

  THeaderSections sections_;
  TCanvas* paint_canvas_ = nullptr;
  Integer pressed_ = -1;   // section pressed for a click
  Integer dragging_ = -1;  // section whose edge is dragged
  Integer drag_offset_ = 0;
};

}  // namespace cv
