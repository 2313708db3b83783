/*
 * Implements a list box whose per-item state lives in flags_, a byte vector parallel to items_
 * holding the selected and checked bits. SyncFlags matches its size to the item count, so reads
 * never index past it whatever changed the list. item_index_ is checked on read and adjusted by
 * the item operations, and top_index_ is kept in range by SetTopIndex, which clamps against
 * MaxTopIndex. Rows are ItemHeight high, or measured one by one through OnMeasureItem for
 * lbOwnerDrawVariable. Mouse, key, wheel and size messages lead to MouseDown, KeyDown, Wheel and
 * SetTopIndex, and the scroll bar is drawn and hit-tested here.
 */
#include "platform/list_box.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/canvas_recording.h"

namespace cv {

namespace {

// Sums of row heights are capped so that no sum overflows.
constexpr Integer kHeightCap = std::numeric_limits<Integer>::max() / 2;

}  // namespace

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 121, 97);
  SetMessageHandler(WM_LBUTTONDOWN, [this](TMessage& m) { MouseDown(LParamToPoint(m.LParam)); });
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) {
    const TPoint p = LParamToPoint(m.LParam);
    thumb_dragged_ = false;
    // A press that hit the scroll bar ends here: exchange clears bar_pressed_ and skips OnClick,
    // so scrolling is not reported as a click.
    if (std::exchange(bar_pressed_, false)) return;
    // OnClick fires for any other release on an enabled box, including one below the last item.
    if (Enabled() && OnClick) OnClick(*this, p.X, p.Y);
  });
  SetMessageHandler(WM_MOUSEMOVE, [this](TMessage& m) { MouseMove(LParamToPoint(m.LParam)); });
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) { KeyDown(static_cast<Cardinal>(m.WParam)); });
  SetMessageHandler(WM_MOUSEWHEEL, [this](TMessage& m) {
    // The wheel delta is the high word of WParam read as signed 16 bits: 0xFF88 gives -120.
    Wheel(static_cast<SmallInt>(static_cast<Word>((m.WParam >> 16) & 0xFFFF)));
  });
  // MaxTopIndex depends on Height, so a resize clamps the top row again.
  SetMessageHandler(WM_SIZE, [this](TMessage&) { SetTopIndex(top_index_); });
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::SyncFlags() const {
  const auto n = static_cast<std::size_t>(items_.Count());
  // Only the count is matched: new flags start at 0, and shrinking drops flags from the end.
  if (flags_.size() != n) flags_.resize(n, 0);
}

std::vector<Byte>& TCustomListBox::Flags() const {
  SyncFlags();
  return flags_;
}

Integer TCustomListBox::AddItem(const string& s, void* object) {
  SyncFlags();
  const Integer before = items_.Count();
  const Integer index = items_.AddObject(s, object);
  // When the count did not grow, the flags and the current item are left as they were.
  if (items_.Count() == before) return index;  // a duplicate the list ignored
  flags_.insert(flags_.begin() + index, Byte{0});
  // A sorted list can insert in the middle: with item_index_ 4 and the new item at 2, the current
  // item becomes 5.
  if (item_index_ >= index) ++item_index_;
  Invalidate();
  return index;
}

void TCustomListBox::InsertItem(Integer index, const string& s, void* object) {
  SyncFlags();
  items_.InsertObject(index, s, object);  // the list checks the index
  flags_.insert(flags_.begin() + index, Byte{0});
  // As in AddItem, a current item at or after the insertion point moves down one.
  if (item_index_ >= index) ++item_index_;
  Invalidate();
}

void TCustomListBox::DeleteItem(Integer index) {
  if (index < 0 || index >= items_.Count()) return;
  SyncFlags();
  items_.Delete(index);
  flags_.erase(flags_.begin() + index);
  // Deleting the current item leaves no current item; a later current item moves up one.
  if (item_index_ == index) {
    item_index_ = -1;
  } else if (item_index_ > index) {
    --item_index_;
  }
  // Fewer rows can lower MaxTopIndex, so the top row is clamped again.
  SetTopIndex(top_index_);
  Invalidate();
}

