// The styled list controls: list boxes that paint in the suite's visual
// style (My_StyledTMSComponents).
//
// TStyledListbox              a list box in the style's text, background and
//                             highlight colours; numbers right-aligned, other
//                             texts from the left (as file paths, shortened
//                             in the middle when too long);
// TStyledListboxOwnerDrawnFixed  the same, owner-drawn with a fixed row height
//                             taken from the font;
// TStyledColumnListbox        rows of tab-separated columns under a header
//                             control (headings, sizing, click-to-sort with a
//                             triangle on the sorted column), showing one of
//                             several string sets shared with the caller;
// TMyAdvTreeView              a small tree view with columns, in the global
//                             style, and its text as a tab-separated table;
// TTransparentContainingGroup, TContainBox  plain containers.
//
// Each styled control implements ITMSStyle, so a form can restyle all of
// its controls when the user picks another style.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/geometry.h"
#include "platform/header_control.h"
#include "platform/list_box.h"
#include "platform/types.h"
#include "progress/my_adv_combo.h"

namespace cv {

// The style interface: one operation.
class ITMSStyle {
 public:
  virtual ~ITMSStyle() = default;
  virtual void SetComponentStyle(TTMSStyle AStyle) = 0;
};

// ---------------------------------------------------------------------------

class TStyledListbox : public TCustomListBox, public ITMSStyle {
 public:
  // Made in style 0.
  explicit TStyledListbox(TComponent* owner);

  // Text, background (also the control's colour), highlight background and
  // highlighted text of the style; invalidates.
  void SetComponentStyle(TTMSStyle AStyle) override;

  // One row as the styled boxes draw it: the brush of its state filled, the
  // text shortened as a path to the row's width and placed by
  // DrawLeftOrRightIfNumbered.  Indexes outside the items draw nothing.
  void StandardDrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  // A number (IsANumber) right-aligned to end one "M" width before `right`;
  // any other text at Rect.Left.  Both at Rect.Top.
  void DrawLeftOrRightIfNumbered(const string& text, const TRect& Rect, Integer right);

  TColor _SelectedColour() const { return fSelectionColour; }
  void Set_SelectedColour(TColor c);
  TColor _SelectedTextColour() const { return fSelectionTextColour; }
  void Set_SelectedTextColour(TColor c);
  TColor _BackgroundColour() const { return fNormalBack; }
  void Set_BackgroundColour(TColor c);
  TColor _TextColour() const { return fTextColour; }
  void Set_TextColour(TColor c);

  // Owner-drawn styles with a handler: the handler; otherwise StandardDrawItem.
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
  void Paint(TCanvas& canvas) override;

 protected:
  // Widths of " " and "M" in the canvas's current font, measured once per
  // paint and font: a screen of rows draws many pieces in the same font.
  struct TSpaceWidths {
    TCanvasFont font;
    const TCanvas* canvas = nullptr;
    Integer space = 0;
    Integer em = 0;
    bool valid = false;
  };
  const TSpaceWidths& WidthsFor(TCanvas& canvas);
  TSpaceWidths space_widths_;

  TColor fSelectionColour = 0;
  TColor fSelectionTextColour = 0;
  TColor fNormalBack = 0;
  TColor fTextColour = 0;
};

class TStyledListboxOwnerDrawnFixed : public TStyledListbox {
 public:
  explicit TStyledListboxOwnerDrawnFixed(TComponent* owner);

  // ItemHeight := height of "gh" × 5 div 4 in the box's font.
  void MySetItemHeight();
  // Height := round(height of "Yg" × 1.2): the measure-item handler.
  void MyMeasureItem(TWinControl& Control, Integer Index, Integer& Height);
};

// One heading of DefineHeaders: its text and its share of the width in
// per cent.
struct THeadingDef {
  string text;
  Integer percentage = 0;
};

class TStyledColumnListbox : public TStyledListboxOwnerDrawnFixed {
 public:
  // Converts an item's text before it is drawn: (sender, item index, out
  // text, item text).
  using TConvertItemTextEvent =
      std::function<void(TStyledColumnListbox& sender, Integer index, string& out, const string& text)>;
  // Asked when a heading is clicked: (sender, column, current sort flag);
  // true lets the click change the sort (the handler sorts the data).
  using TSortTheColumnEvent = std::function<bool(TStyledColumnListbox& sender, Integer column, bool ascending)>;
  using TStringSets = std::vector<std::shared_ptr<TStringList>>;

