/*
 * Implements the combo box behind the style and filter combos, and the two combos themselves.
 * Keystroke messages become KeyDown and KeyChar, which go through UserSelect or UserType; only
 * those two fire Change, while SetItemIndex and SetText from program code stay silent. The style
 * combo keeps each style ordinal in its item's object slot. The filter combo parses Filter into
 * items plus a parallel entries_ vector, and reads masks back from it.
 */
#include "progress/my_adv_combo.h"

#include <algorithm>
#include <cstdint>

#include "painting/style_colour_tables.h"
#include "platform/sysutils.h"

namespace cv {

namespace {

// The ordinal is stored as a pointer-sized integer, so ObjectStyle(StyleObject(s)) gives s back
// and IndexOfObject can find a style by identity.
void* StyleObject(TTMSStyle s) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(s)); }
TTMSStyle ObjectStyle(void* p) { return static_cast<TTMSStyle>(reinterpret_cast<std::intptr_t>(p)); }

}  // namespace

// ---------------------------------------------------------------------------
// TAdvCustomCombo

TAdvCustomCombo::TAdvCustomCombo(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 145, 21);
  SetMessageHandler(WM_KEYDOWN, [this](TMessage& m) { KeyDown(static_cast<Cardinal>(m.WParam)); });
  SetMessageHandler(WM_CHAR, [this](TMessage& m) { KeyChar(static_cast<char16_t>(m.WParam & 0xFFFF)); });
}

// With no selection (current -1), VK_DOWN selects item 0 and VK_UP stays at -1. VK_HOME and VK_END
// give -1 on an empty list, which equals current there, so nothing fires.
void TAdvCustomCombo::KeyDown(Cardinal key) {
  const Integer count = items_.Count();
  const Integer current = ItemIndex();
  Integer next = current;
  switch (key) {
    case VK_DOWN:
      next = current + 1 < count ? current + 1 : current;
      break;
    case VK_UP:
      next = current > 0 ? current - 1 : current;
      break;
    case VK_HOME:
      next = count > 0 ? 0 : -1;
      break;
    case VK_END:
      next = count - 1;
      break;
    default:
      return;
  }
  // An unchanged index, such as VK_DOWN on the last item, calls nothing, so Change does not fire.
  if (next != current) UserSelect(next);
}

void TAdvCustomCombo::KeyChar(char16_t ch) {
  // An editable combo edits its text: backspace or a printable character; control characters and
  // DEL are dropped.
  if (style_ == csDropDown) {
    if (ch == u'\b') {
      if (Text().empty()) return;
      string t = Text();
      // One code point off, never half of a surrogate pair.
      std::size_t cut = t.size() - 1;
      // A text of "a" followed by a surrogate pair has size 3: cut starts at 2, a low surrogate
      // preceded by a high one, so cut becomes 1 and "a" remains.
      if (cut > 0 && t[cut] >= 0xDC00 && t[cut] <= 0xDFFF && t[cut - 1] >= 0xD800 && t[cut - 1] <= 0xDBFF) --cut;
      t.resize(cut);
      UserType(t);
    } else if (ch >= 0x20 && ch != 0x7F) {
      UserType(Text() + ch);
    }
    return;
  }
  // A drop-down list instead jumps to the next item whose first character matches.
  if (ch < 0x20 || items_.Count() == 0) return;
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  const Integer count = items_.Count();
  const Integer from = ItemIndex();
  // The search starts just after the current item and wraps, testing the current item last. With 3
  // items and item 1 selected, it tries 2, 0, 1; with none selected, it tries 0, 1, 2.
  for (Integer k = 1; k <= count; ++k) {
    const Integer i = ((from < 0 ? -1 : from) + k) % count;
    const string& s = items_.Strings(i);
    if (!s.empty() && upper(s[0]) == upper(ch)) {
      if (i != from) UserSelect(i);
      return;
    }
  }
}

TAdvCustomCombo::~TAdvCustomCombo() = default;