void TCustomListBox::AssignItems(const TStringList& strings) {
  items_.BeginUpdate();
  items_.Clear();
  for (Integer i = 0; i < strings.Count(); ++i) items_.AddObject(strings.Strings(i), strings.Objects(i));
  items_.EndUpdate();
  // Resets every flag, which clears both the selection and the checks.
  flags_.assign(static_cast<std::size_t>(items_.Count()), 0);
  item_index_ = -1;
  top_index_ = 0;
  Invalidate();
}

void TCustomListBox::Clear() {
  items_.Clear();
  flags_.clear();
  item_index_ = -1;
  top_index_ = 0;
  Invalidate();
}

Integer TCustomListBox::ItemIndex() const {
  // Checked on read because the list can shrink without going through DeleteItem.
  return item_index_ >= 0 && item_index_ < items_.Count() ? item_index_ : -1;
}

void TCustomListBox::SetItemIndex(Integer index) {
  SyncFlags();
  if (index < 0 || index >= items_.Count()) index = -1;
  if (!multi_select_) {
    // With single selection the only selected bit belongs to the current item, so all bits are
    // cleared first. With multi-select the other selections stay, and the index only moves the
    // current item without selecting it.
    for (Byte& f : flags_) f = static_cast<Byte>(f & ~kSelectedFlag);
  }
  item_index_ = index;
  if (index >= 0) {
    if (!multi_select_) flags_[static_cast<std::size_t>(index)] |= kSelectedFlag;
    // Scrolls so the new current row shows.
    MakeVisible(index);
  }
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (multi_select_ == value) return;
  multi_select_ = value;
  SyncFlags();
  // Either way only the current item stays selected.
  for (Byte& f : flags_) f = static_cast<Byte>(f & ~kSelectedFlag);
  const Integer cur = ItemIndex();
  if (cur >= 0) flags_[static_cast<std::size_t>(cur)] |= kSelectedFlag;
  Invalidate();
}

bool TCustomListBox::Selected(Integer index) const {
  if (index < 0 || index >= items_.Count()) return false;
  // Single selection is answered from ItemIndex, not from the flags.
  if (!multi_select_) return index == ItemIndex();
  SyncFlags();
  return (flags_[static_cast<std::size_t>(index)] & kSelectedFlag) != 0;
}

void TCustomListBox::SetSelected(Integer index, bool value) {
  if (index < 0 || index >= items_.Count()) return;
  if (!multi_select_) {
    // Selecting makes the item current. Deselecting clears the current item only when it is this
    // one; otherwise nothing changes.
    if (value) {
      SetItemIndex(index);
    } else if (index == ItemIndex()) {
      SetItemIndex(-1);
    }
    return;
  }
  SyncFlags();
  Byte& f = flags_[static_cast<std::size_t>(index)];
  f = static_cast<Byte>(value ? (f | kSelectedFlag) : (f & ~kSelectedFlag));
  Invalidate();
}

Integer TCustomListBox::SelCount() const {
  if (!multi_select_) return ItemIndex() >= 0 ? 1 : 0;
  SyncFlags();
  return static_cast<Integer>(
      std::count_if(flags_.begin(), flags_.end(), [](Byte f) { return (f & kSelectedFlag) != 0; }));
}

void TCustomListBox::ClearSelection() {
  SyncFlags();
  for (Byte& f : flags_) f = static_cast<Byte>(f & ~kSelectedFlag);
  // Clears only the selected bits, so checks survive; the current item is dropped too.
  item_index_ = -1;
  Invalidate();
}

