// Search requirements: sentences, drop-down templates and the test of an entry.
#include "stored/wdef_requirements.h"

#include "platform/classes.h"
#include "platform/nls.h"
#include "platform/string_catalogue.h"
#include "platform/sysutils.h"
#include "stored/wdef_resource_strings.h"
#include "text/studies/my_string_functions.h"

namespace cv {

using namespace wdef_text;

namespace {

// Looks up the catalogue text of msgid; every sentence below is built from these texts.
string T(const char* msgid) { return CatalogueText(msgid); }

// Formats the catalogue text of msgid with args in order, so each caller's argument order must
// match the placeholders of that text.
string F(const char* msgid, std::initializer_list<FmtArg> args) { return Format(T(msgid), args); }

// The three found-within sentences by kind; nullptr for other kinds.
const char* FoundWithinText(TSearchRequirementSeeks how) {
  // Each search-word kind shares its sentence with the matching neighbour-word kind; the callers
  // tell them apart only by the fourth argument they format in.
  switch (how) {
    case ccp_FoundWithinNWordsOfSearchword:
    case ccp_FoundWithinNWordsOf:
      return _CVFoundWithinNWordsOf;
    case ccp_FoundWithinNWordsToLeftOfSearchword:
    case ccp_FoundWithinNWordsToLeftOf:
      return _CVFoundWithinNWordsLeftOf;
    case ccp_FoundWithinNWordsToRightOfSearchword:
    case ccp_FoundWithinNWordsToRightOf:
      return _CVFoundWithinNWordsRightOf;
    default:
      return nullptr;
  }
}

// Only called for the five entry-state kinds; any other kind gives nullptr, which T must not
// receive.
const char* EntryStateText(TSearchRequirementSeeks how) {
  switch (how) {
    case ccp_is_deleted: return _CVIsDeleted;
    case ccp_is_joined_head: return _CVIsAJoinedHead;
    case ccp_is_Joined_member: return _CVIsAJoinedMember;
    case ccp_is_marked: return _CVIsAMarkedEntry;
    case ccp_is_matched: return _CVIsAMatchedEntry;
    default: return nullptr;
  }
}

// The word-length kinds reuse the equality and numeric above/below sentences, with a length phrase
// of the column as their first argument.
const char* WordLengthText(TSearchRequirementSeeks how) {
  switch (how) {
    case ccp_WordLengthEquals: return _CVEquals;
    case ccp_WordLengthGreaterThan: return _CVXAboveY;
    case ccp_WordLengthLessThan: return _CVXBelowY;
    default: return nullptr;
  }
}

// The number of a word-length condition: the value without surrounding
// single quotes when that is a number, else "??".
string LengthNumber(std::u16string_view value) {
  // The size check keeps a lone "'" from counting as both quotes; "'12'" becomes "12".
  if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
    value = value.substr(1, value.size() - 2);
  Integer i;
  double d;
  if (!value.empty() && (TryStrToInt(value, i) || TryStrToFloat(value, d))) return string(value);
  return u"??";
}

}  // namespace

// Builds a column phrase and a value phrase first, then drops both into the sentence chosen by
// how; opposite wraps the result last.
string SearchRequirementToText(TSearchRequirementSeeks how, std::u16string_view value,
                               std::u16string_view other_column_name, std::u16string_view high_value,
                               std::u16string_view neighbour_word, std::u16string_view column_name,
                               Integer column, Integer other_column, Integer span, bool numerical,
                               bool with_other_column, bool opposite) {
  string column_part, value_part;
  if (with_other_column) {
    // Two columns with the same name would read alike, so their column numbers go into the
    // phrases: columns 2 and 5, both named "Word", are told apart by 2 and 5.
    if (column_name == other_column_name) {
      column_part = F(_CVXsColumnNsValue, {column, column_name});
      value_part = F(_CVXsColumnNsValue, {other_column, other_column_name});
    } else {
      column_part = F(_CVXsColumnsValue, {column_name});
      value_part = F(_CVXsColumnsValue, {other_column_name});
    }
  } else {
    // A typed value is shown as typed; numerical only picks the value or text wording of the
    // column phrase.
    value_part = string(value);
    column_part = F(numerical ? _CVXColumnValue : _CVXColumnText, {column_name});
  }

  string s;
  switch (how) {
    case ccp_Ignore: s = T(_CVIgnore); break;
    case ccp_Equals: s = F(_CVEquals, {column_part, value_part}); break;
    case ccp_StartsWith: s = F(_CVStartsWith, {column_part, value_part}); break;
    case ccp_EndsWith: s = F(_CVEndsWith, {column_part, value_part}); break;
    case ccp_Between: s = F(_CVAIsBetweenXandY, {column_part, value_part, high_value}); break;
    // Numbers read as above or below; texts read as coming after or before in alphabetical order.
    case ccp_GreaterThan: s = F(numerical ? _CVXAboveY : _CVXComesAfterY, {column_part, value_part}); break;
    case ccp_LessThan: s = F(numerical ? _CVXBelowY : _CVXComesBeforeY, {column_part, value_part}); break;
    // This sentence takes the value first and the column second, the reverse of the comparisons
    // above.
    case ccp_FoundAnywhereIn: s = F(_CVFoundAnywhereIn, {value_part, column_part}); break;
    case ccp_FoundWithinNWordsOfSearchword:
    case ccp_FoundWithinNWordsToLeftOfSearchword:
    case ccp_FoundWithinNWordsToRightOfSearchword:
      s = F(FoundWithinText(how), {value_part, column_part, span, T(_CVSearchWord)});
      break;
    case ccp_FoundWithinNWordsOf:
    case ccp_FoundWithinNWordsToLeftOf:
    case ccp_FoundWithinNWordsToRightOf:
      s = F(FoundWithinText(how), {value_part, column_part, span, neighbour_word});
      break;
    case ccp_WordLengthEquals:
    case ccp_WordLengthGreaterThan:
    case ccp_WordLengthLessThan:
      s = F(WordLengthText(how), {F(_CVXLength, {column_part}), LengthNumber(value_part)});
      break;
    case ccp_is_deleted:
    case ccp_is_joined_head:
    case ccp_is_Joined_member:
    case ccp_is_marked:
    case ccp_is_matched:
      s = T(EntryStateText(how));
      break;
    // ccp_spare4 and unknown kinds leave s empty, and the check below keeps an empty sentence from
    // being wrapped in NOT.
    default:
      break;
  }
  if (opposite && !s.empty()) s = F(_CVNotX, {s});
  return s;
}

string ConditionDropdownOption(TSearchRequirementSeeks how, bool search_word, bool numerical) {
  // The placeholders sit where SearchRequirementToText puts the column phrase (!C), the value
  // (!X), the high value (!Y) and the neighbour word (!W); kSpan sits where the span goes.
  static constexpr char16_t C[] = u"!C", X[] = u"!X", Y[] = u"!Y", W[] = u"!W";
  constexpr int kSpan = 99999;
  switch (how) {
    case ccp_Ignore:
      return T(_CVIgnore);
    case ccp_Equals:
      return search_word ? string() : F(_CVEquals, {C, X});
    case ccp_StartsWith:
    case ccp_EndsWith:
      if (search_word || numerical) return string();
      return F(how == ccp_StartsWith ? _CVStartsWith : _CVEndsWith, {C, X});
    case ccp_Between:
      return search_word ? string() : F(_CVAIsBetweenXandY, {C, X, Y});
    case ccp_GreaterThan:
      // Numeric above/below is always offered; only the alphabetical forms are hidden when a
      // search word is involved.
      if (!numerical && search_word) return string();
      return F(numerical ? _CVXAboveY : _CVXComesAfterY, {C, X});
    case ccp_LessThan:
      if (!numerical && search_word) return string();
      return F(numerical ? _CVXBelowY : _CVXComesBeforeY, {C, X});
    case ccp_FoundAnywhereIn:
      // Offered whether or not search_word is set, but never for numbers.
      return numerical ? string() : F(_CVFoundAnywhereIn, {X, C});
    case ccp_FoundWithinNWordsOfSearchword:
    case ccp_FoundWithinNWordsToLeftOfSearchword:
    case ccp_FoundWithinNWordsToRightOfSearchword:
      // The search-word kinds need both a search word and a text column.
      if (!search_word || numerical) return string();
      return F(FoundWithinText(how), {X, C, kSpan, T(_CVSearchWord)});
    case ccp_FoundWithinNWordsOf:
    case ccp_FoundWithinNWordsToLeftOf:
    case ccp_FoundWithinNWordsToRightOf:
      // The neighbour-word kinds do not depend on search_word, only on the column holding text.
      return numerical ? string() : F(FoundWithinText(how), {X, C, kSpan, W});
    case ccp_WordLengthEquals:
    case ccp_WordLengthGreaterThan:
    case ccp_WordLengthLessThan:
      if (search_word || numerical) return string();
      return F(WordLengthText(how), {F(_CVXLength, {C}), X});
    case ccp_is_deleted:
    case ccp_is_joined_head:
    case ccp_is_Joined_member:
    case ccp_is_marked:
    case ccp_is_matched:
      // Entry-state kinds are offered in every situation.
      return T(EntryStateText(how));
    default:
      return string();
  }
}

// ---------------------------------------------------------------------------
// Testing an entry

namespace {

// An upper-cased copy under the user locale, unless case_sensitive; an empty text is returned as
// it is.
string Folded(std::u16string_view s, bool case_sensitive) {
  string t(s);
  if (!case_sensitive && !t.empty()) UpperCaseInPlace(t.data(), t.size(), LOCALE_USER_DEFAULT);
  return t;
}

int CompareTexts(std::u16string_view a, std::u16string_view b, bool case_sensitive) {
  // Both compare by the user locale's collation; AnsiCompareStr heeds case and AnsiCompareText
  // ignores it.
  return case_sensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

Integer CodePointCount(std::u16string_view s) {
  Integer n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // A high surrogate followed by a low one counts once: u"a\U0001F600" has 3 units and gives 2.
    // A lone surrogate counts as one.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    ++n;
  }
  return n;
}

bool Within(const TSearchRequirementRec& r, Integer position, bool case_sensitive) {
  // Positions are 1-based; the default 0 means no position, so the condition fails.
  if (position < 1) return false;
  const string context = NManyWordsContext(r.how, r.s_actual, position, r.word_span);
  // An empty context or an empty sought text never matches.
  if (context.empty() || r.s_seek_base.empty()) return false;
  return Folded(context, case_sensitive).find(Folded(r.s_seek_base, case_sensitive)) != string::npos;
}

bool Met(const TSearchRequirementRec& r, Integer search_word_position) {
  const bool cs = r.seek_low_flags.Has(myCaseIsSensitive);
  const double v = r.n_actual;
  // With Compare_with_OtherDataColumn set, the other column's value replaces the typed low value,
  // and the test is numeric even when data_numerical is false.
  const double low = r.Compare_with_OtherDataColumn ? r.n_other_data_column_actual : r.n_seek_low;
  const double high = r.n_seek_high;
  const bool numbers = r.data_numerical || r.Compare_with_OtherDataColumn;
  const string text = Folded(r.s_actual, cs);
  const string sought = Folded(r.s_seek_base, cs);
  switch (r.how) {
    case ccp_Equals:
      return numbers ? v == low : text == sought;
    case ccp_StartsWith:
      // Starts/ends always compare the folded texts, even for numeric columns; an empty sought
      // text matches every entry.
      return text.size() >= sought.size() && text.compare(0, sought.size(), sought) == 0;
    case ccp_EndsWith:
      return text.size() >= sought.size() && text.compare(text.size() - sought.size(), sought.size(), sought) == 0;
    case ccp_Between:
      if (numbers) return v >= low && v <= high;
      // Text ranges compare the unfolded strings through CompareTexts, with both bounds inclusive.
      return CompareTexts(r.s_actual, r.s_seek_base, cs) >= 0 && CompareTexts(r.s_actual, r.s_seek_high, cs) <= 0;
    case ccp_GreaterThan:
      return numbers ? v > low : CompareTexts(r.s_actual, r.s_seek_base, cs) > 0;
    case ccp_LessThan:
      return numbers ? v < low : CompareTexts(r.s_actual, r.s_seek_base, cs) < 0;
    case ccp_FoundAnywhereIn:
      return !sought.empty() && text.find(sought) != string::npos;
    case ccp_FoundWithinNWordsOfSearchword:
    case ccp_FoundWithinNWordsToLeftOfSearchword:
    case ccp_FoundWithinNWordsToRightOfSearchword:
      return Within(r, search_word_position, cs);
    case ccp_FoundWithinNWordsOf:
    case ccp_FoundWithinNWordsToLeftOf:
    case ccp_FoundWithinNWordsToRightOf: {
      // Case sensitivity of the neighbour search comes from neighbour_flags, while the context
      // test still uses seek_low_flags.
      const bool ncs = r.neighbour_flags.Has(myCaseIsSensitive);
      const string neighbour = Folded(r.neighbour_word, ncs);
      if (neighbour.empty()) return false;
      const std::size_t at = Folded(r.s_actual, ncs).find(neighbour);
      if (at == string::npos) return false;
      // Only the first occurrence counts; its 0-based index plus one becomes the position handed
      // to Within.
      return Within(r, static_cast<Integer>(at) + 1, cs);
    }
    case ccp_WordLengthEquals:
      // Lengths are compared with low, so the other column's value is used when
      // Compare_with_OtherDataColumn is set.
      return CodePointCount(r.s_actual) == low;
    case ccp_WordLengthGreaterThan:
      return CodePointCount(r.s_actual) > low;
    case ccp_WordLengthLessThan:
      return CodePointCount(r.s_actual) < low;
    case ccp_is_deleted: return r.is_deleted;
    case ccp_is_joined_head: return r.is_joined_head;
    case ccp_is_Joined_member: return r.is_joined_member;
    case ccp_is_marked: return r.is_marked;
    case ccp_is_matched: return r.is_matched;
    // Reached for ccp_spare4; SearchRequirementMet stops those kinds earlier.
    default:
      return false;
  }
}

}  // namespace

bool SearchRequirementMet(const TSearchRequirementRec& r, Integer search_word_position) {
  // Both early returns come before negation, so opposite never flips ccp_Ignore, ccp_spare4 or
  // later kinds.
  if (r.how == ccp_Ignore) return true;
  if (r.how >= ccp_spare4) return false;
  const bool met = Met(r, search_word_position);
  return r.opposite ? !met : met;
}

}  // namespace cv
