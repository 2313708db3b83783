/*
 * Implements owner-drawn styled list boxes, a column list box driven by a header control, a simple
 * tree view and two container controls, and registers them for the designer. Colours come from the
 * style tables in SetComponentStyle and are kept in fields that the drawing routines read. The
 * standard box draws one text per row and right-aligns numbers; the column box splits each row at
 * tabs and places each piece in the header section of the same index. The column box hooks the
 * header's draw, resize, section-resize and click events and asks for a free notification, so
 * losing the header clears its pointer. The tree view owns its nodes in child vectors and paints
 * the expanded ones in depth-first order.
 */
#include "controls/styled_listboxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/graphics_utilities.h"
#include "controls/tms_stylable_form.h"
#include "painting/colour_utils.h"
#include "painting/drawing/rtl_and_ltr_painting.h"
#include "painting/style_colour_tables.h"
#include "painting/tms_colour_roles.h"
#include "platform/sysutils.h"

namespace cv {


// ---------------------------------------------------------------------------
// TStyledListbox

TStyledListbox::TStyledListbox(TComponent* owner) : TCustomListBox(owner) { SetComponentStyle(0); }

// Looks up the text, background, highlight and highlighted-text colours for the style and keeps
// them in the fields that StandardDrawItem and ColumnDrawItem paint with; the background and
// selection colours also go to the base list box. The constructor calls this with style 0.
void TStyledListbox::SetComponentStyle(TTMSStyle AStyle) {
  fTextColour = GetABaseTMSTextColour(AStyle);
  fNormalBack = GetABaseTMSBackgroundColour(AStyle);
  SetColor(fNormalBack);
  fSelectionColour = GetABaseTMSHighlightBackgroundColour(AStyle);
  fSelectionTextColour = GetABaseTMSHighlightedTextColour(AStyle);
  SetSelectionColor(fSelectionColour);
  SetSelectionTextColor(fSelectionTextColour);
  Invalidate();
}

// Keeps the field and the base control's selection colour in step; the background and text setters
// below change only the fields, which the own drawing reads.
void TStyledListbox::Set_SelectedColour(TColor c) {
  fSelectionColour = c;
  SetSelectionColor(c);
  Invalidate();
}

void TStyledListbox::Set_SelectedTextColour(TColor c) {
  fSelectionTextColour = c;
  SetSelectionTextColor(c);
  Invalidate();
}

void TStyledListbox::Set_BackgroundColour(TColor c) {
  fNormalBack = c;
  Invalidate();
}

void TStyledListbox::Set_TextColour(TColor c) {
  fTextColour = c;
  Invalidate();
}

// Measures the widths of a space and of "M" again when the cache is invalid, the canvas differs,
// or the font's name, pixel size or style has changed; a change of font colour alone keeps the
// cache. The returned reference is the member itself, so the next remeasure overwrites what it
// shows.
const TStyledListbox::TSpaceWidths& TStyledListbox::WidthsFor(TCanvas& canvas) {
  TSpaceWidths& w = space_widths_;
  if (!w.valid || w.canvas != &canvas || w.font.Name != canvas.Font.Name || w.font.PixelSize != canvas.Font.PixelSize ||
      w.font.Style != canvas.Font.Style) {
    w.font = canvas.Font;
    w.canvas = &canvas;
    w.space = canvas.TextWidth(u" ");
    w.em = canvas.TextWidth(u"M");
    w.valid = true;
  }
  return w;
}

void TStyledListbox::Paint(TCanvas& canvas) {
  // Measured again in each paint: the canvas may be another one now.
  space_widths_.valid = false;
  TCustomListBox::Paint(canvas);
  // Cleared after the paint as well, so a later call outside painting measures afresh rather than
  // reusing this paint's font.
  space_widths_.valid = false;
}

void TStyledListbox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  // A user handler draws the row only in an owner-draw style; in lbStandard the own drawing is
  // used even when OnDrawItem is set.
  if (Style() != lbStandard && OnDrawItem) {
    OnDrawItem(*this, index, rect, state);
    return;
  }
  StandardDrawItem(index, rect, state);
}