void TCustomListBox::SetSorted(bool value) {
  if (items_.Sorted() == value) return;
  if (!value) {
    // Unsorting keeps the current order.
    items_.SetSorted(false);
    return;
  }
  // Carry each item's flags (and the current item) through the sort: the
  // objects are swapped for tags, sorted, and put back.
  SyncFlags();
  const Integer n = items_.Count();
  struct Tag {
    void* object;
    Byte flags;
    bool current;
  };
  std::vector<Tag> tags(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    tags[static_cast<std::size_t>(i)] = {items_.Objects(i), flags_[static_cast<std::size_t>(i)], i == item_index_};
    // The objects are replaced by pointers into tags, which lives until this function returns. The
    // sort moves each string with its object, so each tag follows its string.
    items_.SetObject(i, &tags[static_cast<std::size_t>(i)]);
  }
  items_.SetSorted(true);
  // The current item is found again by the tag that carries current.
  item_index_ = -1;
  for (Integer i = 0; i < items_.Count(); ++i) {
    auto* t = static_cast<Tag*>(items_.Objects(i));
    items_.SetObject(i, t->object);
    flags_[static_cast<std::size_t>(i)] = t->flags;
    if (t->current) item_index_ = i;
  }
  // Drops trailing flags if the sorted list holds fewer items than before.
  flags_.resize(static_cast<std::size_t>(items_.Count()));
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
  style_ = style;
  SetTopIndex(top_index_);
  Invalidate();
}

void TCustomListBox::SetItemHeight(Integer height) {
  // At least 1, so the divisions by item_height_ in MaxTopIndex, VisibleRowCount and ItemAtPos
  // never divide by zero.
  item_height_ = std::max<Integer>(1, height);
  SetTopIndex(top_index_);
  Invalidate();
}

Integer TCustomListBox::RowHeight(Integer index) {
  // Heights are uniform unless the style is lbOwnerDrawVariable, OnMeasureItem is set and the
  // index is valid; the handler starts from item_height_.
  if (style_ != lbOwnerDrawVariable || !OnMeasureItem || index < 0 || index >= items_.Count()) {
    return item_height_;
  }
  Integer h = item_height_;
  OnMeasureItem(*this, index, h);
  // 0 or a negative height becomes 1, so every row moves y forward.
  return std::clamp<Integer>(h, 1, 32767);
}

Integer TCustomListBox::ContentHeight() {
  const Integer n = items_.Count();
  if (style_ != lbOwnerDrawVariable) {
    // Multiplied in Int64, then capped: 3,000,000 items of 1000 pixels stop at kHeightCap.
    const Int64 total = static_cast<Int64>(n) * item_height_;
    return static_cast<Integer>(std::min<Int64>(total, kHeightCap));
  }
  Int64 total = 0;
  // Measuring stops once the cap is reached, so a huge list is not measured to its end.
  for (Integer i = 0; i < n && total < kHeightCap; ++i) total += RowHeight(i);
  return static_cast<Integer>(std::min<Int64>(total, kHeightCap));
}

bool TCustomListBox::ScrollBarShowing() {
  // Compares against the full Height, so the bar shows when the rows are taller than the box.
  return items_.Count() > 0 && ContentHeight() > Height();
}

TRect TCustomListBox::ClientRect() const {
  // The scroll bar's presence needs the row heights, which a const call
  // cannot measure for variable rows: those count as ItemHeight here.
  const Int64 content = static_cast<Int64>(items_.Count()) * item_height_;
  const bool bar = items_.Count() > 0 && content > Height();
  // The width never goes below 0, even when the box is narrower than the scroll bar.
  return TRect{0, 0, std::max<Integer>(0, Width() - (bar ? ScrollBarWidth() : 0)), Height()};
}

Integer TCustomListBox::MaxTopIndex() {
  const Integer n = items_.Count();
  if (n == 0) return 0;
  const Integer h = Height();
  if (style_ != lbOwnerDrawVariable) {
    // A height of 97 with rows of 16 fits 6 rows, so 10 items give a maximum top of 4. At least
    // one row is assumed, so a box shorter than a row can still scroll to the last item.
    const Integer rows = std::max<Integer>(1, h / item_height_);
    return std::max<Integer>(0, n - rows);
  }
  // From the end: as many rows as fit whole.
  Int64 used = 0;
  Integer i = n - 1;
  for (; i >= 0; --i) {
    used += RowHeight(i);
    if (used > h) break;
  }
  // Rows of 30 in a box of 97: summing from the end, the loop breaks at i 0 with 120, so the top
  // is 1. If even the last row is too tall, i stays n - 1 and n is clamped to n - 1. If every row
  // fits, i ends at -1 and the top is 0.
  return std::clamp<Integer>(i + 1, 0, n - 1);
}

