// A list box and a combo box for choosing a colour by name.
//
// Both normally show the shared list of named colours, MyColourArray
// (painting/colour_utils.h), so that every colour chooser of every window
// offers the same colours in the same order: sorting a chooser that uses the
// shared list sorts it for all of them.  A chooser may instead take its own
// copy (SetUseSharedArray(false)), which it may sort alone.  Everything a
// chooser shows or answers comes from "the list in use": its own copy or the
// shared list.  The rows of the box are one per entry of that list; the box
// brings their number up to date whenever it paints or refreshes, so a
// shared list changed by another chooser never leaves it reading past the
// end.
//
// The colours are $BBGGRR; clNone ($1FFFFFFF) means none.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "painting/colour_utils.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/list_box.h"
#include "platform/types.h"

namespace cv {

// ---------------------------------------------------------------------------
// Colour arithmetic and the colour-array sort

// Hue, luminance and saturation, each 0..240, as the window system's
// ColorRGBToHLS gives them (hue 160 for a grey, as it has none).
void ColorRGBToHLS(TColor rgb, Word& hue, Word& luminance, Word& saturation);
TColor ColorHLSToRGB(Word hue, Word luminance, Word saturation);
// A lighter shade: the luminance raised by `luminance` steps of 240 (or,
// for a colour already near white, lowered, so that the shade still shows).
// System colours are resolved first; clNone stays clNone.
TColor GetHighLightColor(TColor colour, Integer luminance = 19);

enum TColorArraySortType : Byte { stHue, stSaturation, stLuminance, stRed, stGreen, stBlue, stCombo };

// Sorts entries l..r (inclusive, clamped to the list) by the key of
// `sort_type`, ascending (descending with `reverse`).  stCombo orders by
// hue, then luminance, then saturation.  Equal keys keep their order.
void SortColorArray(TIdentMapEntries& colours, Integer l, Integer r, TColorArraySortType sort_type,
                    bool reverse = false);

// ---------------------------------------------------------------------------
// Shared pieces

// What a list-box row shows besides its swatch: bit n for member n.
enum TShowHexOrDescriptionItem : Byte { ts_index, ts_hex, ts_description };
using TShowHexOrDescription = Byte;
constexpr TShowHexOrDescription ShowBit(TShowHexOrDescriptionItem i) {
  return static_cast<TShowHexOrDescription>(1u << i);
}

// Where a combo's caption label sits.
enum TLabelPosition : Byte {
  lpLeftTop,
  lpLeftCenter,
  lpLeftBottom,
  lpTopLeft,
  lpBottomLeft,
  lpLeftTopLeft,
  lpLeftCenterLeft,
  lpLeftBottomLeft,
  lpTopCenter,
  lpBottomCenter,
};

// How a control is aligned in its parent (only stored here: the combo asks
// it to make room for its label).
enum TAlign : Byte { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The text of a colour list-box row, as drawn: the 1-based index as "%.3d"
// (ts_index), the colour as "%.8x" (ts_hex) and the name (ts_description),
// in that order, joined by single spaces.
string ColourRowText(Integer index, const TIdentMapEntry& entry, TShowHexOrDescription show);

// ---------------------------------------------------------------------------
// The list of named colours a colour control shows: the shared one, or a
// copy of its own.  The list box and the combo each hold one.

class TColourListInUse {
 public:
  const TIdentMapEntries& Colours() const { return fUsesSharedArray ? MyColourArray : fOwnArray; }
  bool UsesSharedArray() const { return fUsesSharedArray; }
  // False, and nothing changed, when `b` is the current setting.  Leaving
  // the shared list copies it into the control's own.
  bool SetUseSharedArray(bool b);
  // Sorts the list in use: when shared, for every control that shows it.
  void Sort(TColorArraySortType method);

 private:
  bool fUsesSharedArray = true;
  TIdentMapEntries fOwnArray;
};

// ---------------------------------------------------------------------------
// TColourSharingListbox

class TColourSharingListbox : public TCustomListBox {
 public:
  explicit TColourSharingListbox(TComponent* owner);
  ~TColourSharingListbox() override;

  // The list in use: the shared list, or the box's own copy.
  const TIdentMapEntries& ColoursInUse() const { return colours_.Colours(); }
  bool UsesSharedArray() const { return colours_.UsesSharedArray(); }
  // No change when `b` is the current setting.  false: copies the shared
  // list into the box's own; true: shows the shared list again.
  void SetUseSharedArray(bool b);