void TStyledListbox::StandardDrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  // A row outside the items, such as index -1, draws nothing, not even its background.
  if (Index < 0 || Index >= Count()) return;
  TCanvas& canvas = Canvas();
  const bool selected = (State & odSelected) != 0;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = selected ? fSelectionColour : fNormalBack;
  canvas.Font.Color = selected ? fSelectionTextColour : fTextColour;
  canvas.FillRect(Rect);
  const string& text = Items().Strings(Index);
  // Transparent mode keeps the text from painting its own background over the selection fill; the
  // old mode is restored at the end.
  const Integer old_bk = canvas.SetBkMode(TRANSPARENT);
  // A number is right-aligned only when it fits with an em to spare: text 40 pixels wide, em 10
  // and a row 45 wide give 50 > 45, so it falls to the path-ellipsis branch and is drawn from the
  // left.
  if (IsANumber(text) && canvas.TextWidth(text) + WidthsFor(canvas).em <= Rect.Width()) {
    DrawLeftOrRightIfNumbered(text, Rect, Rect.Right);
  } else {
    // Shortened as a path to the row's width, from the left at the top.
    canvas.DrawText(text, Rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  }
  canvas.SetBkMode(old_bk);
}

void TStyledListbox::DrawLeftOrRightIfNumbered(const string& text, const TRect& Rect, Integer right) {
  TCanvas& canvas = Canvas();
  // The x worked out below is the text's left edge, so left alignment is forced for the call and
  // the old alignment restored after it.
  const Cardinal old_align = canvas.SetTextAlign(TA_LEFT);
  if (IsANumber(text)) {
    // With right 200, text 30 and em 10, x is 160 and the text ends at 190, one em short of right.
    const Integer x = right - canvas.TextWidth(text) - WidthsFor(canvas).em;
    canvas.TextOut(x, Rect.Top, text);
  } else {
    canvas.TextOut(Rect.Left, Rect.Top, text);
  }
  canvas.SetTextAlign(old_align);
}

// ---------------------------------------------------------------------------
// TStyledListboxOwnerDrawnFixed

TStyledListboxOwnerDrawnFixed::TStyledListboxOwnerDrawnFixed(TComponent* owner) : TStyledListbox(owner) {
  // Row height from the canvas's current font: a text height of 16 gives 16 * 5 / 4 = 20.
  MySetItemHeight();
  OnMeasureItem = [this](TWinControl& c, Integer i, Integer& h) { MyMeasureItem(c, i, h); };
  SetStyle(lbOwnerDrawFixed);
}

void TStyledListboxOwnerDrawnFixed::MySetItemHeight() { SetItemHeight(Canvas().TextHeight(u"gh") * 5 / 4); }

void TStyledListboxOwnerDrawnFixed::MyMeasureItem(TWinControl& Control, Integer Index, Integer& Height) {
  // A "Yg" height of 16 gives 19.2, rounded to 19.
  Height = static_cast<Integer>(std::lround(Canvas().TextHeight(u"Yg") * 1.2));
}

// ---------------------------------------------------------------------------
// TStyledColumnListbox

TStyledColumnListbox::TStyledColumnListbox(TComponent* owner) : TStyledListboxOwnerDrawnFixed(owner) {}

// The header's handlers capture this box, so they are taken off before it goes.
TStyledColumnListbox::~TStyledColumnListbox() { UnhookHeader(); }

// Installs four handlers that capture this, replacing whatever the header had; called from
// SetHeaderControl and again each time CreateHeadersForColumns rebuilds the sections.
void TStyledColumnListbox::HookHeader() {
  if (FHeaderControl == nullptr) return;
  THeaderControl& h = *FHeaderControl;
  h.OnDrawSection = [this](THeaderControl& hc, THeaderSection& s, const TRect& r, bool pressed) {
    HeaderDrawSection(hc, s, r, pressed);
  };
  h.OnResize = [this](THeaderControl& hc) { HeaderResize(hc); };
  h.OnSectionResize = [this](THeaderControl& hc, THeaderSection& s) { HeaderSectionResize(hc, s); };
  h.OnSectionClick = [this](THeaderControl& hc, THeaderSection& s) { HeaderSectionClick(hc, s); };
}