void TCustomListBox::SetTopIndex(Integer index) {
  const Integer top = std::clamp<Integer>(index, 0, MaxTopIndex());
  // An unchanged top returns early without a repaint.
  if (top == top_index_) return;
  top_index_ = top;
  Invalidate();
}

Integer TCustomListBox::VisibleRowCount() {
  const Integer n = items_.Count();
  if (n == 0) return 0;
  const Integer h = Height();
  if (style_ != lbOwnerDrawVariable) {
    // Counts rows that fit whole, at least 1 and no more than the rows from the top to the end.
    return std::clamp<Integer>(h / item_height_, 1, n - top_index_);
  }
  Int64 used = 0;
  Integer rows = 0;
  for (Integer i = top_index_; i < n; ++i) {
    used += RowHeight(i);
    // A row cut off by the bottom edge is not counted, but the result is still at least 1.
    if (used > h) break;
    ++rows;
  }
  return std::max<Integer>(1, rows);
}

void TCustomListBox::ScrollBy(Integer rows) {
  const Int64 target = static_cast<Int64>(top_index_) + rows;
  // Summed in Int64 so a large step cannot overflow. The value is clamped at 0 here, and
  // SetTopIndex clamps it from above.
  SetTopIndex(static_cast<Integer>(std::clamp<Int64>(target, 0, std::numeric_limits<Integer>::max())));
}

void TCustomListBox::MakeVisible(Integer index) {
  if (index < 0 || index >= items_.Count()) return;
  if (index < top_index_) {
    // An item above the view becomes the top row.
    SetTopIndex(index);
    return;
  }
  const Integer rows = VisibleRowCount();
  if (index >= top_index_ + rows) {
    if (style_ != lbOwnerDrawVariable) {
      // An item below the view becomes the last visible row: index 20 with 6 rows gives top 15.
      SetTopIndex(index - rows + 1);
    } else {
      // The smallest top that shows `index` whole.
      const Integer h = Height();
      Int64 used = 0;
      Integer top = index;
      for (; top >= 0; --top) {
        used += RowHeight(top);
        if (used > h) break;
      }
      // The same backward sum as MaxTopIndex. The min with index keeps a row taller than the box
      // at the top.
      SetTopIndex(std::min<Integer>(top + 1, index));
    }
  }
}

TRect TCustomListBox::ItemRect(Integer index) {
  // Rows above the view or past the end get an empty rectangle, and so do rows starting at or
  // below the bottom.
  if (index < top_index_ || index >= items_.Count()) return TRect{0, 0, 0, 0};
  const Integer w = ClientRect().Width();
  if (style_ != lbOwnerDrawVariable) {
    const Int64 top = static_cast<Int64>(index - top_index_) * item_height_;
    if (top >= Height()) return TRect{0, 0, 0, 0};
    // A row partly below the bottom keeps its full height.
    return TRect{0, static_cast<Integer>(top), w, static_cast<Integer>(top) + item_height_};
  }
  Integer y = 0;
  for (Integer i = top_index_; i < index; ++i) {
    y += RowHeight(i);
    if (y >= Height()) return TRect{0, 0, 0, 0};
  }
  return TRect{0, y, w, y + RowHeight(index)};
}

Integer TCustomListBox::ItemAtPos(TPoint p, bool existing) {
  const Integer n = items_.Count();
  // Points outside the client area, which excludes the scroll bar, give -1 when existing is true
  // and Count otherwise.
  if (p.X < 0 || p.X >= ClientRect().Width() || p.Y < 0 || p.Y >= Height()) return existing ? -1 : n;
  Integer index = n;
  if (style_ != lbOwnerDrawVariable) {
    // With y 35, rows of 16 and top 3, the index is 3 + 2 = 5.
    const Int64 i = static_cast<Int64>(top_index_) + p.Y / item_height_;
    index = i < n ? static_cast<Integer>(i) : n;
  } else {
    Integer y = 0;
    for (Integer i = top_index_; i < n; ++i) {
      const Integer h = RowHeight(i);
      if (p.Y < y + h) {
        index = i;
        break;
      }
      y += h;
    }
  }
  // A point below the last item gives -1 or Count, as for points outside.
  if (index >= n) return existing ? -1 : n;
  return index;
}

