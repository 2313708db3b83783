/*
 * Builds the concordance window and keeps its rows. rows_ holds the rows in their current order,
 * string set 0 holds one tab-separated item text per row in the same order, and the list box shows
 * a copy of that set. AddRows appends to both lists, then either extends the box directly or
 * recopies the whole set through ShowRows. SortBy reorders rows_, rebuilds the set from it and
 * recopies. The box draws through DrawItem, which splits each item back at its tabs, and its sort
 * callback sorts through HeadingClicked.
 */
#include "tools/view/view_form.h"

#include <algorithm>

#include "controls/tms_stylable_form.h"
#include "painting/style_colour_tables.h"
#include "platform/nls.h"
#include "platform/utf.h"

namespace cv::tool {

namespace {

// Height of the strip that holds the combo and the progress bar; the header starts below it, and
// the list below the header.
constexpr Integer kTopStrip = 30;
constexpr Integer kHeaderHeight = 22;

bool IsWordUnit(char16_t c) {
  // Besides ASCII letters and digits, any unit at or above 0xC0 counts, which takes in accented
  // Latin letters and other scripts.
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
}

// The left context read from the node outwards: its words, last first.
string LeftKey(const string& left) {
  string key;
  std::size_t end = left.size();
  // Punctuation and spaces are dropped: "the old, grey" gives "grey old the", and a context
  // without word units gives an empty key.
  while (end > 0) {
    while (end > 0 && !IsWordUnit(left[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && IsWordUnit(left[start - 1])) --start;
    if (start == end) break;
    if (!key.empty()) key.push_back(u' ');
    key.append(left, start, end - start);
    end = start;
  }
  return key;
}

const string& ColumnText(const TViewRow& r, Integer column) {
  switch (column) {
    case vcLeft: return r.left;
    case vcNode: return r.node;
    case vcRight: return r.right;
    // vcFile and any other column, vcNumber included, give the file; SortBy never asks here for
    // the number column.
    default: return r.file;
  }
}

}  // namespace

const std::vector<string>& StyleNames() {
  // Built once; a name's position in the list is the style number the constructor gives the combo
  // for it.
  static const std::vector<string> names = {
      u"Blue",      u"Silver", u"Olive",   u"Classic", u"Luna",  u"Obsidian", u"Windows",
      u"Whidbey",   u"Custom", u"Silver 2", u"Vista",  u"Seven", u"Terminal"};
  return names;
}

TViewForm::TViewForm() : TWinControl(nullptr) {
  SetName(u"ViewForm");
  style_combo_ = new TmyAdvStyleCombo(this);
  style_combo_->SetName(u"StyleCombo");
  style_combo_->SetParent(this);
  const std::vector<string>& names = StyleNames();
  for (std::size_t i = 0; i < names.size(); ++i) style_combo_->AddAStylename(names[i], static_cast<TTMSStyle>(i));
  style_combo_->SetSelectedEstilo(0);

  bar_ = new TCVAdvProgressBar(this);
  bar_->SetName(u"Progress");
  bar_->SetParent(this);

  header_ = new THeaderControl(this);
  header_->SetName(u"Headings");
  header_->SetParent(this);

  list_ = new TStyledColumnListbox(this);
  list_->SetName(u"Concordance");
  list_->SetParent(this);
  list_->SetHeaderControl(header_);
  list_->SetColumns(vcCount);
  // Both callbacks capture this: drawing goes to DrawItem, and the box's sort goes to
  // HeadingClicked.
  list_->OnDrawItem = [this](TWinControl&, Integer index, const TRect& rect, TOwnerDrawState state) {
    DrawItem(index, rect, state);
  };
  list_->SetOnSortTheColumn(
      [this](TStyledColumnListbox&, Integer column, bool flag) { return HeadingClicked(column, flag); });
  // Set 0, the only set, holds the item texts that AddRows, SortBy and ShowRows use.
  string_sets_.push_back(std::make_shared<TStringList>());
  SetBounds(0, 0, 900, 600);
  ApplyStyle(0);
}

// The sort callback set in the constructor captures this.
TViewForm::~TViewForm() {
  // The box hears no more of the sort while the form goes.
  if (list_ != nullptr) list_->SetOnSortTheColumn({});
}

string TViewForm::ItemText(const TViewRow& row) {
  // Row 7 with left "a", node "b", right "c" and file "d/e" gives "7\ta\tb\tc\td/e", the five
  // fields DrawItem splits.
  string s = Latin1ToUtf16(std::to_string(row.number));
  for (const string* part : {&row.left, &row.node, &row.right, &row.file}) {
    s.push_back(u'\t');
    // A tab inside a text would split its column.
    for (char16_t c : *part) s.push_back(c == u'\t' ? u' ' : c);
  }
  return s;
}

void TViewForm::Resize() { Layout(); }

void TViewForm::Layout() {
  // A resize that comes before the constructor has made the list does nothing.
  if (list_ == nullptr) return;
  const Integer w = Width(), h = Height();
  style_combo_->SetBounds(4, 4, 160, 22);
  // The bar runs from x 172 to 4 pixels short of the right edge: 724 pixels wide on a 900-wide
  // form.
  bar_->SetBounds(172, 6, std::max(0, w - 176), 18);
  header_->SetBounds(0, kTopStrip, w, kHeaderHeight);
  list_->SetBounds(0, kTopStrip + kHeaderHeight, w, std::max(0, h - kTopStrip - kHeaderHeight));
  // The columns keep their shares of the width.
  list_->DefineHeaders({{u"#", 7}, {u"Left", 36}, {u"Node", 14}, {u"Right", 31}, {u"File", 12}}, false);
}

void TViewForm::AddRows(std::vector<TViewRow> rows) {
  if (rows.empty()) return;
  TStringList& items = *string_sets_[0];
  // Once the set is on show, new rows go to the box as well, rather than
  // the whole set being copied into it again for every text read.
  const bool shown = list_->CurrentStringSet() == 0 && list_->Count() == items.Count();
  // New rows go at the end, whatever the current sort.
  for (TViewRow& r : rows) {
    const string text = ItemText(r);
    items.Add(text);
    if (shown) list_->AddItem(text);
    rows_.push_back(std::move(r));
  }
  if (shown)
    list_->Invalidate();
  else
    ShowRows();
}

void TViewForm::ShowRows() {
  // The box shows a copy of the set; the rows in view stay in view.
  const Integer top = list_->TopIndex();
  const Integer current = list_->ItemIndex();
  list_->SetStringData(string_sets_, vcCount, 0);
  list_->SetTopIndex(top);
  // An index of -1, meaning nothing was selected, is not restored.
  if (current >= 0) list_->SetItemIndex(current);
  list_->Invalidate();
}

bool TViewForm::HeadingClicked(Integer column, bool flag) {
  // The box turns the flag over after this: false (never clicked, or last
  // sorted descending) sorts ascending.
  SortBy(column, !flag);
  // Only sorts made through a heading report to OnSorted; a direct call to SortBy does not.
  if (OnSorted) OnSorted(column, !flag);
  return true;
}

// Goes through the header rather than SortBy, so the click takes the same path as a user's.
void TViewForm::ClickHeading(Integer column) { header_->SectionClick(column); }

void TViewForm::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  if (index < 0 || index >= list_->Count()) return;
  TCanvas& canvas = list_->Canvas();
  const bool selected = (state & odSelected) != 0;
  const TColor back = selected ? list_->_SelectedColour() : list_->_BackgroundColour();
  const TColor text = selected ? list_->_SelectedTextColour() : list_->_TextColour();
  canvas.Brush.Color = back;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
  const string& item = list_->Items().Strings(index);
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  for (;;) {
    // Splits at the tabs: "7\ta\tb\tc\td/e" gives five parts, and the part after the last tab runs
    // to the end.
    const std::size_t tab = item.find(u'\t', start);
    parts.emplace_back(std::u16string_view(item).substr(start, tab == string::npos ? string::npos : tab - start));
    if (tab == string::npos) break;
    start = tab + 1;
  }
  const TCanvasFont plain = canvas.Font;
  const Cardinal align = canvas.GetTextAlign();
  // Transparent text leaves each cell's fill, such as the node column's highlight, showing.
  const Integer mode = canvas.SetBkMode(TRANSPARENT);
  const Integer y = rect.Top + 1;
  for (Integer c = 0; c < vcCount && c < static_cast<Integer>(parts.size()); ++c) {
    Integer left = 0, width = 0;
    list_->GetColumnSize(c, left, width);
    // Cells of 4 pixels or less are not drawn; the clip leaves 2 pixels free on each side.
    if (width <= 4) continue;
    const TRect cell{left, rect.Top, left + width, rect.Bottom};
    const TRect clip{left + 2, rect.Top, left + width - 2, rect.Bottom};
    std::u16string_view piece = parts[static_cast<std::size_t>(c)];
    canvas.Font = plain;
    canvas.Font.Color = text;
    switch (c) {
      case vcNumber:
      case vcLeft:
        // Numbers, and the left context, end at the cell's right.
        canvas.SetTextAlign(TA_RIGHT);
        canvas.ExtTextOut(left + width - 4, y, ETO_CLIPPED, &clip, piece);
        break;
      case vcNode:
        canvas.Brush.Color = kHitBackground;
        canvas.FillRect(cell);
        // The node's text is black and bold, on the fixed highlight colour, whether or not the row
        // is selected.
        canvas.Font.Color = 0x000000;
        canvas.Font.Style = FontStyleBit(fsBold);
        canvas.SetTextAlign(TA_LEFT);
        canvas.ExtTextOut(left + 3, y, ETO_CLIPPED, &clip, piece);
        break;
      case vcFile: {
        // The file's own name: its folders are the same on most lines.
        const std::size_t slash = piece.rfind(u'/');
        if (slash != std::u16string_view::npos) piece.remove_prefix(slash + 1);
        canvas.SetTextAlign(TA_LEFT);
        canvas.ExtTextOut(left + 3, y, ETO_CLIPPED, &clip, piece);
        break;
      }
      default:
        canvas.SetTextAlign(TA_LEFT);
        canvas.ExtTextOut(left + 3, y, ETO_CLIPPED, &clip, piece);
        break;
    }
  }
  // Restores the canvas as it was found, so the next item starts from the same font, alignment,
  // mode and brush.
  canvas.Font = plain;
  canvas.SetTextAlign(align);
  canvas.SetBkMode(mode);
  canvas.Brush.Color = back;
}

void TViewForm::SortBy(Integer column, bool ascending) {
  // An out-of-range column changes nothing, not even the stored sort.
  if (column < 0 || column >= vcCount) return;
  sort_column_ = column;
  sort_ascending_ = ascending;
  const LCID lcid = GetUserDefaultLCID();
  std::vector<std::pair<string, std::size_t>> keys;  // text keys, by row
  // Only text columns get keys, made once per row rather than in every comparison; keys[i] belongs
  // to rows_[i].
  if (column != vcNumber) {
    keys.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
      keys.emplace_back(column == vcLeft ? LeftKey(rows_[i].left) : ColumnText(rows_[i], column), i);
  }
  std::vector<std::size_t> order(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // c is -1, 0 or 1: numbers compare by value, and 2 is taken off CompareStringW's 1, 2 or 3 for
    // less, equal or greater.
    int c;
    if (column == vcNumber)
      c = rows_[a].number < rows_[b].number ? -1 : rows_[a].number > rows_[b].number ? 1 : 0;
    else
      c = CompareStringW(lcid, NORM_IGNORECASE, keys[a].first, keys[b].first) - 2;
    // Descending tests c > 0 instead of negating the ascending test, so equal keys stay unordered
    // and the stable sort keeps their found order in both directions.
    return ascending ? c < 0 : c > 0;
  });
  std::vector<TViewRow> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
  TStringList& items = *string_sets_[0];
  items.Clear();
  // Rebuilt from the sorted rows, so item i still shows row i.
  for (const TViewRow& r : rows_) items.Add(ItemText(r));
  ShowRows();
}

void TViewForm::ApplyStyle(TTMSStyle style) {
  if (style < 0 || style >= kTMSStyleCount) style = 0;
  style_ = style;
  // The header's sections follow the global style.
  GlobalTMSStyle = style;
  header_->Invalidate();
  list_->SetComponentStyle(style);
  style_combo_->SetComponentStyle(style);
  SetColor(GetABaseTMSBackgroundColour(style));
  Invalidate();
}

}  // namespace cv::tool