  explicit TStyledColumnListbox(TComponent* owner);
  // Unhooks the header's events, which point at this box.
  ~TStyledColumnListbox() override;

  // The header whose sections are the columns (not owned; null for none).
  // Its draw-section, resize, section-resize and section-click events are
  // taken over.  A header destroyed first is forgotten.
  void SetHeaderControl(THeaderControl* control);
  THeaderControl* HeaderControl() const { return FHeaderControl; }

  Integer Columns() const { return fColumns; }
  // Negative counts are taken as 0.
  void SetColumns(Integer n);
  void CreateHeadersForColumns();
  // Headings and widths in per cent.  More headings than columns add
  // columns; fewer leave the remaining sections as they are.  Without
  // autosizing the first n - 1 sections get their share of the client width
  // and the n-th the rest; the shares never add up past the client width.
  void DefineHeaders(const std::vector<THeadingDef>& headings, bool autosize);

  // Shows sdata[current] (a copy of it as the items) and keeps sdata shared
  // for SetCurrentStringSet.  With `current` outside sdata or its entry null
  // the box is left empty and the previous string sets are kept.
  void SetStringData(const TStringSets& sdata, Integer columns_wanted, Integer current);
  // Shows another of the shared sets; ignored outside them or for a null one.
  void SetCurrentStringSet(Integer index);
  Integer CurrentStringSet() const { return fCurrentStringSet; }
  const TStringSets& CurrentStrings() const { return fCurrentStrings; }

  // Column i's left and width: the header section's (the last one less a
  // scroll bar's width); without a header, from x = 0 over the client width
  // less a scroll bar's width.
  void GetColumnSize(Integer i, Integer& left, Integer& width) const;
  void SizeTheColumnsAuto();
  void SizeLastColumnToEdge();
  // Takes the parent's font, recomputes the row height and sizes the
  // columns automatically.
  void CorrectForScreenResolucao(Single aFontScale);

  bool AutosizingColumns() const { return Autosizing_Columns; }
  void SetAutosizingColumns(bool v) { Autosizing_Columns = v; }
  Integer CurrentSortColumn() const { return fCurrentSortColumn; }
  // The sort flag of a column (false outside the columns).
  bool ColumnSort(Integer column) const;
  const std::vector<string>& HeaderHeadings() const { return fHeaderHeadings; }

  const TConvertItemTextEvent& OnConvertItemText() const { return fOnOnvertItemText; }
  void SetOnConvertItemText(TConvertItemTextEvent e) { fOnOnvertItemText = std::move(e); }
  const TSortTheColumnEvent& OnSortTheColumn() const { return fOnSortTheColumn; }
  void SetOnSortTheColumn(TSortTheColumnEvent e) { fOnSortTheColumn = std::move(e); }

  // The header's events.
  void HeaderDrawSection(THeaderControl& header, THeaderSection& section, const TRect& rect, bool pressed);
  void HeaderResize(THeaderControl& header);
  void HeaderSectionResize(THeaderControl& header, THeaderSection& section);
  void HeaderSectionClick(THeaderControl& header, THeaderSection& section);

  // A handler when assigned; otherwise the columns of the row.
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
  // The columns of one row (no handler asked).
  void ColumnDrawItem(Integer index, const TRect& rect, TOwnerDrawState state);

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Resize() override;

 private:
  void HookHeader();
  void UnhookHeader();
  void Refresh() { Invalidate(); }
  void DrawColumnText(const string& piece, Integer left, Integer width, const TRect& row);