TCanvas& TCustomListBox::Canvas() {
  // While painting this is the paint canvas. Otherwise it is the canvas given to SetMeasureCanvas,
  // or the box's own 1 x 1 recording canvas with recording off, made once.
  TCanvas* c = paint_canvas_ != nullptr ? paint_canvas_ : measure_canvas_;
  if (c == nullptr) {
    if (!own_measure_canvas_) own_measure_canvas_ = std::make_unique<TRecordingCanvas>(1, 1);
    static_cast<TRecordingCanvas&>(*own_measure_canvas_).Recording = false;
    c = own_measure_canvas_.get();
  }
  // Outside Paint the font is reset to the box's font; Paint sets it itself for each row.
  if (paint_canvas_ == nullptr) c->Font = Font().Data();
  return *c;
}

void TCustomListBox::SetMeasureCanvas(TCanvas* canvas) { measure_canvas_ = canvas; }

void TCustomListBox::Paint(TCanvas& canvas) {
  // Saved and restored so Canvas() returns the canvas being painted while DrawItem and OnDrawItem
  // run.
  TCanvas* saved = std::exchange(paint_canvas_, &canvas);
  canvas.Font = Font().Data();
  const Integer n = items_.Count();
  const Integer h = Height();
  const Integer w = ClientRect().Width();
  Integer y = 0;
  SyncFlags();
  // Rows are drawn from the top until y reaches Height; the last row can be cut off.
  for (Integer i = top_index_; i < n && y < h; ++i) {
    const Integer rh = RowHeight(i);
    const TRect r{0, y, w, y + rh};
    TOwnerDrawState state = 0;
    if (Selected(i)) state |= odSelected;
    if (i == ItemIndex()) state |= odFocused;
    if (!Enabled()) state |= odDisabled;
    if ((flags_[static_cast<std::size_t>(i)] & kCheckedFlag) != 0) state |= odChecked;
    // Reset for each row so font changes made by one row's drawing do not carry into the next.
    canvas.Font = Font().Data();
    DrawItem(i, r, state);
    // AfterDrawItem draws over the finished row; TCheckListBox draws its check box there.
    AfterDrawItem(i, r, state);
    y += rh;
  }
  if (y < h) {
    // Below the last row: the box's colour, so no stale rows remain.
    canvas.Brush.Color = EffectiveColor();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect{0, y, w, h});
  }
  // The scroll bar is drawn last, over the rows.
  DrawScrollBar(canvas);
  paint_canvas_ = saved;
}

TRect TCustomListBox::ScrollThumbRect() {
  if (!ScrollBarShowing()) return TRect{0, 0, 0, 0};
  const Integer track = std::max<Integer>(0, Height());
  const Integer n = items_.Count();
  const Integer rows = VisibleRowCount();
  // The thumb length is rows/n of the track: 97 high, 6 rows and 30 items give 19. It is at least
  // 12, or the whole track if that is shorter.
  Integer thumb = n > 0 ? static_cast<Integer>(static_cast<Int64>(track) * rows / n) : track;
  thumb = std::clamp<Integer>(thumb, std::min<Integer>(track, 12), track);
  const Integer span = std::max<Integer>(1, MaxTopIndex());
  // With free track 97 - 19 = 78, top 12 and a maximum top of 24, the thumb starts at 39. span is
  // at least 1, so a maximum top of 0 does not divide by zero.
  const Integer pos = static_cast<Integer>(static_cast<Int64>(track - thumb) * top_index_ / span);
  // Inset 2 pixels from each side of the bar.
  return TRect{Width() - ScrollBarWidth() + 2, pos, Width() - 2, pos + thumb};
}

void TCustomListBox::DrawScrollBar(TCanvas& canvas) {
  if (!ScrollBarShowing()) return;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = 0xF0F0F0;
  canvas.FillRect(TRect{Width() - ScrollBarWidth(), 0, Width(), Height()});
  canvas.Brush.Color = 0xC0C0C0;
  canvas.FillRect(ScrollThumbRect());
}