void TStyledColumnListbox::UnhookHeader() {
  if (FHeaderControl == nullptr) return;
  // The handlers point at this box: none may outlive it.
  FHeaderControl->OnDrawSection = nullptr;
  FHeaderControl->OnResize = nullptr;
  FHeaderControl->OnSectionResize = nullptr;
  FHeaderControl->OnSectionClick = nullptr;
  // Pairs with the FreeNotification call in SetHeaderControl.
  FHeaderControl->RemoveFreeNotification(this);
}

void TStyledColumnListbox::Notification(TComponent* component, TOperation operation) {
  TStyledListboxOwnerDrawnFixed::Notification(component, operation);
  // When the header is destroyed first, the pointer is cleared so later calls see no header.
  if (operation == TOperation::opRemove && component == FHeaderControl) FHeaderControl = nullptr;
}

void TStyledColumnListbox::SetHeaderControl(THeaderControl* control) {
  // Setting the same header again only re-hooks it; a different header or nullptr first has the
  // old header's handlers removed.
  if (control != FHeaderControl) UnhookHeader();
  FHeaderControl = control;
  if (control != nullptr) {
    control->FreeNotification(this);
    HookHeader();
  }
}

void TStyledColumnListbox::SetColumns(Integer n) {
  // Negative counts become 0; without a header the count only drives the fallback split in
  // GetColumnSize.
  fColumns = std::max<Integer>(0, n);
  if (FHeaderControl != nullptr) CreateHeadersForColumns();
}

// Drops all sections and makes fColumns owner-drawn, centred sections titled with their index
// ("0", "1", ...), copied into fHeaderHeadings. Sort flags keep existing entries and new ones
// start false; a current sort column that no longer exists becomes -1, none. Finally sizes the
// columns automatically.
void TStyledColumnListbox::CreateHeadersForColumns() {
  if (FHeaderControl == nullptr) return;
  THeaderSections& sections = FHeaderControl->Sections();
  sections.Clear();
  HookHeader();
  fHeaderHeadings.resize(static_cast<std::size_t>(fColumns));
  fColumnSort.resize(static_cast<std::size_t>(fColumns), false);
  if (fCurrentSortColumn >= fColumns) fCurrentSortColumn = -1;
  for (Integer i = 0; i < fColumns; ++i) {
    THeaderSection& s = sections.Add();
    s.SetAlignment(taCenter);
    s.SetStyle(hsOwnerDraw);
    s.SetText(IntToStr(i));
    fHeaderHeadings[static_cast<std::size_t>(i)] = s.Text();
  }
  SizeTheColumnsAuto();
}

void TStyledColumnListbox::DefineHeaders(const std::vector<THeadingDef>& headings, bool autosize) {
  if (FHeaderControl == nullptr) return;
  const auto length = static_cast<Integer>(headings.size());
  // More headings than columns grow the columns and rebuild the sections; fewer headings leave the
  // extra columns with their previous titles.
  if (length > fColumns) SetColumns(length);
  THeaderSections& sections = FHeaderControl->Sections();
  // The smallest of columns, headings and sections, so neither the headings nor the sections are
  // indexed past their ends.
  const Integer n = std::min({fColumns, length, sections.Count()});
  for (Integer i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    sections[i].SetText(headings[k].text);
    if (k < fHeaderHeadings.size()) fHeaderHeadings[k] = headings[k].text;
  }
  Autosizing_Columns = autosize;
  if (autosize) {
    SizeTheColumnsAuto();
  } else if (n > 0) {
    // Manual widths: the first n - 1 sections take their percentage of the client width and the
    // last takes the rest, so its own percentage is not read. Client 300 with 50 and 30 gives 150,
    // 90, and 60 for the last.
    const Integer client = ClientRect().Width();
    Integer given = 0;
    for (Integer i = 0; i < n - 1; ++i) {
      // Each share is taken from what is left, so shares past 100 per cent
      // (or below 0) never make a width negative.
      const Int64 pc = std::clamp<Integer>(headings[static_cast<std::size_t>(i)].percentage, 0, 100);
      // Rounded to the nearest pixel: 33 per cent of 301 is 99.33, giving 99.
      const Integer want = static_cast<Integer>(std::llround(static_cast<double>(pc) * client / 100.0));
      const Integer w = std::min(want, client - given);
      sections[i].SetWidth(w);
      given += w;
    }
    sections[n - 1].SetWidth(std::max<Integer>(0, client - given));
  }
  Refresh();
  FHeaderControl->Invalidate();
}

