// The list boxes: a scrolling list of text items, one or many selected,
// drawn by the box or by its owner.
//
// TCustomListBox is the VCL's list box over the control model
// (platform/controls.h): Items is a string list whose objects belong to the
// caller; rows are ItemHeight pixels high (or, with lbOwnerDrawVariable, as
// OnMeasureItem says per item), the first row shown is TopIndex, and a
// vertical scroll bar ScrollBarWidth() wide appears at the right edge when
// the rows do not all fit.  The client area (ClientRect) is the box less
// that scroll bar.
//
// Selection: ItemIndex is the current item (-1 for none).  With MultiSelect
// each item has its own Selected flag; without it, Selected(i) is true for
// the current item alone.  The per-item flags (Selected, and Checked of the
// check list box) belong to positions: the box's own item operations
// (AddItem, InsertItem, DeleteItem, Clear, SetSorted) keep them with their
// items; a caller that changes Items() directly keeps the flags by position
// (flags past the end are dropped, new positions start unset).
//
// Painting: Paint draws the rows from TopIndex down, each through DrawItem
// (OnDrawItem when assigned and the style is owner-drawn, else the box's own
// drawing), fills what is left below the last row with the box's colour and
// draws the scroll bar.  During a paint Canvas() is the canvas painted on,
// with the box's font; outside a paint it is the measuring canvas
// (SetMeasureCanvas, or a recording canvas of fixed metrics when none was
// given), so that a handler can measure text at any time.
//
// Input, as the host sends it: a left-button press selects the item under
// the point (with MultiSelect it toggles that item's flag) and fires OnClick
// on release (a press on the scroll bar pages or drags the thumb instead); the wheel scrolls three rows per notch (WParam's high word is
// the signed delta, 120 a notch, positive away from the user); keys Up,
// Down, Prior, Next, Home and End move the current item and keep it in
// view.  Every change of the selection by the user fires OnSelectionChange.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/types.h"

namespace cv {

enum TListBoxStyle : Byte { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// The state of a row being drawn: bits of TOwnerDrawStateBit.
enum TOwnerDrawStateBit : Byte { odSelected = 1, odFocused = 2, odDisabled = 4, odChecked = 8 };
using TOwnerDrawState = Byte;

class TCustomListBox;

using TDrawItemEvent =
    std::function<void(TWinControl& control, Integer index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TWinControl& control, Integer index, Integer& height)>;

class TCustomListBox : public TWinControl {
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  // The items: texts with the caller's object pointers.
  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  Integer Count() const { return items_.Count(); }
  // Item operations that keep the per-item flags with their items.  AddItem
  // answers the index the item got (its sorted place when Sorted).
  Integer AddItem(const string& s, void* object = nullptr);
  void InsertItem(Integer index, const string& s, void* object = nullptr);  // not when Sorted
  void DeleteItem(Integer index);                                             // ignored out of range
  // Takes every item of `strings` (texts and objects); flags cleared.
  void AssignItems(const TStringList& strings);
  // No items, nothing selected, TopIndex 0.
  virtual void Clear();

  // The current item, -1 for none.  Setting a value outside the items
  // selects none; setting one scrolls it into view.  Without MultiSelect it
  // is the one selected item.
  Integer ItemIndex() const;
  void SetItemIndex(Integer index);
  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value);
  // False outside the items.
  bool Selected(Integer index) const;
  void SetSelected(Integer index, bool value);
  Integer SelCount() const;
  void ClearSelection();

  bool Sorted() const { return items_.Sorted(); }
  // Sorts the items (the list's comparison, ASCII case ignored) and keeps
  // them sorted; the flags move with their items.
  void SetSorted(bool value);

  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle style);
  // The row height of the standard and fixed styles (at least 1).
  Integer ItemHeight() const { return item_height_; }
  void SetItemHeight(Integer height);
  // The height of row `index`: OnMeasureItem's answer with
  // lbOwnerDrawVariable (starting from ItemHeight, at least 1), else
  // ItemHeight.
  Integer RowHeight(Integer index);