Integer TAdvCustomCombo::ItemIndex() const {
  // The items may have been changed by the caller since the selection.
  return item_index_ >= 0 && item_index_ < items_.Count() ? item_index_ : -1;
}

// An out-of-range index clears the selection but leaves the text as it was.
void TAdvCustomCombo::SetItemIndex(Integer index) {
  if (index < 0 || index >= items_.Count()) {
    item_index_ = -1;
  } else {
    item_index_ = index;
    SetText(items_.Strings(index));
  }
  Invalidate();
}

void TAdvCustomCombo::SetStyle(TComboBoxStyle s) {
  style_ = s;
  Invalidate();
}

// A disabled control ignores user actions. Otherwise Change fires even when the index was out of
// range and became -1.
void TAdvCustomCombo::UserSelect(Integer index) {
  if (!Enabled()) return;
  SetItemIndex(index);
  Change();
}

void TAdvCustomCombo::UserType(std::u16string_view text) {
  if (!Enabled()) return;
  if (style_ == csDropDownList) {
    // Only the items can be chosen: typing picks the item of that text.
    const Integer i = items_.IndexOf(text);
    if (i < 0) return;
    SetItemIndex(i);
  } else {
    item_index_ = -1;
    SetText(text);
  }
  Change();
}

void TAdvCustomCombo::Change() {
  if (OnChange) OnChange(*this);
}

void TAdvCustomCombo::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  canvas.Brush.Color = EffectiveColor();
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = 0x808080;
  canvas.Rectangle(r);
  // The drop-down button: a square at the right end with a small triangle.
  const Integer b = std::min(r.Height(), r.Width());
  const TRect button{r.Right - b, r.Top, r.Right, r.Bottom};
  canvas.Brush.Color = clBtnFace;
  canvas.Rectangle(button);
  const Integer cx = (button.Left + button.Right) / 2;
  const Integer cy = (button.Top + button.Bottom) / 2;
  canvas.Brush.Color = Enabled() ? 0 : 0x808080;
  canvas.Pen.Color = canvas.Brush.Color;
  canvas.Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
  canvas.Font = Font().Data();
  if (!Enabled()) canvas.Font.Color = 0x808080;
  canvas.Brush.Style = bsClear;
  // The text is clipped before the button and ends in an ellipsis when it does not fit.
  canvas.DrawText(Text(), TRect{r.Left + 3, r.Top + 1, button.Left - 1, r.Bottom - 1},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The brush style is put back to solid so that later painting on the canvas fills again.
  canvas.Brush.Style = bsSolid;
}

// ---------------------------------------------------------------------------
// TmyAdvStyleCombo

TmyAdvStyleCombo::TmyAdvStyleCombo(TComponent* owner) : TAdvCustomComboBox(owner) { SetStyle(csDropDownList); }

void TmyAdvStyleCombo::AddAStylename(std::u16string_view name, TTMSStyle s) {
  // A style or a name that is already listed is rejected, so each style and each name appears at
  // most once.
  if (IndexOfAStyle(s) >= 0 || IndexOfAStyleName(name) >= 0) return;
  Items().AddObject(string(name), StyleObject(s));
  Invalidate();
}

Integer TmyAdvStyleCombo::IndexOfAStyle(TTMSStyle s) const { return Items().IndexOfObject(StyleObject(s)); }

Integer TmyAdvStyleCombo::IndexOfAStyleName(std::u16string_view name) const { return Items().IndexOf(name); }

TTMSStyle TmyAdvStyleCombo::SelectedEstilo() const {
  const Integer i = ItemIndex();
  // With no selection this returns ordinal 0, the same value as a real style 0.
  return i < 0 ? 0 : ObjectStyle(Items().Objects(i));
}

void TmyAdvStyleCombo::SetSelectedEstilo(TTMSStyle s) { SetItemIndex(IndexOfAStyle(s)); }

// ---------------------------------------------------------------------------
// TmyAdvFilterCombo