bool TCustomListBox::ScrollBarPress(TPoint p) {
  // Only presses in the bar's columns and within the box's height count, and only while the bar
  // shows.
  if (p.X < Width() - ScrollBarWidth() || p.X >= Width() || p.Y < 0 || p.Y >= Height() || !ScrollBarShowing())
    return false;
  const TRect thumb = ScrollThumbRect();
  const Integer page = std::max<Integer>(1, VisibleRowCount());
  // Above the thumb pages up by the visible row count, below it pages down, and on the thumb a
  // drag starts, remembering where the thumb was grabbed.
  if (p.Y < thumb.Top) {
    ScrollBy(-page);
  } else if (p.Y >= thumb.Bottom) {
    ScrollBy(page);
  } else {
    thumb_dragged_ = true;
    thumb_grab_ = p.Y - thumb.Top;
  }
  return true;
}

void TCustomListBox::MouseMove(TPoint p) {
  if (!thumb_dragged_ || !ScrollBarShowing()) return;
  const TRect thumb = ScrollThumbRect();
  // free is how far the thumb's top can move along the track.
  const Integer free = Height() - thumb.Height();
  if (free <= 0) return;
  const Integer top = std::clamp<Integer>(p.Y - thumb_grab_, 0, free);
  // Maps the thumb's top back to a top index with rounding: top 39, free 78 and a maximum top of
  // 24 give (936 + 39) / 78 = 12.
  SetTopIndex(static_cast<Integer>((static_cast<Int64>(top) * MaxTopIndex() + free / 2) / free));
}

void TCustomListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  // OnDrawItem is used only for styles other than lbStandard; otherwise the default drawing runs.
  if (style_ != lbStandard && OnDrawItem) {
    OnDrawItem(*this, index, rect, state);
    return;
  }
  DefaultDrawItem(index, rect, state);
}

void TCustomListBox::DefaultDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  if (index < 0 || index >= items_.Count()) return;
  TCanvas& c = Canvas();
  const bool sel = (state & odSelected) != 0;
  c.Brush.Style = bsSolid;
  c.Brush.Color = sel ? selection_color_ : EffectiveColor();
  c.Font.Color = sel ? selection_text_color_ : Font().Color();
  c.FillRect(rect);
  // Text alignment and background mode are set back afterwards, so the canvas is left as it was
  // found.
  const Cardinal old_align = c.SetTextAlign(TA_LEFT);
  const Integer old_bk = c.SetBkMode(TRANSPARENT);
  // Text starts 2 pixels plus ContentIndent in, leaving room for whatever a subclass draws at the
  // left.
  c.TextRect(rect, rect.Left + 2 + ContentIndent(), rect.Top, items_.Strings(index));
  c.SetBkMode(old_bk);
  c.SetTextAlign(old_align);
}