  // The colour of entry `index` of the list in use; 0 outside it.
  TColor GetAColour(Integer index) const;
  TColor GetASelected() const { return GetAColour(ItemIndex()); }
  TColor GetSelected() const { return GetASelected(); }
  // Selects the first entry of that colour; nothing (-1) when none has it.
  void SetASelected(TColor colour);
  void SetSelected(TColor colour) { SetASelected(colour); }
  // The selected entry's name; empty when nothing is selected.
  string SelectedColourName() const;

  // Sorts the list in use (the shared one for everybody when shared) and
  // refreshes the box.
  void SortTheColours(TColorArraySortType method);
  // Whether the shared list has been sorted: false when it is empty or
  // still starts with the first web colour.  (This hides the list box's
  // Sorted, which is about the item texts.)
  bool Sorted() const;

  // The four colours from the visual style `style` (0..12); invalidates.
  void SetComponentStyle(int style);
  TColor TextColour() const { return fTextColour; }
  TColor BackgroundColour() const { return fBackgroundColour; }
  TColor SelectedTextColour() const { return fSelectedText; }
  TColor SelectedBackgroundColour() const { return fSelectedBackgound; }
  void SetTextColour(TColor c);
  void SetBackgroundColour(TColor c);
  void SetSelectedTextColour(TColor c);
  void SetSelectedBackgroundColour(TColor c);

  TShowHexOrDescription ShowText() const { return fShowText; }
  void SetShowText(TShowHexOrDescription show);
  // The colour marked as the default (clNone: none).
  TColor DefaultColour() const { return fDefaultColour; }
  void SetDefaultColour(TColor colour) { fDefaultColour = colour; }

  // When the font scale or the screen's pixels per inch changed since the
  // last call: keeps both and makes the rows ScreenScaled(16, aFontScale)
  // high.
  void CorrectForScreenResolucao(Single aFontScale);

  // Brings the rows to the length of the list in use and repaints.
  void Refresh();

  void Paint(TCanvas& canvas) override;
  // OnDrawItem when assigned, else DrawColourItem.
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
  // The box's own row (see the .cpp).
  void DrawColourItem(Integer index, const TRect& rect, TOwnerDrawState state);

 protected:
  void CreateWnd() override;

 private:
  void SyncCount();

  TColor fTextColour = 0x000000;
  TColor fBackgroundColour = 0xFFFFFF;
  TColor fSelectedText = 0xFFFFFF;
  TColor fSelectedBackgound = 0x000000;
  TColor fDefaultColour = clNone;
  TColourListInUse colours_;
  TShowHexOrDescription fShowText = ShowBit(ts_description);
  Single fCurrentFontScale = 0;
  Integer fCurrentScreenResolution = 0;
};

// ---------------------------------------------------------------------------
// The colour box the combo is built on

// A drop-down list of colours, closed: the selected item drawn in the edit
// part beside the drop-down button.  Items hold one entry per colour; the
// box fills them through OnGetColors when it gets its window (PopulateList).
// Rows are drawn by DrawItem, which a derived box overrides.
class TCustomColorBox : public TWinControl {
 public:
  explicit TCustomColorBox(TComponent* owner);
  ~TCustomColorBox() override;

  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  // -1 for none; an index outside the items selects none.
  Integer ItemIndex() const;
  void SetItemIndex(Integer index);
  Integer ItemHeight() const { return item_height_; }
  void SetItemHeight(Integer h);

  // The colour-list provider: fills the items it is given.
  std::function<void(TCustomColorBox& sender, TStringList& items)> OnGetColors;
  // Empties the items and asks OnGetColors for them; the selection is kept
  // when its index is still an item.
  void PopulateList();

  // The user's choice of an item (also by the keys Up, Down, Home, End):
  // selects it and fires OnChange.
  void UserSelect(Integer index);
  std::function<void(TCustomColorBox& sender)> OnChange;

  // Paints the closed box: a frame, the selected item drawn by DrawItem in
  // the edit part (the brush and font colours set for the row first), and
  // the drop-down button.
  void Paint(TCanvas& canvas) override;
  // One row, drawn on Canvas(); the base fills it with the brush and writes
  // the item's text.
  virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);

  // During a paint, the canvas painted on (with the box's font); otherwise
  // the measuring canvas: the one given to SetMeasureCanvas (not owned), or
  // a built-in recording canvas of fixed metrics.
  TCanvas& Canvas();
  void SetMeasureCanvas(TCanvas* canvas) { measure_canvas_ = canvas; }

