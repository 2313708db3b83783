// Search requirements: the conditions by which a results list is filtered,
// the sentence that describes a condition to the user, and the templates of
// the condition drop-down.
//
// A TSearchRequirementRec lives in memory only: its next-condition link and
// its texts are ordinary C++ members, and it has no stored form.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"
#include "search/words/search_types.h"

namespace cv {

// The condition kinds, stored as one byte; the ordinals never change.
enum TSearchRequirementSeeks : Byte {
  ccp_Ignore,
  ccp_Equals,
  ccp_StartsWith,
  ccp_EndsWith,
  ccp_Between,
  ccp_GreaterThan,
  ccp_LessThan,
  ccp_FoundAnywhereIn,
  ccp_FoundWithinNWordsOfSearchword,
  ccp_FoundWithinNWordsToLeftOfSearchword,
  ccp_FoundWithinNWordsToRightOfSearchword,
  ccp_FoundWithinNWordsOf,
  ccp_FoundWithinNWordsToLeftOf,
  ccp_FoundWithinNWordsToRightOf,
  ccp_WordLengthEquals,
  ccp_WordLengthGreaterThan,
  ccp_WordLengthLessThan,
  ccp_is_deleted,
  ccp_is_joined_head,
  ccp_is_Joined_member,
  ccp_is_marked,
  ccp_is_matched,
  ccp_spare4,
};
constexpr int kSearchRequirementSeeksCount = 23;
static_assert(ccp_spare4 == kSearchRequirementSeeksCount - 1);

enum TSearchRequirementLinkType : Byte { ccl_and, ccl_or, ccl_but_not, ccl_spare };

struct TSearchRequirementRec {
  Integer original_data_column = 0;  // the column tested
  Integer colour = 0;                // colour of entries that meet the condition
  Integer found = 0;                 // entries found
  Integer word_span = 0;             // words of the within-N-words kinds
  Single n_seek_low = 0;             // the number sought, or the low bound
  Single n_seek_high = 0;            // the high bound of ccp_Between
  Single n_actual = 0;               // the tested entry's value
  Single found_percent = 0;          // found as a percentage of the list
  TSearchRequirementSeeks how = ccp_Ignore;
  TSearchRequirementRec* linked = nullptr;  // the next condition of a chain (not owned)
  TMySearchFlags seek_low_flags;     // flags of s_seek_base
  TMySearchFlags neighbour_flags;    // flags of neighbour_word
  TMySearchFlags seek_high_flags;    // flags of s_seek_high
  Boolean opposite = false;          // the condition is negated
  Boolean data_numerical = false;    // the tested column holds numbers
  Boolean other_data_numerical = false;
  Boolean Compare_with_OtherDataColumn = false;  // compare with other_data_column, not a typed value
  Boolean activated = false;
  Boolean spareB6 = false;
  TSearchRequirementLinkType spare_link_type = ccl_and;  // how this joins `linked`
  Integer other_data_column = 0;
  Single n_other_data_column_actual = 0;  // the other column's value in the tested entry
  Boolean is_joined_head = false;
  Boolean is_joined_member = false;
  Boolean is_marked = false;
  Boolean is_matched = false;
  Boolean is_deleted = false;
  Byte bools[7] = {};
  Byte spares[28] = {};
  string s_seek_base;     // the text sought, or the low bound
  string s_seek_high;     // the high bound
  string neighbour_word;  // the word of the ccp_FoundWithinNWordsOf kinds
  string s_actual;        // the tested entry's text
};

// The sentence for one condition (empty for ccp_spare4 and unknown kinds),
// wrapped in "NOT (...)" when opposite is set.
string SearchRequirementToText(TSearchRequirementSeeks how, std::u16string_view value,
                               std::u16string_view other_column_name, std::u16string_view high_value,
                               std::u16string_view neighbour_word, std::u16string_view column_name,
                               Integer column, Integer other_column, Integer span, bool numerical,
                               bool with_other_column, bool opposite);

// The drop-down template for one kind in one situation, or empty when the
// kind is not offered there.  search_word enables the three search-word
// kinds and disables equality, ranges, alphabetical order, starts/ends and
// word length.
string ConditionDropdownOption(TSearchRequirementSeeks how, bool search_word, bool numerical);

// Whether the entry described by the record's "actual" members meets the
// condition:
//   - numbers (data_numerical): n_actual against n_seek_low (and
//     n_seek_high), or against n_other_data_column_actual when
//     Compare_with_OtherDataColumn is set;
//   - texts: s_actual against s_seek_base (and s_seek_high), without regard
//     to case unless seek_low_flags holds myCaseIsSensitive; the order of
//     ccp_Between, ccp_GreaterThan and ccp_LessThan is the user locale's
//     collation;
//   - the within-N-words kinds look for s_seek_base in the stretch of
//     s_actual that NManyWordsContext cuts round the search word (at
//     search_word_position, 1-based) or round the first occurrence of
//     neighbour_word, word_span words out;
//   - the word-length kinds compare the length of s_actual in characters
//     with n_seek_low; the entry-state kinds read the five is_ members.
// opposite negates the result.  ccp_Ignore is always met; ccp_spare4 and
// unknown kinds never are (neither is negated).
bool SearchRequirementMet(const TSearchRequirementRec& r, Integer search_word_position = 0);

}  // namespace cv