  THeaderControl* FHeaderControl = nullptr;
  TConvertItemTextEvent fOnOnvertItemText;
  TSortTheColumnEvent fOnSortTheColumn;
  TStringSets fCurrentStrings;
  std::vector<string> fHeaderHeadings;
  std::vector<bool> fColumnSort;
  bool Autosizing_Columns = true;
  Integer fColumns = 0;
  Integer fCurrentSortColumn = -1;
  Integer fCurrentStringSet = -1;
  // Row drawing reuses these between rows.
  std::vector<std::pair<Integer, Integer>> column_spans_;
  string converted_;
};

// ---------------------------------------------------------------------------

// A node of the tree view: one text per column, children shown when
// expanded.  Numbered nodes get a running number in AllStringsOfTreeview;
// the others a space.
class TMyAdvTreeNode {
 public:
  std::vector<string> Texts;
  bool Numbered = true;
  bool Expanded = true;

  TMyAdvTreeNode& AddChild(std::vector<string> texts, bool numbered = true);
  Integer ChildCount() const { return static_cast<Integer>(children_.size()); }
  TMyAdvTreeNode& Child(Integer i) const { return *children_.at(static_cast<std::size_t>(i)); }
  TMyAdvTreeNode* Parent() const { return parent_; }
  Integer Level() const;

 private:
  friend class TMyAdvTreeView;
  TMyAdvTreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TMyAdvTreeNode>> children_;
};

class TMyAdvTreeView : public TWinControl, public ITMSStyle {
 public:
  // A node's text in a column, as a caller supplies it.
  using TGetTextEvent = std::function<string(TMyAdvTreeView& view, const TMyAdvTreeNode& node, Integer column)>;

  explicit TMyAdvTreeView(TComponent* owner);

  // The column captions.
  std::vector<string>& Columns() { return columns_; }
  const std::vector<string>& Columns() const { return columns_; }
  // The invisible root whose children are the top-level nodes.
  TMyAdvTreeNode& Root() { return root_; }
  const TMyAdvTreeNode& Root() const { return root_; }
  void Clear();
  // The nodes in display order: depth first, children of expanded nodes only.
  std::vector<const TMyAdvTreeNode*> DisplayOrder() const;
  const TMyAdvTreeNode* Selected() const { return selected_; }
  void SetSelected(const TMyAdvTreeNode* node);

  // Restyles from the global style (GlobalTMSStyle), not the argument.
  void SetComponentStyle(TTMSStyle AStyle) override;

  TColor BorderColor() const { return border_colour_; }
  TColor HeaderColorFrom() const { return header_from_; }
  TColor HeaderColorTo() const { return header_to_; }
  TColor NodeFontColor() const { return node_font_colour_; }
  TColor SelectedFontColor() const { return selected_font_colour_; }
  TColor SelectedFillColor() const { return selected_fill_colour_; }

  Integer RowHeight() const { return row_height_; }
  void SetRowHeight(Integer h) { row_height_ = h < 1 ? 1 : h; }

  // The view as a table: the captions, then one line per node in display
  // order starting with its running number (numbered nodes only, 1, 2, 3 …)
  // or a space, then each column's text (aOnGetText, or the node's own
  // texts when it is empty), all tab-separated; lines joined as string-list
  // text.
  static void AllStringsOfTreeview(TMyAdvTreeView& view, string& text, const TGetTextEvent& aOnGetText);

  void Paint(TCanvas& canvas) override;

 private:
  std::vector<string> columns_;
  TMyAdvTreeNode root_;
  const TMyAdvTreeNode* selected_ = nullptr;
  Integer row_height_ = 18;
  TColor border_colour_ = 0;
  TColor header_from_ = 0;
  TColor header_to_ = 0;
  TColor node_font_colour_ = 0;
  TColor selected_font_colour_ = 0;
  TColor selected_fill_colour_ = 0;
};

// ---------------------------------------------------------------------------

// A container that paints nothing of its own: its parent shows through.
class TTransparentContainingGroup : public TWinControl {
 public:
  explicit TTransparentContainingGroup(TComponent* owner);
};

// A container in its parent's colour.
class TContainBox : public TWinControl {
 public:
  explicit TContainBox(TComponent* owner);
};

// Registers the classes of this unit on the palette page "Samples"; calling
// it again changes nothing.
void RegisterStyledTMSComponents();

}  // namespace cv