// Clears first; an out-of-range or null current set leaves the box empty with columns and stored
// sets unchanged. Otherwise sdata is kept so SetCurrentStringSet can switch among its sets later,
// and the current one is shown.
void TStyledColumnListbox::SetStringData(const TStringSets& sdata, Integer columns_wanted, Integer current) {
  Clear();
  if (current < 0 || current >= static_cast<Integer>(sdata.size()) || !sdata[static_cast<std::size_t>(current)]) {
    return;
  }
  if (columns_wanted != fColumns) SetColumns(columns_wanted);
  fCurrentStringSet = current;
  fCurrentStrings = sdata;
  AssignItems(*sdata[static_cast<std::size_t>(current)]);
  // The items may have brought a scroll bar, which narrows the client area.
  if (Autosizing_Columns) SizeTheColumnsAuto();
  Refresh();
}

// Switches among the stored sets without touching columns or widths; an invalid or null index
// returns before Clear, so the present items stay.
void TStyledColumnListbox::SetCurrentStringSet(Integer index) {
  if (index < 0 || index >= static_cast<Integer>(fCurrentStrings.size()) ||
      !fCurrentStrings[static_cast<std::size_t>(index)]) {
    return;
  }
  Clear();
  fCurrentStringSet = index;
  AssignItems(*fCurrentStrings[static_cast<std::size_t>(index)]);
  Refresh();
}

// The flag starts false and flips on each click the sort handler accepts; columns out of range
// read false.
bool TStyledColumnListbox::ColumnSort(Integer column) const {
  if (column < 0 || column >= static_cast<Integer>(fColumnSort.size())) return false;
  return fColumnSort[static_cast<std::size_t>(column)];
}

// A header section for i gives its left and width, the last narrowed by the scroll bar width.
// Without one, e.g. Width 310, scroll bar 10 and 3 columns give all 300 and w 100, so column 2 is
// left 200, width 100; with all 301 the last takes 101. An out-of-range i is clamped to the
// nearest column.
void TStyledColumnListbox::GetColumnSize(Integer i, Integer& left, Integer& width) const {
  if (FHeaderControl != nullptr) {
    const THeaderSections& sections = FHeaderControl->Sections();
    if (const THeaderSection* s = sections.Items(i)) {
      left = s->Left();
      width = s->Width();
      if (i == sections.Count() - 1) width = std::max<Integer>(0, width - ScrollBarWidth());
      return;
    }
  }
  // Without a section: the columns share the box's width less a scroll bar
  // from x = 0 (the box's own client coordinates).
  const Integer all = std::max<Integer>(0, Width() - ScrollBarWidth());
  // At least 1, so no division by zero when fColumns is 0.
  const Integer n = std::max<Integer>(1, fColumns);
  const Integer k = std::clamp<Integer>(i, 0, n - 1);
  const Integer w = all / n;
  left = k * w;
  width = k == n - 1 ? all - k * w : w;
}

// One section takes the client width and two split it 2:1; with more, the first takes a third and
// the middle ones share the rest equally, while the last takes what remains of the control's
// Width. Client 300, Width 320 and 4 sections give 100, 66, 66, then 320 - 232 = 88.
void TStyledColumnListbox::SizeTheColumnsAuto() {
  if (FHeaderControl == nullptr) return;
  THeaderSections& sections = FHeaderControl->Sections();
  const Integer n = sections.Count();
  const Integer client = ClientRect().Width();
  if (n == 0) return;
  if (n == 1) {
    sections[0].SetWidth(client);
    return;
  }
  if (n == 2) {
    sections[0].SetWidth(client / 3 * 2);
    sections[1].SetWidth(client / 3);
    return;
  }
  const Integer first = client / 3;
  const Integer w = (client - first) / (n - 1);
  sections[0].SetWidth(first);
  Int64 sum = first;
  for (Integer i = 1; i < n - 1; ++i) {
    sections[i].SetWidth(w);
    sum += w;
  }
  sections[n - 1].SetWidth(static_cast<Integer>(std::max<Int64>(0, Width() - sum)));
}

