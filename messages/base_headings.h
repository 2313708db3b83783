// The columns of every kind of result list: one enumeration per list type,
// the default layout of each column, the heading and hint texts by heading
// number, and the run-time list of the headings a grid shows.
//
// Heading numbers: 100 x (list type ordinal + 1) + column; a hint's number
// is 32768 + its heading's.  The tables come from column_headings.txt
// through gen_heading_tables.py (heading_tables.inc).
#pragma once

#include <array>

#include "core/my_types_mini.h"
#include "platform/classes.h"
#include "platform/types.h"
#include "stored/grid_heading.h"

namespace cv {

#define CV_HEADING_ENUMS
#include "messages/heading_tables.inc"
#undef CV_HEADING_ENUMS

enum THeaderNumKeyWords_as_WordList : Byte {
  KWWL_hn_N60, KWWL_hn_Word61, KWWL_hn_Freq62, KWWL_hn_pc63, KWWL_hn_Texts64, KWWL_hn_pc65,
  KWWL_hn_Dispersion66, KWWL_hn_Lemmas67, KWWL_hn_Set68
};
enum THeaderNumKWDBase_as_WordList : Byte {
  KWDBWL_hn_N70, KWDBWL_hn_Word71, KWDBWL_hn_Freq72, KWDBWL_hn_pc73, KWDBWL_hn_Texts74, KWDBWL_hn_pc75,
  KWDBWL_hn_Dispersion76, KWDBWL_hn_Lemmas77, KWDBWL_hn_Set78
};
enum THeaderNumAssociates_as_WordList : Byte {
  AWL_hn_N80, AWL_hn_Word81, AWL_hn_Freq82, AWL_hn_pc83, AWL_hn_Texts84, AWL_hn_pc85, AWL_hn_Dispersion86,
  AWL_hn_Lemmas87, AWL_hn_Set88
};
enum THeaderNumClumps_as_WordList : Byte {
  CWL_hn_N90, CWL_hn_Word91, CWL_hn_Freq92, CWL_hn_pc93, CWL_hn_Texts94, CWL_hn_pc95, CWL_hn_Dispersion96,
  CWL_hn_Lemmas97, CWL_hn_Set98
};
enum THeaderNumWordlist_Index_List : Byte {
  WIL_hn_N230, WIL_hn_Word231, WIL_hn_Freq232, WIL_hn_pc233, WIL_hn_Texts234, WIL_hn_pc235,
  WIL_hn_Dispersion236, WIL_hn_Lemmas237, WIL_hn_Set238
};

constexpr Integer kHintNumberOffset = 32768;

#define CV_HEADING_DECLARATIONS
#include "messages/heading_tables.inc"
#undef CV_HEADING_DECLARATIONS

// The standard number of columns of each list type.
extern const std::array<Integer, kCorvaneListCount> OfficialStandardNOfHeaders;

// The heading text of a heading number, or the hint text of a hint number,
// in the user's language; empty for every other number.
string WideHStringFromN(Integer n);

// The default layout of column `column` of list type `list`; false when that
// list type has no default table or no such column.
bool DefaultHeading(TCorvaneList list, Integer column, TGrid_head32& out);

struct THeaderInfoRec {
  bool is_numerical = false;
  bool is_concordance = false;
  Integer original_Col_num = 0;
};

class THeaderInfoHolder {
 public:
  explicit THeaderInfoHolder(const THeaderInfoRec& e) : data(e) {}
  THeaderInfoRec data;
};

// Heading texts, each with a holder of its information that the list owns
// (freed by Clear, Delete and destruction).
class TVisibleHeaderInfoList : public TStringList {
 public:
  TVisibleHeaderInfoList();

  Integer AddOne(const string& aHeading, const THeaderInfoRec& aRec);
  // A zeroed record for an index outside the list.
  THeaderInfoRec GetAHeaderInfo(Integer i) const;
};

}  // namespace cv
