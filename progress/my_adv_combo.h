// The style combo and the file-filter combo.
//
// TAdvCustomCombo is the combo box they are built on: a list of items (a
// string list whose objects are the caller's), the selected index, an edit
// text, and the change notification that fires when the user changes the
// selection or the text (not when a program does).
//
// TmyAdvStyleCombo lists visual styles by display name, each item's object
// carrying the style's ordinal.  TmyAdvFilterCombo lists the descriptions of
// a filter string and hands back the file mask of the chosen one:
//
//   filter      = { description "|" mask "|" }   (the last "|" may be missing)
//   mask        = pattern { ";" pattern }
//
// Each description keeps the mask that follows it in the filter, so
// "All files|*" gives "*" even though the description names no pattern.  For
// a text the user typed, or an item without a mask of its own, the mask is
// the text between the first "(" and the next ")", or the whole text.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/types.h"

namespace cv {

// A visual style: its ordinal in the styles' enumeration (0 to 12 known).
using TTMSStyle = Integer;

enum TComboBoxStyle : Byte { csDropDown, csDropDownList };

class TAdvCustomCombo : public TWinControl {
 public:
  explicit TAdvCustomCombo(TComponent* owner);
  ~TAdvCustomCombo() override;

  TStringList& Items() { return items_; }
  const TStringList& Items() const { return items_; }
  // -1 for none.  Setting an index outside the items selects none.  With an
  // item selected the text is the item's.
  Integer ItemIndex() const;
  void SetItemIndex(Integer index);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);

  // The user's actions, as the host delivers them: choosing an item, and
  // typing a text (which leaves no item selected unless it is one of the
  // items in a drop-down list).  Each fires Change.  The keyboard arrives
  // as messages: WM_KEYDOWN with VK_UP, VK_DOWN, VK_HOME or VK_END moves
  // the selection; WM_CHAR types into the text (backspace takes the last
  // character off), or in a drop-down list selects the next item that
  // begins with the character (ASCII case ignored).
  void UserSelect(Integer index);
  void UserType(std::u16string_view text);

  // The visual style of the pack's controls; the base does nothing.
  virtual void SetComponentStyle(TTMSStyle style) {}

  std::function<void(TAdvCustomCombo& sender)> OnChange;

  void Paint(TCanvas& canvas) override;

 protected:
  // The change notification.
  virtual void Change();

 private:
  void KeyDown(Cardinal key);
  void KeyChar(char16_t ch);
  TStringList items_;
  Integer item_index_ = -1;
  TComboBoxStyle style_ = csDropDown;
};

class TAdvCustomComboBox : public TAdvCustomCombo {
 public:
  using TAdvCustomCombo::TAdvCustomCombo;
};

class TmyAdvStyleCombo : public TAdvCustomComboBox {
 public:
  explicit TmyAdvStyleCombo(TComponent* owner);

  // Adds `name` for style `s`, unless the style or the name is listed.
  void AddAStylename(std::u16string_view name, TTMSStyle s);
  Integer IndexOfAStyle(TTMSStyle s) const;
  Integer IndexOfAStyleName(std::u16string_view name) const;
  // The selected item's style, or the style of ordinal 0 when none is
  // selected.  Setting selects the item of that style, or none.
  TTMSStyle SelectedEstilo() const;
  void SetSelectedEstilo(TTMSStyle s);
};

class TmyAdvFilterCombo : public TAdvCustomCombo {
 public:
  static constexpr std::u16string_view kDefaultFilter =
      u"All files (*.*)|*.*|Text files (*.txt)|*.txt|Web files (*.xml;*.htm;*.html)|*.xml;*.htm;*.html|";

  explicit TmyAdvFilterCombo(TComponent* owner);
  ~TmyAdvFilterCombo() override;

  const string& Filter() const { return filter_; }
  // A value equal to the current one ignoring case changes nothing; another
  // is held, the list rebuilt when the control has its window, and Change
  // fires.
  void SetFilter(std::u16string_view filter);
  // Whether a form stores Filter: only when it differs from the default.
  bool FilterIsStored() const { return filter_ != kDefaultFilter; }

  // Refills the items from Filter and selects the first.
  void BuildList();

  // The mask of item i: the mask that came with it in Filter, else taken
  // from its text; empty when i is not an item.
  string GetAFileMask(Integer i) const;
  // The text between the first "(" and the first ")" after it; `s` itself
  // without them.
  static string FilterFromFullString(std::u16string_view s);
  // The chosen item's mask; with none, the mask in the typed text.
  string FileMask() const { return GetCurrentFileMask(); }
  string GetCurrentFileMask() const;
  void SetACurrentFilemask(std::u16string_view s);
  // Appends a non-empty `tx` as the last item and selects it.
  void InsertLastText(std::u16string_view tx);

  void SetComponentStyle(TTMSStyle style) override;

 protected:
  void CreateWnd() override;
  void Change() override;

 private:
  struct Entry {
    string description;
    string mask;
  };
  string filter_;
  std::vector<Entry> entries_;  // the items BuildList made, in order
};

}  // namespace cv