void TCustomListBox::UserChangedSelection() {
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TCustomListBox::MouseDown(TPoint p) {
  // Every press first ends any earlier bar press or drag.
  bar_pressed_ = false;
  thumb_dragged_ = false;
  if (!Enabled()) return;
  if (ScrollBarPress(p)) {
    bar_pressed_ = true;
    return;
  }
  const Integer index = ItemAtPos(p, true);
  // Presses below the last item are ignored.
  if (index < 0) return;
  // ItemClicked lets a subclass take the click; the selection then stays as it was, and
  // OnSelectionChange does not fire.
  if (ItemClicked(index, p)) return;
  if (multi_select_) {
    SyncFlags();
    item_index_ = index;
    // With multi-select a click toggles the item's selected bit and makes it current, without
    // scrolling.
    flags_[static_cast<std::size_t>(index)] ^= kSelectedFlag;
    Invalidate();
  } else {
    SetItemIndex(index);
  }
  // Fires for every press on an item, even one that selects the current item again.
  UserChangedSelection();
}

void TCustomListBox::KeyDown(Cardinal key) {
  if (!Enabled()) return;
  const Integer n = items_.Count();
  if (n == 0) return;
  const Integer cur = ItemIndex();
  // A page is one row less than the visible rows, so one row stays in view; it is at least 1.
  const Integer page = std::max<Integer>(1, VisibleRowCount() - 1);
  Integer next = cur;
  switch (key) {
    case VK_DOWN:
      // With no current item, the arrow and page keys go to the first item.
      next = cur < 0 ? 0 : std::min(cur + 1, n - 1);
      break;
    case VK_UP:
      next = cur < 0 ? 0 : std::max(cur - 1, 0);
      break;
    case VK_NEXT:
      next = cur < 0 ? 0 : std::min(cur + page, n - 1);
      break;
    case VK_PRIOR:
      next = cur < 0 ? 0 : std::max(cur - page, 0);
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = n - 1;
      break;
    default:
      return;
  }
  // A key that does not move the current item, such as down on the last item, returns without
  // OnSelectionChange.
  if (next == cur) return;
  if (multi_select_) {
    SyncFlags();
    // With multi-select, keyboard movement leaves only the new item selected.
    for (Byte& f : flags_) f = static_cast<Byte>(f & ~kSelectedFlag);
    flags_[static_cast<std::size_t>(next)] |= kSelectedFlag;
    item_index_ = next;
    MakeVisible(next);
    Invalidate();
  } else {
    SetItemIndex(next);
  }
  UserChangedSelection();
}

void TCustomListBox::Wheel(Integer delta) {
  // Three rows per notch of 120; part notches scroll at least one row.
  if (delta == 0) return;
  // A delta of 120 gives 3 rows and scrolls up by 3; -240 scrolls down by 6; 30 gives 0, which
  // becomes 1 row up.
  Integer rows = delta * 3 / 120;
  if (rows == 0) rows = delta > 0 ? 1 : -1;
  ScrollBy(-rows);
}

// ---------------------------------------------------------------------------
// TCheckListBox

TCheckListBox::TCheckListBox(TComponent* owner) : TCustomListBox(owner) {
  // SetMessageHandler returns the handler it replaces, so the base key handler is kept and called
  // for keys other than space.
  auto inherited = SetMessageHandler(WM_KEYDOWN, nullptr);
  SetMessageHandler(WM_KEYDOWN, [this, inherited](TMessage& m) {
    // Space toggles the current item's check and fires OnClickCheck. Space is used up even when
    // the box is disabled or has no current item.
    if (static_cast<Cardinal>(m.WParam) == VK_SPACE) {
      const Integer cur = ItemIndex();
      if (Enabled() && cur >= 0) {
        SetChecked(cur, !Checked(cur));
        if (OnClickCheck) OnClickCheck(*this);
      }
      return;
    }
    if (inherited) inherited(m);
  });
}

bool TCheckListBox::Checked(Integer index) const {
  if (index < 0 || index >= Items().Count()) return false;
  // Flags() matches the flags to the item count first, so the checked index is within them.
  return (Flags()[static_cast<std::size_t>(index)] & kCheckedFlag) != 0;
}

void TCheckListBox::SetChecked(Integer index, bool value) {
  if (index < 0 || index >= Items().Count()) return;
  Byte& f = Flags()[static_cast<std::size_t>(index)];
  f = static_cast<Byte>(value ? (f | kCheckedFlag) : (f & ~kCheckedFlag));
  Invalidate();
}

void TCheckListBox::AfterDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& c = Canvas();
  const Integer s = CheckBoxSize();
  // The box is CheckBoxSize square, 2 pixels from the row's left and centred vertically.
  const Integer top = rect.Top + std::max<Integer>(0, (rect.Height() - s) / 2);
  const TRect box{rect.Left + 2, top, rect.Left + 2 + s, top + s};
  c.Brush.Style = bsSolid;
  c.Brush.Color = 0xFFFFFF;
  c.Pen.Color = 0x808080;
  c.Pen.Width = 1;
  c.Rectangle(box);
  if ((state & odChecked) != 0) {
    c.Pen.Color = 0;
    c.Line(box.Left + 3, box.Top + 6, box.Left + 5, box.Top + 9);
    c.Line(box.Left + 5, box.Top + 9, box.Left + 10, box.Top + 3);
  }
}

bool TCheckListBox::ItemClicked(Integer index, TPoint p) {
  // Only presses left of ContentIndent, where the check box is, toggle the check and take the
  // click; presses further right select as usual.
  if (p.X >= ContentIndent()) return false;
  SetChecked(index, !Checked(index));
  if (OnClickCheck) OnClickCheck(*this);
  return true;
}

}  // namespace cv
