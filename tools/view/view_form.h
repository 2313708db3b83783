// The window of corvane-view: the style combo and the progress bar on top,
// the concordance below in a column list box under its header.
//
// The lines are kept here as rows; the list box shows them as items whose
// column texts are separated by tabs:
//   number TAB left context TAB node TAB right context TAB file
// The node column is drawn on the highlight colour kHitBackground, so that
// the hits stand out (and a screenshot can count them).  A click on a
// heading sorts the rows by that column, the same column again the other
// way: numbers by value, the left context by its words read from the node
// outwards, the other columns by their text in the user's collation
// (case ignored); equal keys keep the order found.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/styled_listboxes.h"
#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/types.h"
#include "progress/my_adv_combo.h"
#include "progress/my_advprogressbar.h"

namespace cv::tool {

// The node column's background: gold ($BBGGRR).
constexpr TColor kHitBackground = 0x00D7FF;

enum TViewColumn : Integer { vcNumber, vcLeft, vcNode, vcRight, vcFile, vcCount };

struct TViewRow {
  Int64 number = 0;  // in the order found, from 1
  string left, node, right, file;
};

class TViewForm : public TWinControl {
 public:
  TViewForm();
  ~TViewForm() override;

  TmyAdvStyleCombo& StyleCombo() { return *style_combo_; }
  TCVAdvProgressBar& Bar() { return *bar_; }
  THeaderControl& Header() { return *header_; }
  TStyledColumnListbox& List() { return *list_; }

  // The rows: added as the search finds them (shown at once), or all
  // replaced.
  void AddRows(std::vector<TViewRow> rows);
  const std::vector<TViewRow>& Rows() const { return rows_; }

  // Applies a visual style (0..12) to the list box and the combo.
  void ApplyStyle(TTMSStyle style);
  TTMSStyle Style() const { return style_; }

  // Sorts the rows by a column, ascending or not (the heading's triangle
  // is the list box's, moved by clicks).
  void SortBy(Integer column, bool ascending);
  // A click on a heading, as the user makes it: the first click on a
  // column sorts it ascending, the next one descending.
  void ClickHeading(Integer column);
  Integer SortColumn() const { return sort_column_; }
  bool SortAscending() const { return sort_ascending_; }
  // Told after each sort made by a click on a heading.
  std::function<void(Integer column, bool ascending)> OnSorted;

  // The item text of a row.
  static string ItemText(const TViewRow& row);

 protected:
  void Resize() override;

 private:
  void Layout();
  void ShowRows();
  void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
  bool HeadingClicked(Integer column, bool flag);

  TmyAdvStyleCombo* style_combo_ = nullptr;
  TCVAdvProgressBar* bar_ = nullptr;
  THeaderControl* header_ = nullptr;
  TStyledColumnListbox* list_ = nullptr;
  std::vector<TViewRow> rows_;
  TStyledColumnListbox::TStringSets string_sets_;
  TTMSStyle style_ = 0;
  Integer sort_column_ = -1;
  bool sort_ascending_ = true;
};

// The names of the visual styles 0..12, as the combo lists them.
const std::vector<string>& StyleNames();

}  // namespace cv::tool