 protected:
  void CreateWnd() override;

 private:
  void KeyDown(Cardinal key);
  TStringList items_;
  Integer item_index_ = -1;
  Integer item_height_ = 16;
  TCanvas* paint_canvas_ = nullptr;
  TCanvas* measure_canvas_ = nullptr;
  std::unique_ptr<TCanvas> own_measure_canvas_;
};

// The caption label of a combo: a text that sizes itself to its caption
// (measured on the box's Canvas()) and paints it.  The box outlives it.
class TComboCaptionLabel : public TGraphicControl {
 public:
  TComboCaptionLabel(TComponent* owner, TCustomColorBox& box);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TControl* c) { focus_control_ = c; }
  // Sets the size to the caption's text extent in the label's font.
  void AdjustSize();
  void Paint(TCanvas& canvas) override;

 private:
  TCustomColorBox& box_;
  bool transparent_ = false;
  TControl* focus_control_ = nullptr;
};

// ---------------------------------------------------------------------------
// TColourSharingCombo

class TColourSharingCombo : public TCustomColorBox {
 public:
  explicit TColourSharingCombo(TComponent* owner);
  ~TColourSharingCombo() override;

  const TIdentMapEntries& ColoursInUse() const { return colours_.Colours(); }
  bool UsesSharedArray() const { return colours_.UsesSharedArray(); }
  void SetUseSharedArray(bool b);

  TColor GetAColour(Integer index) const;
  TColor GetASelected() const { return GetAColour(ItemIndex()); }
  TColor GetSelected() const { return GetASelected(); }
  void SetASelected(TColor colour);
  void SetSelected(TColor colour) { SetASelected(colour); }
  string SelectedColourName() const;
  void SortTheColours(TColorArraySortType method);
  // Refills the items from the list in use and repaints.
  void Refresh();

  // The caption label, created by the first SetLabelCaption; null before.
  TComboCaptionLabel* Label() const { return FLabel; }
  string LabelCaption() const;
  void SetLabelCaption(std::u16string_view text);
  Integer LabelMargin() const { return FLabelMargin; }
  void SetLabelMargin(Integer margin);
  TLabelPosition LabelPosition() const { return FLabelPosition; }
  void SetLabelPosition(TLabelPosition position);
  bool LabelTransparent() const { return FLabelTransparent; }
  void SetLabelTransparent(bool value);
  bool LabelAlwaysEnabled() const { return FlabelAlwaysEnabled; }
  void SetLabelAlwaysEnabled(bool value);
  // The label's font; changing it moves the label.  Setting it stops the
  // label following the combo's font.
  TFont& LabelFont() { return FLabelFont; }
  void SetLabelFont(const TFont& font);
  bool ParentFont() const { return FParentFnt; }
  void SetParentFont(bool value);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a) { align_ = a; }
  // Moves the combo and its label.  For the positions left of the combo and
  // an alignment to the top, the bottom or the whole client area, the combo
  // gives the label room on its left; above it, for an alignment to the top,
  // a side or the whole client area, room on top.  (This hides
  // TControl::SetBounds: call it on the combo.)
  void SetBounds(Integer left, Integer top, Integer width, Integer height);
  // Places the label by LabelPosition (see the .cpp).
  void UpdateLabelPosition();
  // After the form is read: a disabled combo disables its label unless the
  // label is always enabled.
  void Loaded();

  void SetParent(TWinControl* parent) override;
  void Notification(TComponent* component, TOperation operation) override;

  // A row: its swatch and the entry's name (see the .cpp).
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;

 protected:
  // Takes the parent's font, then fills the items from the list in use.
  void CreateWnd() override;

 private:
  void EnsureItems();
  void FillColours(TStringList& items);
  void LabelFontChanged();
  void UpdateLabelEnabled();

  TColourListInUse colours_;
  TComboCaptionLabel* FLabel = nullptr;
  TFont FLabelFont;
  Integer FLabelMargin = 4;
  TLabelPosition FLabelPosition = lpLeftTop;
  bool FLabelTransparent = false;
  bool FlabelAlwaysEnabled = false;
  bool FParentFnt = true;
  TAlign align_ = alNone;
};

// Puts TColourSharingListbox and TColourSharingCombo on the palette page
// "Samples".
void RegisterColourListboxesAndCombos();

}  // namespace cv
