/*
 * Turns the generated heading tables into column layouts and localized texts. heading_tables.inc
 * is included once to define the blocks inside the anonymous namespace and once more to emit the
 * defaults built by MakeDefaults. BlockOf finds a list type's block by linear search. FromSource
 * stamps each column with a localization number that WideHStringFromN decodes again.
 * TVisibleHeaderInfoList owns one THeaderInfoHolder per heading and frees it through DeleteHolder.
 */
#include "messages/base_headings.h"

#include "platform/string_catalogue.h"

namespace cv {

namespace {

// One table row per column. heading and hint are catalogue ids, and an empty id means that column
// has no such text.
struct THeadingSource {
  const char* heading;
  const char* hint;
  SmallInt width;
  bool numerical;
  Byte decimals;
  Single minimum;
  bool percent;
  bool editable;
  Byte alignment;
  Byte output_case;
  bool wordwrap;
  Integer help;
};

// A list type's columns: count rows starting at columns, keyed by the list type ordinal.
struct THeadingBlock {
  Integer ordinal;
  const THeadingSource* columns;
  Integer count;
};

#define CV_HEADING_TABLES
#include "messages/heading_tables.inc"
#undef CV_HEADING_TABLES

// Returns nullptr when the ordinal has no table; every caller here checks for that.
const THeadingBlock* BlockOf(Integer ordinal) {
  for (const THeadingBlock& b : kHeadingBlocks)
    if (b.ordinal == ordinal) return &b;
  return nullptr;
}

TGrid_head32 FromSource(Integer ordinal, Integer column, const THeadingSource& s) {
  TGrid_head32 h;
  h.alignment = s.alignment;
  // Editable columns become tanto_faz and all others nao_pode.
  h.editable = s.editable ? tanto_faz : nao_pode;
  h.minimum = s.minimum;
  h.decimals = s.decimals;
  h.numerical = s.numerical;
  h.allow_case_change = !s.numerical;
  h.heading_visible = true;
  h.original_column = static_cast<SmallInt>(column);
  h.pixel_width96 = s.width;
  h.output_case = s.output_case;
  h.wordwrap = s.wordwrap;
  h.percent_data = s.percent;
  h.HelpContext = s.help;
  // Ordinal 2, column 3 gives 303, the number WideHStringFromN turns back into ordinal 2, column
  // 3.
  h.localization_number = 100 * (ordinal + 1) + column;
  return h;
}

template <std::size_t N>
std::array<TGrid_head32, N> MakeDefaults(Integer ordinal) {
  // Columns beyond the block's count, or every column when the block is missing, stay
  // value-initialised.
  std::array<TGrid_head32, N> out{};
  const THeadingBlock* b = BlockOf(ordinal);
  for (std::size_t i = 0; b && i < N && static_cast<Integer>(i) < b->count; ++i)
    out[i] = FromSource(ordinal, static_cast<Integer>(i), b->columns[i]);
  return out;
}

// Deleter for the owned objects, so that Clear, Delete and destruction release the holders.
void DeleteHolder(void* p) { delete static_cast<THeaderInfoHolder*>(p); }

}  // namespace

#define CV_HEADING_DEFAULTS
#include "messages/heading_tables.inc"
#undef CV_HEADING_DEFAULTS

const std::array<Integer, kCorvaneListCount> OfficialStandardNOfHeaders = {
    9, 13, 8, 8, 6, 15, 9, 9, 9, 9, 16, 7, 7, 6, 12, 6, 1, 2, 5, 78, 7, 3,
    2, 9, 3, 1, 1, 1, 16, 1, 1, 1, 1, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1};

// A hint number 32768 + 305 gives ordinal 2, column 5, and the hint id. Numbers below 100 and
// columns past the block's count give an empty string.
string WideHStringFromN(Integer n) {
  const bool hint = n >= kHintNumberOffset;
  const Integer number = hint ? n - kHintNumberOffset : n;
  if (number < 100) return string();
  const Integer ordinal = number / 100 - 1;
  const Integer column = number % 100;
  const THeadingBlock* b = BlockOf(ordinal);
  if (!b || column >= b->count) return string();
  const char* id = hint ? b->columns[column].hint : b->columns[column].heading;
  return *id ? CatalogueText(id) : string();
}

bool DefaultHeading(TCorvaneList list, Integer column, TGrid_head32& out) {
  // The list enumeration's value is used directly as the table ordinal.
  const THeadingBlock* b = BlockOf(static_cast<Integer>(list));
  if (!b || column < 0 || column >= b->count) return false;
  out = FromSource(b->ordinal, column, b->columns[column]);
  return true;
}

TVisibleHeaderInfoList::TVisibleHeaderInfoList() {
  SetOwnsObjects(true);
  SetObjectDeleter(&DeleteHolder);
}

Integer TVisibleHeaderInfoList::AddOne(const string& aHeading, const THeaderInfoRec& aRec) {
  auto* holder = new THeaderInfoHolder(aRec);
  // The list takes ownership of the holder and returns the new index.
  return AddObject(aHeading, holder);
}

THeaderInfoRec TVisibleHeaderInfoList::GetAHeaderInfo(Integer i) const {
  if (i < 0 || i >= Count()) return THeaderInfoRec();
  const auto* holder = static_cast<const THeaderInfoHolder*>(Objects(i));
  // A missing object yields the same zeroed record as an out-of-range index.
  return holder ? holder->data : THeaderInfoRec();
}

}  // namespace cv