  // Scrolling.  TopIndex is kept within 0 .. the last index that still
  // fills the client area.
  Integer TopIndex() const { return top_index_; }
  void SetTopIndex(Integer index);
  // The rows that fit whole in the client area from TopIndex (at least 1
  // when there is any item).
  Integer VisibleRowCount();
  // The largest TopIndex.
  Integer MaxTopIndex();
  // Scrolls by rows (negative: up).
  void ScrollBy(Integer rows);
  // Brings `index` into view, scrolling as little as possible.
  void MakeVisible(Integer index);
  // Whether the scroll bar shows (the rows do not all fit) and its width.
  bool ScrollBarShowing();
  static constexpr Integer ScrollBarWidth() { return 16; }
  // The scroll bar's thumb in client coordinates (empty without a bar).  A
  // press on the bar above or below it scrolls a page; dragging it scrolls
  // to where it is dropped.
  TRect ScrollThumbRect();
  TRect ClientRect() const override;

  // The rectangle of row `index` in client coordinates (empty when it is
  // not in view) and the item under a client point (-1 when none; with
  // `existing` false a point below the last row answers Count()).
  TRect ItemRect(Integer index);
  Integer ItemAtPos(TPoint p, bool existing = true);

  // Canvas for measuring and drawing (see the top of this file).  The box
  // does not own a canvas it is given; null restores the built-in one.
  TCanvas& Canvas();
  void SetMeasureCanvas(TCanvas* canvas);

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  std::function<void(TCustomListBox& sender)> OnSelectionChange;

  void Paint(TCanvas& canvas) override;

  // Draws one row: OnDrawItem for the owner-drawn styles when assigned,
  // otherwise DefaultDrawItem.  Called with Canvas() set.
  virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
  // The box's own row: the brush filled (selection colours when selected),
  // the text at rect.Left + 2, vertically at the top.
  void DefaultDrawItem(Integer index, const TRect& rect, TOwnerDrawState state);

  // Colours of selected rows in the default drawing.
  TColor SelectionColor() const { return selection_color_; }
  void SetSelectionColor(TColor c) { selection_color_ = c; }
  TColor SelectionTextColor() const { return selection_text_color_; }
  void SetSelectionTextColor(TColor c) { selection_text_color_ = c; }

 protected:
  // The flags of positions; resized lazily to Count().
  std::vector<Byte>& Flags() const;
  static constexpr Byte kSelectedFlag = 1;
  static constexpr Byte kCheckedFlag = 2;
  // Per-row painting hook after the row is drawn (the check list box draws
  // its box here).  Default: nothing.
  virtual void AfterDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {}
  // The x where the row's content starts (the check list box leaves room
  // for its box).
  virtual Integer ContentIndent() const { return 0; }
  // A click at a client point over item `index`; returns whether the click
  // was taken (the check list box toggles the box).
  virtual bool ItemClicked(Integer index, TPoint p) { return false; }
  void UserChangedSelection();
  void DrawScrollBar(TCanvas& canvas);

 private:
  void MouseDown(TPoint p);
  void MouseMove(TPoint p);
  bool ScrollBarPress(TPoint p);
  void KeyDown(Cardinal key);
  void Wheel(Integer delta);
  void SyncFlags() const;
  Integer ContentHeight();  // sum of row heights, capped at a large value

  TStringList items_;
  mutable std::vector<Byte> flags_;
  Integer item_index_ = -1;
  bool multi_select_ = false;
  TListBoxStyle style_ = lbStandard;
  Integer item_height_ = 16;
  Integer top_index_ = 0;
  bool bar_pressed_ = false;   // the press was on the scroll bar
  bool thumb_dragged_ = false;
  Integer thumb_grab_ = 0;     // where the thumb was taken, from its top
  TColor selection_color_ = 0x6B2408;       // the dark blue of highlighted rows
  TColor selection_text_color_ = 0xFFFFFF;
  TCanvas* paint_canvas_ = nullptr;
  TCanvas* measure_canvas_ = nullptr;
  std::unique_ptr<TCanvas> own_measure_canvas_;
};

class TListBox : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;
};

// A list box with a check box in front of each item: clicking the box (or
// the space key) toggles the current item's Checked flag and fires
// OnClickCheck.
class TCheckListBox : public TCustomListBox {
 public:
  explicit TCheckListBox(TComponent* owner);

  // False outside the items.
  bool Checked(Integer index) const;
  void SetChecked(Integer index, bool value);

  std::function<void(TCheckListBox& sender)> OnClickCheck;

  static constexpr Integer CheckBoxSize() { return 13; }

 protected:
  void AfterDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
  Integer ContentIndent() const override { return CheckBoxSize() + 4; }
  bool ItemClicked(Integer index, TPoint p) override;
};

}  // namespace cv
