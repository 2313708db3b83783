/*
 * Checks the search conditions on one entry: whether a TSearchRequirementRec is met
 * (SearchRequirementMet), the sentence the user sees (SearchRequirementToText), the within-N-words
 * context (NManyWordsContext) and the drop-down templates (ConditionDropdownOption). A table of
 * Row values, one per kind in ordinal order, becomes a record through Record and a sentence
 * through Sentence. Each kind is thus checked for its answer and its sentence, and both again
 * under negation. Further cases cover comparing with another column, case sensitivity, and
 * within-N-words kinds without a usable position or neighbour.
 */
#include "stored/wdef_requirements.h"

#include <gtest/gtest.h>

#include <string>

#include "text/studies/my_string_functions.h"

namespace cv {
namespace {

// One condition of each kind on one entry: the record as the tool fills it,
// whether the entry meets it, and the sentence the user sees.  The column is
// "Word" (1), the other column "Freq." (2).
struct Row {
  TSearchRequirementSeeks how;
  bool numerical;
  const char16_t* value;      // s_seek_base
  const char16_t* high;       // s_seek_high
  const char16_t* neighbour;  // neighbour_word
  const char16_t* actual;     // s_actual
  // The numeric seek range and the actual number, used when the row is numerical.
  float n_low, n_high, n_actual;
  // Words either side of the search word or neighbour allowed for the within kinds.
  Integer span;
  // The expected answer with the search word at position 9 and the deleted, joined-member and
  // matched flags set.
  bool met;
  const char16_t* sentence;
};

TSearchRequirementRec Record(const Row& r) {
  TSearchRequirementRec rec;
  rec.how = r.how;
  rec.data_numerical = r.numerical;
  rec.s_seek_base = r.value;
  rec.s_seek_high = r.high;
  rec.neighbour_word = r.neighbour;
  rec.s_actual = r.actual;
  rec.n_seek_low = r.n_low;
  rec.n_seek_high = r.n_high;
  rec.n_actual = r.n_actual;
  rec.word_span = r.span;
  // Column numbers 1 and 2 match those Sentence passes, so the record and the sentence describe
  // the same columns.
  rec.original_data_column = 1;
  rec.other_data_column = 2;
  return rec;
}

string Sentence(const Row& r, bool opposite) {
  // The other column is named "Freq." and the condition's column "Word". The false before opposite
  // keeps comparisons against the given value, not against the other column.
  return SearchRequirementToText(r.how, r.value, u"Freq.", r.high, r.neighbour, u"Word", 1, 2, r.span, r.numerical,
                                 false, opposite);
}

TEST(SearchRequirements, OnlyTheWithinKindsTakeAContextAndEachItsOwnSide) {
  // The context routine sits below this module and knows the kinds by their
  // stored ordinals; every kind must get the stretch its name says.  Around
  // "cc" (at 7) one word out: " bb " to the left, "cc dd " to the right.
  const char16_t* text = u"aa bb cc dd ee";
  const char16_t* const left = u" bb ";
  const char16_t* const right = u"cc dd ";
  const char16_t* const both = u" bb cc dd ";
  // Every kind outside the six within kinds must give an empty context.
  for (int k = 0; k < kSearchRequirementSeeksCount; ++k) {
    const auto kind = static_cast<TSearchRequirementSeeks>(k);
    const char16_t* want = u"";
    switch (kind) {
      case ccp_FoundWithinNWordsOfSearchword:
      case ccp_FoundWithinNWordsOf:
        want = both;
        break;
      case ccp_FoundWithinNWordsToLeftOfSearchword:
      case ccp_FoundWithinNWordsToLeftOf:
        want = left;
        break;
      case ccp_FoundWithinNWordsToRightOfSearchword:
      case ccp_FoundWithinNWordsToRightOf:
        want = right;
        break;
      default:
        break;
    }
    // Positions count from one: the first c of "cc" is unit 6 counted from zero, so it is position
    // 7.
    EXPECT_EQ(NManyWordsContext(kind, text, 7, 1), want) << k;
  }
}

TEST(SearchRequirements, EveryKindOnOneEntry) {
  // Concordance line "the cat sat on the mat"; the search word "sat" at 9.
  const char16_t* line = u"the cat sat on the mat";
  // Some traced rows. "Ca" starts "cat" and "MAT" is found in the line, so case is ignored by
  // default. Less-than 3 on 3 fails, while between 5 and 9 on 9 holds. One word left of "sat" is
  // "cat", not "the". One word left of "on" is "sat", not "cat".
  const Row rows[] = {
      {ccp_Ignore, false, u"", u"", u"", u"anything", 0, 0, 0, 0, true, u"ignore"},
      {ccp_Equals, true, u"10", u"", u"", u"", 10, 0, 10, 0, true, u"Word column value = 10"},
      {ccp_StartsWith, false, u"Ca", u"", u"", u"cat", 0, 0, 0, 0, true, u"Word column text starts with Ca"},
      {ccp_EndsWith, false, u"at", u"", u"", u"cow", 0, 0, 0, 0, false, u"Word column text ends with at"},
      {ccp_Between, true, u"5", u"9", u"", u"", 5, 9, 9, 0, true, u"Word column value is between 5 and 9"},
      {ccp_GreaterThan, false, u"bat", u"", u"", u"cat", 0, 0, 0, 0, true,
       u"Word column text follows bat alphabetically"},
      {ccp_LessThan, true, u"3", u"", u"", u"", 3, 0, 3, 0, false, u"Word column value is below 3"},
      {ccp_FoundAnywhereIn, false, u"MAT", u"", u"", line, 0, 0, 0, 0, true,
       u"MAT found anywhere in Word column text"},
      {ccp_FoundWithinNWordsOfSearchword, false, u"cat", u"", u"", line, 0, 0, 0, 1, true,
       u"cat found in Word column text within 1 words of search-word"},
      {ccp_FoundWithinNWordsToLeftOfSearchword, false, u"the", u"", u"", line, 0, 0, 0, 1, false,
       u"the found in Word column text within 1 words left of search-word"},
      {ccp_FoundWithinNWordsToRightOfSearchword, false, u"on", u"", u"", line, 0, 0, 0, 1, true,
       u"on found in Word column text within 1 words right of search-word"},
      {ccp_FoundWithinNWordsOf, false, u"the", u"", u"mat", line, 0, 0, 0, 1, true,
       u"the found in Word column text within 1 words of mat"},
      {ccp_FoundWithinNWordsToLeftOf, false, u"cat", u"", u"on", line, 0, 0, 0, 1, false,
       u"cat found in Word column text within 1 words left of on"},
      {ccp_FoundWithinNWordsToRightOf, false, u"sat", u"", u"cat", line, 0, 0, 0, 2, true,
       u"sat found in Word column text within 2 words right of cat"},
      {ccp_WordLengthEquals, false, u"'3'", u"", u"", u"cat", 3, 0, 0, 0, true,
       u"length of Word column text = 3"},
      {ccp_WordLengthGreaterThan, false, u"4", u"", u"", u"caf\U0001D11E", 3, 0, 0, 0, true,
       u"length of Word column text is above 4"},
      {ccp_WordLengthLessThan, false, u"'abc'", u"", u"", u"cat", 3, 0, 0, 0, false,
       u"length of Word column text is below ??"},
      {ccp_is_deleted, false, u"", u"", u"", u"", 0, 0, 0, 0, true, u"item is deleted"},
      {ccp_is_joined_head, false, u"", u"", u"", u"", 0, 0, 0, 0, false, u"item heads a joined group"},
      {ccp_is_Joined_member, false, u"", u"", u"", u"", 0, 0, 0, 0, true, u"item is a member of a joined group"},
      {ccp_is_marked, false, u"", u"", u"", u"", 0, 0, 0, 0, false, u"item is marked"},
      {ccp_is_matched, false, u"", u"", u"", u"", 0, 0, 0, 0, true, u"item is matched"},
      {ccp_spare4, false, u"x", u"", u"", u"x", 0, 0, 0, 0, false, u""},
  };
  // The table must have one row per kind, and the check inside the loop holds each row to its
  // ordinal.
  static_assert(std::size(rows) == kSearchRequirementSeeksCount);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(r.how, static_cast<TSearchRequirementSeeks>(i));
    TSearchRequirementRec rec = Record(r);
    // These three flags make the deleted, joined-member and matched kinds true, while joined-head
    // and marked stay false.
    rec.is_deleted = true;
    rec.is_joined_member = true;
    rec.is_matched = true;
    // 9 is the one-based position of "sat" in the line.
    EXPECT_EQ(SearchRequirementMet(rec, 9), r.met);
    EXPECT_EQ(Sentence(r, false), r.sentence);
    // Negated: the other answer (ignore and the spare kind stay as they are)
    // and the sentence inside NOT ( ).
    rec.opposite = true;
    const bool fixed = r.how == ccp_Ignore || r.how == ccp_spare4;
    EXPECT_EQ(SearchRequirementMet(rec, 9), fixed ? r.met : !r.met);
    // A kind with an empty sentence stays empty instead of becoming "NOT ()".
    EXPECT_EQ(Sentence(r, true), *r.sentence ? u"NOT (" + string(r.sentence) + u")" : string());
  }
}

TEST(SearchRequirements, ColumnPartsAndCase) {
  // The numerical flag alone switches the wording from "text" to "value".
  EXPECT_EQ(SearchRequirementToText(ccp_Equals, u"10", u"", u"", u"", u"Freq.", 3, 0, 0, false, false, false),
            u"Freq. column text = 10");
  EXPECT_EQ(SearchRequirementToText(ccp_Equals, u"10", u"", u"", u"", u"Freq.", 3, 0, 0, true, false, false),
            u"Freq. column value = 10");
  EXPECT_EQ(SearchRequirementToText(ccp_GreaterThan, u"", u"Texts", u"", u"", u"Freq.", 3, 4, 0, true, true, false),
            u"value of column Freq. is above value of column Texts");
  // When both columns carry the same name, the sentence adds their numbers to tell them apart.
  EXPECT_EQ(SearchRequirementToText(ccp_LessThan, u"", u"Freq.", u"", u"", u"Freq.", 3, 7, 0, true, true, false),
            u"col 3 (Freq.) value is below col 7 (Freq.) value");
  EXPECT_EQ(SearchRequirementToText(ccp_WordLengthEquals, u"'7'", u"", u"", u"", u"W", 1, 0, 0, false, false, false),
            u"length of W column text = 7");
  EXPECT_EQ(SearchRequirementToText(ccp_WordLengthEquals, u"2.5", u"", u"", u"", u"W", 1, 0, 0, false, false, false),
            u"length of W column text = 2.5");
  // An ordinal outside the kinds gives an empty sentence even when negated.
  EXPECT_EQ(SearchRequirementToText(static_cast<TSearchRequirementSeeks>(99), u"x", u"", u"", u"", u"W", 1, 0, 0,
                                    false, false, true),
            u"");

  // Another column's value, and case.
  TSearchRequirementRec rec;
  rec.how = ccp_GreaterThan;
  rec.data_numerical = true;
  rec.Compare_with_OtherDataColumn = true;
  rec.n_actual = 12;
  rec.n_other_data_column_actual = 11;
  // Greater-than is strict: 12 against 11 is met, 12 against 12 is not.
  EXPECT_TRUE(SearchRequirementMet(rec));
  rec.n_other_data_column_actual = 12;
  EXPECT_FALSE(SearchRequirementMet(rec));
  TSearchRequirementRec text;
  text.how = ccp_Equals;
  text.s_actual = u"Stra\u00dfe";
  text.s_seek_base = u"STRA\u00dfE";
  // The default comparison ignores case. Including myCaseIsSensitive in seek_low_flags makes the
  // same strings differ.
  EXPECT_TRUE(SearchRequirementMet(text));
  text.seek_low_flags.Include(myCaseIsSensitive);
  EXPECT_FALSE(SearchRequirementMet(text));
  // A within-N-words kind without a search-word position, or with a
  // neighbour that is not there, is not met.
  TSearchRequirementRec near;
  near.how = ccp_FoundWithinNWordsOfSearchword;
  near.s_actual = u"a b c";
  near.s_seek_base = u"b";
  near.word_span = 5;
  EXPECT_FALSE(SearchRequirementMet(near, 0));
  EXPECT_FALSE(SearchRequirementMet(near, 99));
  // Position 1 is "a", and "b" lies within 5 words of it. Position 0 (no search word) and 99 (past
  // the text) both fail.
  EXPECT_TRUE(SearchRequirementMet(near, 1));
  near.how = ccp_FoundWithinNWordsOf;
  near.neighbour_word = u"z";
  EXPECT_FALSE(SearchRequirementMet(near));
}

TEST(SearchRequirements, DropDownTemplates) {
  const struct {
    TSearchRequirementSeeks how;
    bool search_word, numerical;
    const char16_t* text;
  } cases[] = {
      {ccp_Ignore, true, true, u"ignore"},
      {ccp_Equals, false, true, u"!C = !X"},
      {ccp_Equals, true, false, u""},
      {ccp_StartsWith, false, true, u""},
      {ccp_StartsWith, false, false, u"!C starts with !X"},
      {ccp_EndsWith, false, false, u"!C ends with !X"},
      {ccp_Between, false, true, u"!C is between !X and !Y"},
      {ccp_Between, true, true, u""},
      {ccp_GreaterThan, true, false, u""},
      {ccp_GreaterThan, true, true, u"!C is above !X"},
      {ccp_GreaterThan, false, false, u"!C follows !X alphabetically"},
      {ccp_LessThan, false, true, u"!C is below !X"},
      {ccp_LessThan, false, false, u"!C before !X alphabetically"},
      {ccp_FoundAnywhereIn, true, false, u"!X found anywhere in !C"},
      {ccp_FoundAnywhereIn, false, true, u""},
      {ccp_FoundWithinNWordsOfSearchword, true, false, u"!X found in !C within 99999 words of search-word"},
      {ccp_FoundWithinNWordsToLeftOfSearchword, false, false, u""},
      {ccp_FoundWithinNWordsToRightOfSearchword, true, true, u""},
      {ccp_FoundWithinNWordsToLeftOf, false, false, u"!X found in !C within 99999 words left of !W"},
      {ccp_FoundWithinNWordsToRightOf, true, true, u""},
      {ccp_WordLengthEquals, false, false, u"length of !C = !X"},
      {ccp_WordLengthLessThan, true, false, u""},
      {ccp_WordLengthGreaterThan, false, true, u""},
      {ccp_is_marked, true, true, u"item is marked"},
      {ccp_spare4, false, false, u""},
  };
  // An empty template means the kind is not offered for that search-word and numerical
  // combination. For example, starts-with is text only and between is numerical only.
  for (const auto& c : cases)
    EXPECT_EQ(ConditionDropdownOption(c.how, c.search_word, c.numerical), c.text)
        << int(c.how) << " " << c.search_word << c.numerical;
}

}  // namespace
}  // namespace cv