TmyAdvFilterCombo::TmyAdvFilterCombo(TComponent* owner) : TAdvCustomCombo(owner) {
  SetStyle(csDropDown);
  // The items are built from the filter only in CreateWnd, once the window exists.
  filter_.assign(kDefaultFilter);
}

TmyAdvFilterCombo::~TmyAdvFilterCombo() = default;

void TmyAdvFilterCombo::CreateWnd() {
  TAdvCustomCombo::CreateWnd();
  BuildList();
}

void TmyAdvFilterCombo::Change() { TAdvCustomCombo::Change(); }

void TmyAdvFilterCombo::SetFilter(std::u16string_view filter) {
  // The comparison ignores case, so changing only the case of the filter neither rebuilds nor
  // fires Change.
  if (SameText(filter, filter_)) return;
  filter_.assign(filter);
  if (HandleAllocated()) BuildList();
  Change();
}

void TmyAdvFilterCombo::BuildList() {
  Items().Clear();
  entries_.clear();
  const std::u16string_view f = filter_;
  std::size_t start = 0;
  // For "A|a|B", pass one yields "A" with mask "a". The next search finds no "|" after "B", so the
  // trailing "B" is dropped. For "A|*.x", the mask runs to the end.
  for (;;) {
    const std::size_t bar = f.find(u'|', start);
    if (bar == std::u16string_view::npos) break;
    Entry e{string(f.substr(start, bar - start)), string()};
    start = bar + 1;
    const std::size_t mask_end = f.find(u'|', start);
    const bool last = mask_end == std::u16string_view::npos;
    // The mask runs to the next "|", or to the end of a filter without the
    // final one.
    e.mask.assign(f.substr(start, last ? std::u16string_view::npos : mask_end - start));
    if (!last) start = mask_end + 1;
    // Items with an empty description are skipped in both lists, so entries_[i] stays the entry of
    // item i.
    if (!e.description.empty()) {
      Items().Add(e.description);
      entries_.push_back(std::move(e));
    }
    if (last) break;
  }
  // The selection goes through SetItemIndex, so rebuilding fires no Change.
  SetItemIndex(Items().Count() > 0 ? 0 : -1);
  Invalidate();
}

string TmyAdvFilterCombo::FilterFromFullString(std::u16string_view s) {
  const std::size_t open = s.find(u'(');
  if (open == std::u16string_view::npos) return string(s);
  const std::size_t close = s.find(u')', open + 1);
  if (close == std::u16string_view::npos) return string(s);
  // "Text files (*.txt)" gives "*.txt".
  return string(s.substr(open + 1, close - open - 1));
}

string TmyAdvFilterCombo::GetAFileMask(Integer i) const {
  if (i < 0 || i >= Items().Count()) return string();
  const string& text = Items().Strings(i);
  // The item's own mask, while the item is still the one BuildList made.
  if (static_cast<std::size_t>(i) < entries_.size() && entries_[static_cast<std::size_t>(i)].description == text &&
      !entries_[static_cast<std::size_t>(i)].mask.empty())
    return entries_[static_cast<std::size_t>(i)].mask;
  return FilterFromFullString(text);
}

string TmyAdvFilterCombo::GetCurrentFileMask() const {
  string mask = GetAFileMask(ItemIndex());
  // With no item selected, GetAFileMask returns empty, so the typed text is parsed.
  if (mask.empty()) mask = FilterFromFullString(Text());
  return mask;
}

void TmyAdvFilterCombo::SetACurrentFilemask(std::u16string_view s) {
  // The selection is cleared silently and the text is set directly, so no Change fires.
  SetItemIndex(-1);
  SetText(s);
}

void TmyAdvFilterCombo::InsertLastText(std::u16string_view tx) {
  if (tx.empty()) return;
  Items().Add(string(tx));
  // Selecting the new item also sets the text to tx.
  SetItemIndex(Items().Count() - 1);
}

void TmyAdvFilterCombo::SetComponentStyle(TTMSStyle style) {
  SetColor(GetABaseTMSBackgroundColour(style));
  Invalidate();
}

}  // namespace cv