// Stretches the last section from its left edge to the control's width; with fewer than two
// sections nothing changes.
void TStyledColumnListbox::SizeLastColumnToEdge() {
  if (FHeaderControl == nullptr) return;
  THeaderSections& sections = FHeaderControl->Sections();
  const Integer n = sections.Count();
  if (n < 2) return;
  sections[n - 1].SetWidth(std::max<Integer>(0, Width() - sections[n - 1].Left()));
}

// Takes the parent's font, derives the row height from it and sizes the columns automatically.
void TStyledColumnListbox::CorrectForScreenResolucao(Single aFontScale) {
  if (Parent() != nullptr) SetFont(Parent()->Font());
  MySetItemHeight();
  SizeTheColumnsAuto();
  Refresh();
}

// Keeps the header in step with the box: automatic widths are worked out again, while manual ones
// stay and only the last section follows the edge.
void TStyledColumnListbox::Resize() {
  TStyledListboxOwnerDrawnFixed::Resize();
  if (FHeaderControl == nullptr || FHeaderControl->Sections().Count() == 0) return;
  if (Autosizing_Columns) {
    SizeTheColumnsAuto();
  } else {
    SizeLastColumnToEdge();
  }
}

// The same rule applies when the header itself resizes; the box repaints even without sections.
void TStyledColumnListbox::HeaderResize(THeaderControl& header) {
  if (header.Sections().Count() > 0) {
    if (Autosizing_Columns) {
      SizeTheColumnsAuto();
    } else {
      SizeLastColumnToEdge();
    }
  }
  Refresh();
}

// Dragging any section ends automatic sizing until DefineHeaders is called with autosize true.
// Another section's change stretches the last to the edge; dragging the last leaves it as dragged.
void TStyledColumnListbox::HeaderSectionResize(THeaderControl& header, THeaderSection& section) {
  Autosizing_Columns = false;
  THeaderSections& sections = header.Sections();
  const Integer n = sections.Count();
  if (n > 0 && section.Index() != n - 1) {
    THeaderSection& last = sections[n - 1];
    last.SetWidth(std::max<Integer>(0, Width() - last.Left()));
  }
  Refresh();
}

void TStyledColumnListbox::HeaderSectionClick(THeaderControl& header, THeaderSection& section) {
  const Integer index = section.Index();
  // Nothing happens without a sort handler or for a section past the sort flags.
  if (!fOnSortTheColumn || index < 0 || index >= static_cast<Integer>(fColumnSort.size())) return;
  // The handler gets the column and its flag before the flip; returning false keeps the current
  // sort column and the flag.
  if (!fOnSortTheColumn(*this, index, fColumnSort[static_cast<std::size_t>(index)])) return;
  fCurrentSortColumn = index;
  fColumnSort[static_cast<std::size_t>(index)] = !fColumnSort[static_cast<std::size_t>(index)];
  header.Invalidate();
  Refresh();
}

// Fills the section with the global style's dark scroll background, centres its text in a
// contrasting colour, draws a white separator at its right edge, and marks the current sort column
// with a triangle near the lower right.
void TStyledColumnListbox::HeaderDrawSection(THeaderControl& header, THeaderSection& section, const TRect& rect,
                                             bool pressed) {
  TCanvas* c = header.Canvas();
  if (c == nullptr) return;
  TCanvas& canvas = *c;
  canvas.Pen.Color = 0xFFFFFF;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = GetABaseTMSScrollDarkBackgroundColour(GlobalTMSStyle);
  canvas.Font.Color = GetContrastingTextColour(canvas.Brush.Color);
  canvas.FillRect(rect);
  const Integer old_bk = canvas.SetBkMode(TRANSPARENT);
  const Cardinal old_align = canvas.SetTextAlign(TA_LEFT);
  const Integer tw = canvas.TextWidth(section.Text());
  canvas.TextOut(rect.Left + (rect.Width() - tw) / 2, rect.Top, section.Text());
  canvas.SetTextAlign(old_align);
  canvas.SetBkMode(old_bk);
  canvas.Pen.Color = 0xFFFFFF;
  canvas.Line(rect.Right - 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  const Integer index = section.Index();
  if (index == fCurrentSortColumn) {
    const TSize a = canvas.TextExtent(u"a");
    // An "a" 7 by 14 gives h 8, an apex 14 pixels left of the right edge and lround(12.0) = 12
    // above the bottom.
    const Integer h = a.cy / 2 + 1;
    const TPoint apex{rect.Right - 2 * a.cx, rect.Bottom - static_cast<Integer>(std::lround(1.5 * h))};
    DrawATriangle(canvas, 0x0000FF, apex, h, a.cx, !ColumnSort(index));
  }
}

// Unlike the base class, a set OnDrawItem is used whatever the style.
void TStyledColumnListbox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(*this, index, rect, state);
    return;
  }
  ColumnDrawItem(index, rect, state);
}

// Numbers end two spaces inside the column's right edge, less one more em from the routine called;
// other text starts one space in and is cut to what is left after a space on each side. Left 100,
// width 80 and space 4 give a text area from 104 to 176; a column no wider than two spaces draws
// no text.
void TStyledColumnListbox::DrawColumnText(const string& piece, Integer left, Integer width, const TRect& row) {
  TCanvas& canvas = Canvas();
  const TSpaceWidths& sw = WidthsFor(canvas);
  const Integer space = sw.space;
  if (IsANumber(piece)) {
    DrawLeftOrRightIfNumbered(piece, TRect{left, row.Top, left + width, row.Bottom}, left + width - 2 * space);
    return;
  }
  const Integer avail = width - 2 * space;
  const Integer x = left + space;
  if (avail <= 0) return;
  // Cut with an ellipsis when longer than avail (measured once, there).
  EllipsisOutputALine(canvas, piece, TRect{x, row.Top, x + avail, row.Bottom}, avail);
}

void TStyledColumnListbox::ColumnDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) {
  if (index < 0 || index >= Count()) return;
  TCanvas& canvas = Canvas();
  const bool selected = (state & odSelected) != 0;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = selected ? fSelectionColour : fNormalBack;
  canvas.Font.Color = selected ? fSelectionTextColour : fTextColour;
  canvas.FillRect(rect);

  // Points at the item or at converted_, a member reused for each row, so the view built from it
  // below stays valid through the loop.
  const string* text = &Items().Strings(index);
  if (fOnOnvertItemText) {
    converted_.clear();
    fOnOnvertItemText(*this, index, converted_, *text);
    text = &converted_;
  }
  const Integer old_bk = canvas.SetBkMode(TRANSPARENT);
  const Cardinal old_align = canvas.SetTextAlign(TA_LEFT);
  // -1 marks no header; then every tab-separated piece is drawn, placed by the fallback split in
  // GetColumnSize.
  const Integer sections = FHeaderControl != nullptr ? FHeaderControl->Sections().Count() : -1;
  std::u16string_view rest = *text;
  string piece;
  // With three sections, "a\t\t3" draws "a" in column 0, leaves column 1 blank and right-aligns
  // "3" in column 2.
  for (Integer i = 0;; ++i) {
    const std::size_t tab = rest.find(u'\t');
    // With a header, a piece without a section of its own is not drawn.
    if (sections >= 0 && i >= sections) break;
    Integer left = 0;
    Integer width = 0;
    GetColumnSize(i, left, width);
    piece.assign(rest.substr(0, tab));
    if (!piece.empty()) DrawColumnText(piece, left, width, rect);
    if (tab == std::u16string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  canvas.SetTextAlign(old_align);
  canvas.SetBkMode(old_bk);
}

// ---------------------------------------------------------------------------
// TMyAdvTreeView

TMyAdvTreeNode& TMyAdvTreeNode::AddChild(std::vector<string> texts, bool numbered) {
  // The parent's vector owns the child through a unique_ptr, so the returned reference stays valid
  // while the node is in the tree, even as the vector grows.
  auto node = std::make_unique<TMyAdvTreeNode>();
  node->Texts = std::move(texts);
  node->Numbered = numbered;
  node->parent_ = this;
  children_.push_back(std::move(node));
  return *children_.back();
}

// Counts ancestors less one: the root and its children are both level 0, grandchildren level 1.
Integer TMyAdvTreeNode::Level() const {
  Integer level = -1;  // the root's children are level 0
  for (const TMyAdvTreeNode* p = parent_; p != nullptr; p = p->parent_) ++level;
  return std::max<Integer>(0, level);
}

TMyAdvTreeView::TMyAdvTreeView(TComponent* owner) : TWinControl(owner) {
  SetBounds(Left(), Top(), 250, 200);
  SetComponentStyle(0);
}

// The selection is cleared too, since it would point at a freed node.
void TMyAdvTreeView::Clear() {
  root_.children_.clear();
  selected_ = nullptr;
  Invalidate();
}

// Each stack entry holds a node and the index of its next child; the root is always open, other
// nodes give children only when Expanded. Parents come before children, siblings in insertion
// order, and the root itself is not listed.
std::vector<const TMyAdvTreeNode*> TMyAdvTreeView::DisplayOrder() const {
  std::vector<const TMyAdvTreeNode*> out;
  // Depth first without recursion: deep trees cannot exhaust the stack.
  std::vector<std::pair<const TMyAdvTreeNode*, std::size_t>> stack{{&root_, 0}};
  while (!stack.empty()) {
    // These refer into the back entry; next is advanced before emplace_back, which may move that
    // entry.
    auto& [node, next] = stack.back();
    const bool open = node == &root_ || node->Expanded;
    if (!open || next >= node->children_.size()) {
      stack.pop_back();
      continue;
    }
    const TMyAdvTreeNode* child = node->children_[next++].get();
    out.push_back(child);
    stack.emplace_back(child, 0);
  }
  return out;
}

void TMyAdvTreeView::SetSelected(const TMyAdvTreeNode* node) {
  selected_ = node;
  Invalidate();
}

void TMyAdvTreeView::SetComponentStyle(TTMSStyle AStyle) {
  const TTMSStyle s = GlobalTMSStyle;
  // The header gradient runs from the light to the dark gradient colour of GlobalTMSStyle; the
  // border takes the dark one.
  border_colour_ = GetABaseTMSGradientBackgroundDarkColour(s);
  header_from_ = GetABaseTMSGradientBackgroundLightColour(s);
  header_to_ = GetABaseTMSGradientBackgroundDarkColour(s);
  SetColor(GetABaseTMSBackgroundColour(s));
  node_font_colour_ = GetABaseTMSTextColour(s);
  selected_font_colour_ = GetABaseTMSHighlightedTextColour(s);
  selected_fill_colour_ = GetABaseTMSHighlightBackgroundColour(s);
  Invalidate();
}

// Builds tab-separated text: a line of column titles, then one line per visible node in display
// order. Each starts with a running number for Numbered nodes, which alone advance it, or a single
// space, then one field per column; a handler, when given, supplies every field, otherwise missing
// texts give empty fields. Two columns and a numbered node with texts "a" give "1\ta\t".
void TMyAdvTreeView::AllStringsOfTreeview(TMyAdvTreeView& view, string& text, const TGetTextEvent& aOnGetText) {
  TStringList lines;
  string line;
  for (std::size_t c = 0; c < view.columns_.size(); ++c) {
    if (c > 0) line += u'\t';
    line += view.columns_[c];
  }
  lines.Add(line);
  Integer number = 0;
  const Integer columns = static_cast<Integer>(view.columns_.size());
  for (const TMyAdvTreeNode* node : view.DisplayOrder()) {
    line = node->Numbered ? IntToStr(++number) : string(u" ");
    for (Integer c = 0; c < columns; ++c) {
      line += u'\t';
      if (aOnGetText) {
        line += aOnGetText(view, *node, c);
      } else if (c < static_cast<Integer>(node->Texts.size())) {
        line += node->Texts[static_cast<std::size_t>(c)];
      }
    }
    lines.Add(line);
  }
  text = lines.Text();
}

void TMyAdvTreeView::Paint(TCanvas& canvas) {
  canvas.Font = Font().Data();
  const Integer w = Width();
  const Integer columns = std::max<Integer>(1, static_cast<Integer>(columns_.size()));
  // Width 302 and 3 columns give col_w 100, column 1 spanning x 101 to 201.
  const Integer col_w = std::max<Integer>(1, (w - 2) / columns);
  // Column headers on a gradient, then the rows.
  const TRect header{1, 1, w - 1, 1 + row_height_};
  MyDrawGradient(canvas, header_from_, header_to_, 16, header, false);
  const Integer old_bk = canvas.SetBkMode(TRANSPARENT);
  canvas.Font.Color = GetContrastingTextColour(header_to_);
  for (Integer c = 0; c < static_cast<Integer>(columns_.size()); ++c) {
    canvas.TextRect(TRect{1 + c * col_w, header.Top, 1 + (c + 1) * col_w, header.Bottom}, 4 + c * col_w, header.Top,
                    columns_[static_cast<std::size_t>(c)]);
  }
  Integer y = header.Bottom;
  for (const TMyAdvTreeNode* node : DisplayOrder()) {
    // Rows below the control's height are not painted.
    if (y >= Height()) break;
    const TRect row{1, y, w - 1, y + row_height_};
    const bool sel = node == selected_;
    if (sel) {
      canvas.Brush.Style = bsSolid;
      canvas.Brush.Color = selected_fill_colour_;
      canvas.FillRect(row);
    }
    canvas.Font.Color = sel ? selected_font_colour_ : node_font_colour_;
    // A level-2 node starts 4 + 24 = 28 pixels into its first column.
    const Integer indent = 4 + node->Level() * 12;
    for (Integer c = 0; c < static_cast<Integer>(node->Texts.size()) && c < columns; ++c) {
      const Integer x = 1 + c * col_w + (c == 0 ? indent : 4);
      canvas.TextRect(TRect{1 + c * col_w, row.Top, 1 + (c + 1) * col_w, row.Bottom}, x, row.Top,
                      node->Texts[static_cast<std::size_t>(c)]);
    }
    y += row_height_;
  }
  canvas.SetBkMode(old_bk);
  // The border is drawn last with a clear brush, so only its outline covers the edge pixels of
  // header and rows; the solid brush is then restored.
  canvas.Brush.Style = bsClear;
  canvas.Pen.Color = border_colour_;
  canvas.Pen.Width = 1;
  canvas.Rectangle(TRect{0, 0, w, Height()});
  canvas.Brush.Style = bsSolid;
}

// ---------------------------------------------------------------------------
// Containers

TTransparentContainingGroup::TTransparentContainingGroup(TComponent* owner) : TWinControl(owner) {
  SetColor(clNone);
  SetBounds(Left(), Top(), 185, 41);
}

TContainBox::TContainBox(TComponent* owner) : TWinControl(owner) {
  SetParentColor(true);
  SetBounds(Left(), Top(), 185, 41);
}

// ---------------------------------------------------------------------------

void RegisterStyledTMSComponents() {
  // Each control gets a factory that creates it with the given owner on the "Samples" page.
  RegisterComponents(u"Samples", u"TStyledListbox",
                     [](TComponent* owner) -> TComponent* { return new TStyledListbox(owner); });
  RegisterComponents(u"Samples", u"TStyledListboxOwnerDrawnFixed",
                     [](TComponent* owner) -> TComponent* { return new TStyledListboxOwnerDrawnFixed(owner); });
  RegisterComponents(u"Samples", u"TStyledColumnListbox",
                     [](TComponent* owner) -> TComponent* { return new TStyledColumnListbox(owner); });
  RegisterComponents(u"Samples", u"TMyAdvTreeView",
                     [](TComponent* owner) -> TComponent* { return new TMyAdvTreeView(owner); });
  RegisterComponents(u"Samples", u"TTransparentContainingGroup",
                     [](TComponent* owner) -> TComponent* { return new TTransparentContainingGroup(owner); });
  RegisterComponents(u"Samples", u"TContainBox",
                     [](TComponent* owner) -> TComponent* { return new TContainBox(owner); });
}

}  // namespace cv
